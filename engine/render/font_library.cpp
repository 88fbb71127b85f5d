/*
 * Turns UTF-8 text into measured widths and white ARGB line surfaces, using an ordered chain of
 * font faces per weight. split() asks faceFor() which face draws each code point and groups
 * neighbours into runs; widthPx() and renderLine() then measure or draw the runs with fonts from
 * the cache behind font(). Coverage answers are kept per weight, and open fonts per weight, face
 * index and pixel size. A code point no face has starts a single fetch of one more face; when it
 * arrives, the coverage answers are dropped and generation_ goes up.
 */
#include "engine/render/font_library.h"

#include "engine/device/console.h"
#include "engine/text/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace eng {
namespace {

// A trial open at an arbitrary size; FontPtr closes the font again on return.
bool opens(const FontFace& face) {
    FontPtr f{TTF_OpenFontIndex(face.path.c_str(), 16, face.index)};
    return f != nullptr;
}

// The faces of a chain that the rasteriser can open.
std::vector<FontFace> usable(std::vector<FontFace> faces) {
    std::erase_if(faces, [](const FontFace& face) { return !opens(face); });
    return faces;
}

// Space, no-break space and ideographic space; tabs and line breaks do not count.
bool isSpace(char32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x3000;
}

// Whether a face has a glyph does not depend on the size, so one probe size answers for all of
// them.
constexpr int coverageProbeSize = 32;
constexpr size_t maxOpenFonts = 96;

// Copies white coverage into the line, keeping the stronger alpha where glyphs of neighbouring runs overlap.
void blitCoverage(SDL_Surface* line, SDL_Surface* run, int dx, int dy) {
    // Both surfaces must be ARGB8888, as the alpha is read from the top byte. Pixels outside the
    // line are skipped, so dx and dy may be negative or run past the edge.
    for (int y = 0; y < run->h; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= line->h) {
            continue;
        }
        // The pitch counts bytes and may exceed the width times four, so rows are stepped on a
        // byte pointer.
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(run->pixels) + y * run->pitch);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(line->pixels) + ty * line->pitch);
        for (int x = 0; x < run->w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= line->w) {
                continue;
            }
            // Alphas 0x40 and 0x90 on the same pixel give 0x90FFFFFF.
            const Uint32 a = std::max(src[x] >> 24, dst[tx] >> 24);
            dst[tx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

} // namespace

// Rounds to the nearest pixel, halves away from zero (13.5 gives 14); the lower bound keeps a tiny
// size from becoming 0.
int layoutPixelSize(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize * layoutScale)), 1, 1000);
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        console(std::string("text: the font rasteriser did not start: ") + TTF_GetError());
        // Both chains stay empty here, so font() finds no index in range and returns null.
        return;
    }
    ttfReady_ = true;
    FontChains chains = findFontChains();
    regular_ = usable(std::move(chains.regular));
    bold_ = usable(std::move(chains.bold));
    // With no bold face, the regular ones stand in under the same indices, and font() thickens
    // them by style.
    if (bold_.empty()) {
        for (const FontFace& face : regular_) {
            bold_.push_back({face.path, face.index, true});
        }
    }
    if (regular_.empty()) {
        console(
            "text: no usable font found (DejaVu Sans and a Japanese face are expected); texts will not show");
    }
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while the rasteriser still runs; left to the member's own destruction,
    // they would be closed after TTF_Quit().
    fonts_.clear();
    if (ttfReady_) {
        TTF_Quit();
    }
}

void FontLibrary::setFaceFetcher(std::string fileName, FaceFetcher fetcher) {
    fetchName_ = std::move(fileName);
    fetcher_ = std::move(fetcher);
    // Tests the member, since the parameter has been moved from. An empty fetcher turns fetching
    // off.
    fetch_ = fetcher_ ? Fetch::Waiting : Fetch::None;
}

void FontLibrary::fetchMissingFace() {
    if (fetch_ != Fetch::Waiting) {
        return;
    }
    // Set before the call: a fetcher that answers at once sets Ended, which a later assignment
    // would overwrite. Leaving Waiting also keeps the fetch to one request.
    fetch_ = Fetch::Asked;
    fetcher_(fetchName_, [this](const std::string& path) { addFetchedFace(path); });
}

// True only while the fetch is under way and the text has a code point found in no face. The
// lookup may itself start that fetch, so the state is tested after it.
bool FontLibrary::awaitsFetchedFace(std::string_view text) {
    if (fetch_ == Fetch::None || fetch_ == Fetch::Ended || !hasFonts()) {
        return false;
    }
    for (size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) { // ASCII: every first face has it
            ++pos;
            continue;
        }
        const char32_t cp = utf8::next(text, pos);
        faceFor(FontWeight::Regular, cp); // asks for the fetched face when no face has cp
        if (fetch_ == Fetch::Asked && missing_.contains(cp)) {
            return true;
        }
    }
    return false;
}

void FontLibrary::addFetchedFace(const std::string& path) {
    fetch_ = Fetch::Ended;
    const FontFace face{path, 0, false};
    if (path.empty() || !opens(face)) {
        console("text: the face " + fetchName_ + " could not be fetched; some texts show boxes");
        return;
    }
    // Appended last, so existing indices, and the open fonts keyed by them, stay valid.
    regular_.push_back(face);
    bold_.push_back({path, 0, true});
    // Code points first resolved without the new face are looked up again, and texts laid out again.
    regularCoverage_.clear();
    boldCoverage_.clear();
    missing_.clear();
    ++generation_;
}

