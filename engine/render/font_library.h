#pragma once
#include "engine/display/text.h"
#include "engine/render/font_lookup.h"
#include "engine/render/sdl_handles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

// A stretch of text drawn with one face of a weight's fallback chain.
struct TextRun {
    std::string text;
    int face{0};
};

struct FontMetrics {
    int ascent{0};   // pixels above the baseline (the largest of the chain)
    int descent{0};  // pixels below it
    int lineSkip{0}; // distance between baselines
};

// The system fonts with per-run glyph fallback, found by family through fontconfig (font_lookup.h): DejaVu
// Sans (Latin, Cyrillic) first, then a Japanese face (Noto Sans CJK JP with its own bold, or IPA P Gothic
// with bold synthesised). A code point that no face has goes to the first face, which draws its
// missing-glyph box. The first face's ascent and descent are every line's: the others are placed on its
// baseline. One library per process; fonts open lazily per pixel size.
class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool hasFonts() const { return !regular_.empty(); }
    // Splits (valid UTF-8) text into runs, each drawn by one face.
    std::vector<TextRun> split(std::string_view text, FontWeight weight);
    FontMetrics metrics(FontWeight weight, int pixelSize);
    // Advance width in pixels of valid UTF-8 text on one line.
    int widthPx(std::string_view text, FontWeight weight, int pixelSize);
    // The line rendered white on transparent (alpha carries the coverage), lineSkip pixels high; null for an
    // empty line or when no font is available. Lines wider than maxLinePixels are cut there.
    SurfacePtr renderLine(std::string_view text, FontWeight weight, int pixelSize);

    static constexpr int maxLinePixels = 8192;

    // A face that is not on the device but can be fetched (the browser build's Japanese face): when a text
    // needs a code point no face has, the fetcher is asked once for `fileName`, and the face it hands back
    // joins the end of both chains. Without a fetcher (native builds) nothing is fetched.
    using FaceFetched = std::function<void(const std::string& path)>; // "" when it could not be had
    using FaceFetcher = std::function<void(const std::string& fileName, FaceFetched done)>;
    void setFaceFetcher(std::string fileName, FaceFetcher fetcher);
    // True while `text` (UTF-8 or not) has a code point no resident face has and the fetched face, asked for
    // now if it was not yet, is still on its way: a reader of the text had better wait for it.
    bool awaitsFetchedFace(std::string_view text);
    // Raised whenever the faces change: laid-out and rendered texts of an older generation are stale.
    uint64_t generation() const { return generation_; }

private:
    FontLibrary();
    const std::vector<FontFace>& chain(FontWeight weight) const;
    TTF_Font* font(FontWeight weight, int face, int pixelSize);
    int faceFor(FontWeight weight, char32_t cp);
    void fetchMissingFace();
    void addFetchedFace(const std::string& path);

    bool ttfReady_{false};
    std::vector<FontFace> regular_;
    std::vector<FontFace> bold_;
    std::map<std::tuple<int, int, int>, FontPtr> fonts_; // (weight, face, pixel size)
    std::unordered_map<char32_t, int> regularCoverage_;
    std::unordered_map<char32_t, int> boldCoverage_;
    std::unordered_set<char32_t> missing_; // code points no face has (until the faces change)
    std::string fetchName_;
    FaceFetcher fetcher_;
    enum class Fetch { None, Waiting, Asked, Ended } fetch_{Fetch::None};
    uint64_t generation_{0};
};

// Pixel sizes: text is measured at a fixed resolution so layout never depends on the device scale.
int layoutPixelSize(float fontSize);
constexpr float layoutScale = 2;

} // namespace eng