const std::vector<FontFace>& FontLibrary::chain(FontWeight weight) const {
    return weight == FontWeight::Bold ? bold_ : regular_;
}

// The pointer belongs to the cache and may be closed by the next call that opens a font. A failed
// open is not remembered, so it is tried again next time.
TTF_Font* FontLibrary::font(FontWeight weight, int face, int pixelSize) {
    const auto& faces = chain(weight);
    if (face < 0 || face >= static_cast<int>(faces.size())) {
        return nullptr;
    }
    const auto key = std::make_tuple(static_cast<int>(weight), face, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    if (fonts_.size() >= maxOpenFonts) {
        fonts_.clear(); // no caller keeps a font across calls, so starting afresh is safe
    }
    FontPtr f{TTF_OpenFontIndex(faces[face].path.c_str(), pixelSize, faces[face].index)};
    if (!f) {
        return nullptr;
    }
    if (faces[face].syntheticBold) {
        TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    }
    TTF_Font* raw = f.get();
    fonts_.emplace(key, std::move(f));
    return raw;
}

// The first face in chain order that has the glyph wins, and the answer is cached per weight.
int FontLibrary::faceFor(FontWeight weight, char32_t cp) {
    auto& coverage = weight == FontWeight::Bold ? boldCoverage_ : regularCoverage_;
    if (auto it = coverage.find(cp); it != coverage.end()) {
        return it->second;
    }
    int chosen = -1;
    const int count = static_cast<int>(chain(weight).size());
    for (int i = 0; i < count; ++i) {
        TTF_Font* f = font(weight, i, coverageProbeSize);
        if (f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        missing_.insert(cp);
        fetchMissingFace();
        // Falls back to the first face, which draws its missing-glyph box.
        chosen = 0;
    }
    coverage.emplace(cp, chosen);
    return chosen;
}

std::vector<TextRun> FontLibrary::split(std::string_view text, FontWeight weight) {
    std::vector<TextRun> runs;
    if (!hasFonts()) {
        return runs;
    }
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t cp = utf8::next(text, pos);
        // Spaces stay with the run they are in, so a mixed line is not cut at every blank.
        const int face = isSpace(cp) && !runs.empty() ? runs.back().face : faceFor(weight, cp);
        if (runs.empty() || runs.back().face != face) {
            runs.push_back({{}, face});
        }
        runs.back().text.append(text.substr(start, pos - start));
    }
    return runs;
}

FontMetrics FontLibrary::metrics(FontWeight weight, int pixelSize) {
    // The first face's line box: a fallback face with a taller one (a CJK face's) would otherwise make every
    // line of every language taller; its glyphs stand on the same baseline and fit the box.
    FontMetrics m;
    if (TTF_Font* f = font(weight, 0, pixelSize)) {
        m.ascent = TTF_FontAscent(f);
        // SDL_ttf reports the descent as a negative number; it is kept positive here. With ascent
        // 15, descent 4 and a skip of 18, the line skip becomes 19.
        m.descent = -TTF_FontDescent(f);
        m.lineSkip = std::max(TTF_FontLineSkip(f), m.ascent + m.descent);
    }
    return m;
}

// Sums the runs' widths; a run whose font cannot be opened or measured adds nothing.
int FontLibrary::widthPx(std::string_view text, FontWeight weight, int pixelSize) {
    int total = 0;
    for (const TextRun& run : split(text, weight)) {
        int w = 0;
        TTF_Font* f = font(weight, run.face, pixelSize);
        if (f != nullptr && TTF_SizeUTF8(f, run.text.c_str(), &w, nullptr) == 0) {
            total += w;
        }
    }
    return total;
}

// Works in two passes: the runs are rendered and placed first, as the line's width is known only
// after the last. Returns null when nothing was rendered.
SurfacePtr FontLibrary::renderLine(std::string_view text, FontWeight weight, int pixelSize) {
    const FontMetrics m = metrics(weight, pixelSize);
    struct Placed {
        SurfacePtr surface;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int penX = 0;
    int width = 0;
    for (const TextRun& run : split(text, weight)) {
        if (penX >= maxLinePixels) {
            break;
        }
        TTF_Font* f = font(weight, run.face, pixelSize);
        if (f == nullptr) {
            continue;
        }
        int advance = 0;
        TTF_SizeUTF8(f, run.text.c_str(), &advance, nullptr);
        SurfacePtr rendered{TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255})};
        if (rendered) {
            SurfacePtr argb{SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
            if (argb) {
                // A glyph's pixels can reach beyond its advance, so the surface's own width counts
                // too.
                width = std::max(width, penX + argb->w);
                // Puts each run on the first face's baseline: line ascent 15 and run ascent 18
                // give y = -3, and the run's top three rows are cut off.
                placed.push_back({std::move(argb), penX, m.ascent - TTF_FontAscent(f)});
            }
        }
        penX += advance;
    }
    width = std::min(width, maxLinePixels);
    if (width <= 0 || m.lineSkip <= 0) {
        return nullptr;
    }
    SurfacePtr line{SDL_CreateRGBSurfaceWithFormat(0, width, m.lineSkip, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!line) {
        return nullptr;
    }
    // Transparent white rather than black, so smoothing between a glyph and its surroundings mixes
    // in no dark colour.
    SDL_FillRect(line.get(), nullptr, 0x00FFFFFFu);
    for (const Placed& p : placed) {
        blitCoverage(line.get(), p.surface.get(), p.x, p.y);
    }
    return line;
}

} // namespace eng
