// Frame time of the search results while the list scrolls: the header, the date strip, the sort control, the
// counter and 50 rows with their thumbnails, drawn offscreen through the engine. Against it, in the same run,
// SDL alone draws the very same textures: one frame's draw calls are recorded from the display tree and
// replayed straight onto SDL's software renderer. Also the resident memory with the list and its thumbnails.
#include "app/app_context.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/startup.h"
#include "bench/sdl_baseline.h"
#include "engine/engine.h"
#include "engine/render/letterbox.h"
#include "engine/render/render_context.h"
#include "engine/render/text_layout.h"
#include "screens/lists/estate_list.h"
#include "screens/lists/sort_control.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int rows = 50;
constexpr float scrollStep = 29; // units a frame, down the whole list and up again
// Replay loads resource pictures from here by itself, without going through the engine.
const std::string resourceImages = std::string{SOGGIORNO_BUILD_RES_DIR} + "/images";

// The service's answer for the whole list in a single page. Ids run from 1 to 50 and match the
// thumbnail files that main writes. The other values follow from the id: estate 7 gets rating 7,
// zone "Spanish steps" (7 % 5 = 2) and price 349,00, while estate 11 gets rating 0.
std::string listAnswer() {
    const char* zones[] = {"Trevi Fountain", "Piazza Navona", "Spanish steps", "Saint Peter", "Colosseum"};
    std::string text = "<estates pagesTotalCount=\"" + std::to_string(rows) + "\">";
    for (int i = 1; i <= rows; ++i) {
        text += "<estate><id>" + std::to_string(i) + "</id><title>Appartamento " + std::to_string(i) +
                " del Centro</title><rating>" + std::to_string(i % 11) +
                "</rating><img>http://127.0.0.1:9/t/" + std::to_string(i) + ".jpg</img><a/><zone>" +
                zones[i % 5] + "</zone><price>" + std::to_string(300 + 7 * i) + ",00</price></estate>";
    }
    return text + "</estates>";
}

// Where the list stands in frame n: it scrolls down and up again through its whole height.
float scrollAt(int n, float travel) {
    // travel must be greater than zero, since fmod by zero gives no number. With a travel of 4640,
    // frame 200 stands at 5800, which is past the turn, so the result is -(9280 - 5800) = -3480.
    const float phase = std::fmod(static_cast<float>(n) * scrollStep, 2 * travel);
    return -(phase < travel ? phase : 2 * travel - phase);
}

double residentMegabytes() {
    std::ifstream status{"/proc/self/status"};
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Linux gives this value in kB after the six characters of the label, and atof skips
            // the blanks in between: 51200 kB becomes 50 MB. Where the file or the line is absent,
            // the function returns 0.
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0;
}

// One draw call of a frame, in canvas units, as the display tree issued it.
struct DrawCall {
    // The kind decides which fields count. Image uses file, source, w and h; Text uses layout and
    // color; Fill uses w, h and color; these three also use t and alpha. PushClip uses clip, and
    // PopClip needs nothing more.
    enum class Kind { Image, Text, Fill, PushClip, PopClip };
    Kind kind{Kind::Image};
    bool scrolls{false}; // inside the list's clip: moves with the list
    std::string file;
    eng::ImageSource source{eng::ImageSource::Resource};
    eng::Affine t;
    float w{0};
    float h{0};
    float alpha{1};
    eng::TextLayout layout;
    eng::Color color;
    eng::Rect clip;
};

// Takes down what the display tree draws, without drawing it.
class Recorder final : public eng::RenderContext {
public:
    explicit Recorder(eng::Rect listClip) : listClip_{listClip} {}
    std::vector<DrawCall> calls;

    void drawImage(const std::string& file, eng::ImageSource source, const eng::Affine& t, float w, float h,
                   float alpha) override {
        DrawCall c = call(DrawCall::Kind::Image, t, alpha);
        c.file = file;
        c.source = source;
        c.w = w;
        c.h = h;
        calls.push_back(std::move(c));
    }
    // The corner radius is not kept, so a rounded area is replayed as a plain rectangle.
    void fillRoundRect(const eng::Affine& t, float w, float h, float, eng::Color c, float alpha) override {
        DrawCall d = call(DrawCall::Kind::Fill, t, alpha);
        d.w = w;
        d.h = h;
        d.color = c;
        calls.push_back(std::move(d));
    }
    // Outlines and lines are not taken down. A frame that has them is replayed without them, which
    // shows up in the share of differing pixels.
    void strokeRoundRect(const eng::Affine&, float, float, float, float, eng::Color, float) override {}
    void drawLine(const eng::Affine&, eng::Vec2, eng::Vec2, float, eng::Color, float) override {}
    void drawText(const std::string& text, const eng::TextStyle& style, const eng::Affine& t,
                  float alpha) override {
        // Laid out here, so both ways of drawing text end in the same kind of record and the
        // replay has only layouts to deal with.
        drawTextLayout(eng::layoutText(text, style), style.color, t, alpha);
    }
    void drawTextLayout(const eng::TextLayout& layout, eng::Color color, const eng::Affine& t,
                        float alpha) override {
        DrawCall c = call(DrawCall::Kind::Text, t, alpha);
        c.layout = layout;
        c.color = color;
        calls.push_back(std::move(c));
    }
    void pushClip(const eng::Rect& canvasRect) override {
        // The list's clip is recognised by its four numbers alone, compared exactly, so the
        // Recorder must be given the very rectangle that the list pushes.
        const bool listClip = canvasRect.x == listClip_.x && canvasRect.y == listClip_.y &&
                              canvasRect.w == listClip_.w && canvasRect.h == listClip_.h;
        DrawCall c = call(DrawCall::Kind::PushClip, {}, 1);
        c.clip = canvasRect;
        // Read before the depth goes up: the list's own clip is the window and stays put, while a
        // clip pushed inside it moves with the rows. The list's push is recorded with false and
        // raises the depth to 1; a nested push is recorded with true and raises it to 2.
        c.scrolls = depthInList_ > 0;
        calls.push_back(std::move(c));
        if (depthInList_ > 0 || listClip) {
            ++depthInList_;
        }
    }
    void popClip() override {
        // The mirror of pushClip: the depth goes down first, so a pop gets the same scrolls value
        // as its push. Clips outside the list leave the depth at 0.
        if (depthInList_ > 0) {
            --depthInList_;
        }
        DrawCall c = call(DrawCall::Kind::PopClip, {}, 1);
        c.scrolls = depthInList_ > 0;
        calls.push_back(std::move(c));
    }

private:
    eng::Rect listClip_;
    int depthInList_{0};

    DrawCall call(DrawCall::Kind kind, const eng::Affine& t, float alpha) const {
        DrawCall c;
        c.kind = kind;
        c.t = t;
        c.alpha = alpha;
        c.scrolls = depthInList_ > 0;
        return c;
    }
};

// The recorded frame replayed through SDL alone: textures made once, then only copies a frame.
class Replay {
public:
    Replay(SDL_Renderer* r, const std::vector<DrawCall>& calls, float scale, const std::string& tempDir)
        : r_{r}, calls_{calls}, scale_{scale}, tempDir_{tempDir} {
        // Loads each picture and renders each line of text in advance, so the timed frames find
        // them in the maps and do no file or font work.
        for (const DrawCall& c : calls_) {
            if (c.kind == DrawCall::Kind::Image) {
                image(c);
            } else if (c.kind == DrawCall::Kind::Text) {
                for (const eng::TextLine& line : c.layout.lines) {
                    text(line.text, c.layout);
                }
            }
        }
    }

    void frame(float scrollY) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        // The clip set on the renderer outlasts a frame, so both it and the stack of clips are
        // reset here.
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_RenderClear(r_);
        clips_.clear();
        for (const DrawCall& c : calls_) {
            // The calls were recorded with the list at its top, so scrollY is the whole offset.
            // The shift is applied after the call's own transform and so stays in canvas units
            // even for a scaled or turned item: something recorded at y 300 is drawn at 271 for a
            // scrollY of -29.
            const eng::Affine t = c.scrolls ? eng::Affine::translate(0, scrollY) * c.t : c.t;
            switch (c.kind) {
            case DrawCall::Kind::Image:
                // A picture that could not be loaded gives null and is left out.
                if (SDL_Texture* tex = image(c)) {
                    copy(tex, t, c.w, c.h, c.alpha, eng::Color{});
                }
                break;
            case DrawCall::Kind::Text:
                drawText(c, t);
                break;
            case DrawCall::Kind::Fill: {
                // The fill covers the upright box around the transformed rectangle, and its edges
                // are not rounded to whole pixels as those of the copies are.
                const eng::Rect b = pixels(eng::transformedBounds(t, {0, 0, c.w, c.h}));
                if (outsideClip(b)) {
                    break;
                }
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
                // The colour's own alpha and the inherited one are multiplied: 200 at 0.5 gives
                // 100.
                SDL_SetRenderDrawColor(r_, c.color.r, c.color.g, c.color.b,
                                       static_cast<Uint8>(static_cast<float>(c.color.a) * c.alpha));
                const SDL_FRect f{b.x, b.y, b.w, b.h};
                SDL_RenderFillRectF(r_, &f);
                break;
            }
            case DrawCall::Kind::PushClip:
                pushClip(c.scrolls ? eng::Rect{c.clip.x, c.clip.y + scrollY, c.clip.w, c.clip.h} : c.clip);
                break;
            case DrawCall::Kind::PopClip:
                popClip();
                break;
            }
        }
        SDL_RenderFlush(r_);
    }

private:
    SDL_Renderer* r_;
    // Held by reference, so the recorded calls must outlive the Replay and stay unchanged. The
    // textures in the maps below belong to r_, so the Replay must also go before its renderer
    // does.
    const std::vector<DrawCall>& calls_;
    float scale_;
    std::string tempDir_;
    std::map<std::string, eng::TexturePtr> images_;
    std::map<std::string, bench::Line> texts_;
    std::vector<SDL_Rect> clips_;

    eng::Rect pixels(const eng::Rect& r) const {
        return {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
    }

    SDL_Texture* image(const DrawCall& c) {
        // The prefix keeps a downloaded picture and a resource of the same name apart.
        const std::string key = (c.source == eng::ImageSource::Temp ? "T:" : "R:") + c.file;
        auto found = images_.find(key);
        if (found == images_.end()) {
            std::string path = tempDir_ + "/" + c.file;
            if (c.source == eng::ImageSource::Resource) {
                const std::string hi = resourceImages + "/" + eng::hiResName(c.file);
                // From scale 2 on, the high-resolution picture is taken when its file exists;
                // otherwise the ordinary one is.
                path = scale_ >= 2 && std::filesystem::exists(hi) ? hi : resourceImages + "/" + c.file;
            }
            eng::SurfacePtr s{IMG_Load(path.c_str())};
            eng::TexturePtr tex{s ? SDL_CreateTextureFromSurface(r_, s.get()) : nullptr};
            if (tex) {
                SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
            }
            // A failed load is stored as null too, so a file that is absent is tried once and not
            // again in each frame.
            found = images_.emplace(key, std::move(tex)).first;
        }
        return found->second.get();
    }

    const bench::Line& text(const std::string& line, const eng::TextLayout& layout) {
        // Lines with the same weight, size and words share a texture. The colour is not in the key
        // because copy applies it while drawing, and the scale is not because it is fixed for one
        // Replay. References into a std::map stay valid when entries are added, so the result can
        // be returned by reference.
        const std::string key = std::to_string(static_cast<int>(layout.weight)) + "/" +
                                std::to_string(layout.fontSize) + "/" + line;
        auto found = texts_.find(key);
        if (found == texts_.end()) {
            found = texts_.emplace(key, bench::lineTexture(r_, line, layout.weight, layout.fontSize, scale_))
                        .first;
        }
        return found->second;
    }

    void drawText(const DrawCall& c, const eng::Affine& t) {
        for (size_t i = 0; i < c.layout.lines.size(); ++i) {
            const eng::TextLine& line = c.layout.lines[i];
            if (line.text.empty()) {
                continue;
            }
            const bench::Line& tex = text(line.text, c.layout);
            if (!tex.texture) {
                continue;
            }
            const eng::Affine m = t * eng::Affine::translate(c.layout.lineOffset(i),
                                                             static_cast<float>(i) * c.layout.lineHeight);
            // The texture's size is in pixels and copy expects canvas units, which it multiplies
            // by the scale again: 240 pixels at scale 2 go in as 120.
            copy(tex.texture.get(), m, static_cast<float>(tex.w) / scale_, static_cast<float>(tex.h) / scale_,
                 c.alpha * static_cast<float>(c.color.a) / 255, c.color);
        }
    }

    // What any careful SDL program does: skip what lies outside the clip, copy whole pixels at the texture's
    // own size when that is the size shown, and copy opaque pictures without blending.
    void copy(SDL_Texture* tex, const eng::Affine& t, float w, float h, float alpha, eng::Color colour) {
        const Uint8 a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        const eng::Rect bounds = pixels(eng::transformedBounds(t, {0, 0, w, h}));
        if (a == 0 || outsideClip(bounds)) {
            return;
        }
        Uint32 format = 0;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, &format, nullptr, &tw, &th);
        // These settings stay on the texture after the call, and one texture can serve several
        // calls with different alpha or colour, so they are set anew for each copy.
        SDL_SetTextureAlphaMod(tex, a);
        SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
        // Blending is dropped only when both hold: full alpha and a pixel format without an alpha
        // channel. A picture with transparent parts would otherwise overwrite what lies behind it.
        SDL_SetTextureBlendMode(tex, a == 255 && !SDL_ISPIXELFORMAT_ALPHA(format) ? SDL_BLENDMODE_NONE
                                                                                  : SDL_BLENDMODE_BLEND);
        // The lengths of the transform's two axes give the scale, and the direction of the first
        // gives the angle in degrees, as SDL wants it: a = 0 and b = 1 is a turn of 90.
        const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
        const float angle = std::atan2(t.b, t.a) * 180.0f / static_cast<float>(M_PI);
        if (angle == 0) {
            // Rounds the far edges rather than the size, so that neighbours which share an edge
            // still meet after rounding. The width and height are found by subtraction just below.
            SDL_FRect dst{std::round(bounds.x), std::round(bounds.y), std::round(bounds.x + bounds.w),
                          std::round(bounds.y + bounds.h)};
            dst.w -= dst.x;
            dst.h -= dst.y;
            // Rounded edges can be a pixel off the texture's size, which would make SDL resample.
            // A left edge at 10.4 and a width of 100.3 round to 10 and 111, so 101 pixels; for a
            // texture 100 wide the difference of 0.3 is under half a pixel, and the width goes
            // back to 100.
            if (std::fabs(bounds.w - static_cast<float>(tw)) < 0.5f) {
                dst.w = static_cast<float>(tw);
            }
            if (std::fabs(bounds.h - static_cast<float>(th)) < 0.5f) {
                dst.h = static_cast<float>(th);
            }
            SDL_RenderCopyF(r_, tex, nullptr, &dst);
            return;
        }
        // Turned (the placeholders): the rectangle before turning, about its centre.
        const eng::Vec2 centre = t.apply({w / 2, h / 2});
        const SDL_FRect dst{(centre.x - w * sx / 2) * scale_, (centre.y - h * sy / 2) * scale_,
                            w * sx * scale_, h * sy * scale_};
        SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }

    // The innermost clip is enough for the test because pushClip has already cut it to those
    // around it; with no clip the whole canvas counts. A rectangle that merely touches an edge is
    // outside.
    bool outsideClip(const eng::Rect& b) const {
        SDL_Rect area{0, 0, static_cast<int>(std::lround(640 * scale_)),
                      static_cast<int>(std::lround(960 * scale_))};
        if (!clips_.empty()) {
            area = clips_.back();
        }
        return b.x >= static_cast<float>(area.x + area.w) || b.y >= static_cast<float>(area.y + area.h) ||
               b.x + b.w <= static_cast<float>(area.x) || b.y + b.h <= static_cast<float>(area.y);
    }

    void pushClip(const eng::Rect& canvasRect) {
        const eng::Rect p = pixels(canvasRect);
        SDL_Rect c{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), 0, 0};
        // Both edges are rounded and then subtracted, as in copy, so the clip ends on the same
        // pixels as pictures with the same bounds.
        c.w = static_cast<int>(std::lround(p.x + p.w)) - c.x;
        c.h = static_cast<int>(std::lround(p.y + p.h)) - c.y;
        if (!clips_.empty()) {
            SDL_Rect both{};
            // SDL knows a single clip rectangle, not a stack, so nesting is done here: an inner
            // clip can narrow the outer one but not reach beyond it.
            SDL_IntersectRect(&c, &clips_.back(), &both);
            c = both;
        }
        clips_.push_back(c);
        // SDL copies the rectangle, so the vector may move its elements later.
        SDL_RenderSetClipRect(r_, &clips_.back());
    }

    void popClip() {
        if (!clips_.empty()) {
            clips_.pop_back();
        }
        // Returns to the enclosing clip, already cut to its own surroundings, or to none when the
        // stack is empty.
        SDL_RenderSetClipRect(r_, clips_.empty() ? nullptr : &clips_.back());
    }
};

struct Figures {
    std::vector<double> engineMs;
    std::vector<double> sdlMs;
    double residentMb{0};
    double residentBeforeMb{0};
    // The number of recorded entries, in which pushes and pops of clips count as well.
    size_t drawCalls{0};
    double differingPixels{0}; // share of the pixels where the two frames at the top of the list differ
};

// The share of pixels that differ noticeably between two pictures of one size (1 when they cannot be
// compared).
double differingShare(SDL_Surface* a, SDL_Surface* b) {
    // Both pictures are brought to one layout with the bytes in the order red, green, blue, alpha,
    // so the loop can compare them byte by byte whatever their first format was.
    eng::SurfacePtr x{SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0)};
    eng::SurfacePtr y{SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0)};
    if (!x || !y || x->w != y->w || x->h != y->h) {
        return 1;
    }
    long differing = 0;
    for (int row = 0; row < x->h; ++row) {
        const auto* p = static_cast<const Uint8*>(x->pixels) + row * x->pitch;
        const auto* q = static_cast<const Uint8*>(y->pixels) + row * y->pitch;
        for (int i = 0; i < x->w * 4; i += 4) {
            const int d =
                std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]);
            // The three colour differences are added and alpha is ignored. A difference of 16 in
            // each channel makes 48 and still counts as equal; 17, 16 and 16 make 49 and count as
            // differing.
            differing += d > 48 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(x->w) * x->h);
}

// The results screen's content, drawn as the screen draws it (without the request: the answer is given).
Figures measure(const std::string& tempDir, float scale) {
    Figures figures;
    // Taken before the engine exists, so the later figure can be set against it.
    figures.residentBeforeMb = residentMegabytes();
    eng::EngineConfig config;
    config.headless = true;
    config.scale = scale;
    config.tempDir = tempDir;
    config.drawHeadlessFrames = true;
    config.device = {"BenchPhone", "Linux", "1"};
    eng::Engine engine{config};
    // The same limit as in Replay::image, so that both sides choose between ordinary and
    // high-resolution pictures at the same scale.
    engine.setHiResThreshold(2);
    app::AppContext context;
    app::initAppContext(context, {"http://127.0.0.1:9", ""}, std::time(nullptr));
    app::setContext(&context);
    // initAppContext sets no labels, and the date strip puts "" where one is absent, so the texts
    // are given here before the screen parts are drawn.
    context.lbl = {{"mobileOrderBy", "Sort by"},
                   {"mobileDateFrom", "From"},
                   {"mobileDateTo", "to"},
                   {"mobileFor", "for"}};

    eng::GroupRef screen = eng::Group::create();
    app::getMainMenu(screen);
    app::getLastSearchDates(*screen);
    eng::Scope scope; // the list screen's own
    auto list = app::lists::EstateList::create(screen, app::lists::RowLayout{}, {}, scope);
    const auto root = eng::readXml(listAnswer(), eng::XmlCharset::Latin1);
    list->drawList(*root);
    list->createCounter(*screen);
    app::getBackBtn(*screen, "init_search", eng::Effect::CrossFade);
    const auto sort = app::lists::SortControl::create(*screen, {});
    engine.stage().sceneLayer()->insert(screen);
    // A few frames run untimed first, so that work done only when the list is first shown stays
    // out of the figures.
    for (int n = 0; n < 3; ++n) {
        engine.step();
    }

    const auto view = list->scrollView();
    // The window's top and height together are its bottom edge, and what the scroll height has
    // beyond that is the way to go. For instance, a scroll height of 6000 and a window from 300
    // that is 600 high leave 5100.
    const float travel = view->scrollHeight() - app::lists::listWindow.y - app::lists::listWindow.h;
    figures.engineMs = bench::timeFrames([&](int n) {
        view->scrollTo(scrollAt(n, travel));
        engine.step();
    });
    // Read while the engine, the list and its thumbnails are alive but before the replay makes
    // textures of its own, which would otherwise be counted too.
    figures.residentMb = residentMegabytes();

    // One frame of draw calls at the top of the list; SDL then draws them at the same scroll positions.
    view->scrollTo(0);
    // The list has to be at 0 for this: the replay adds the scroll position to the recorded
    // places, so any offset already in them would count twice.
    Recorder recorder{app::lists::listWindow};
    engine.stage().root().draw(recorder, eng::Affine{}, 1);
    figures.drawCalls = recorder.calls.size();
    {
        // Declared before the Replay and therefore destroyed after it, so the Replay's textures
        // are released while their renderer still exists.
        const bench::SoftwareTarget target{scale};
        Replay replay{target.renderer(), recorder.calls, scale, tempDir};
        figures.sdlMs = bench::timeFrames([&](int n) { replay.frame(scrollAt(n, travel)); });
        // Both sides drew the same: the engine's frame at the top against the replay's.
        replay.frame(0);
        const std::string shot = tempDir + "/engine_frame.png";
        engine.writeCanvasPng(shot);
        eng::SurfacePtr engineFrame{IMG_Load(shot.c_str())};
        // A screenshot that cannot be read back counts as wholly different, so the failure shows
        // in the report as 100 %.
        figures.differingPixels = engineFrame ? differingShare(engineFrame.get(), target.surface()) : 1;
    }
    // The context is local to this function, so the global pointer to it is cleared before it
    // goes.
    app::setContext(nullptr);
    return figures;
}

void report(float scale, const Figures& f) {
    const double e = bench::median(f.engineMs), s = bench::median(f.sdlMs);
    std::printf("scale %.0f (%dx%d pixels), %zu draw calls a frame with every row drawn\n",
                static_cast<double>(scale), static_cast<int>(640 * scale), static_cast<int>(960 * scale),
                f.drawCalls);
    std::printf("  engine    median %7.3f ms   p99 %7.3f ms\n", e, bench::percentile(f.engineMs, 0.99));
    std::printf("  SDL alone median %7.3f ms   p99 %7.3f ms\n", s, bench::percentile(f.sdlMs, 0.99));
    std::printf("  ratio     %.3f (budget 1.25; one 60 Hz frame is 16.7 ms)\n", e / s);
    std::printf("  same picture: %.2f %% of the pixels differ between the two frames at the top\n",
                100 * f.differingPixels);
    std::printf(
        "  resident memory with the list and its thumbnails: %.1f MB (%.1f MB before; budget 80 MB)\n",
        f.residentMb, f.residentBeforeMb);
}

} // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soggiorno-bench-list-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench_list: temporary folder");
        return 1;
    }
    const std::string dir = pattern;
    IMG_Init(IMG_INIT_PNG);
    // Every thumbnail is in the cache already, as on a second visit: the list shows them without a download.
    for (int i = 1; i <= rows; ++i) {
        // The number in the name is the estate's id in listAnswer, so both must run from 1 to
        // rows.
        bench::writeThumbnail(dir + "/apt_img_" + std::to_string(i) + ".jpg", i);
    }
    std::printf("bench_list: the search results, %d rows with thumbnails, scrolling, offscreen; %d frames\n",
                rows, bench::measuredFrames);
    // Each scale in a process of its own, so the resident memory of one is not what the other left behind.
    for (const float scale : {1.0f, 2.0f}) {
        // fork copies the unwritten output buffer too; without the flush the child would print the
        // parent's text a second time.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            report(scale, measure(dir, scale));
            // std::_Exit does not flush the output buffers, so the report has to be written out by
            // hand before it.
            std::fflush(stdout);
            // Leaves at once, without the exit handlers and static destructors inherited from the
            // parent, and without going on into the parent's loop and its removal of the folder.
            std::_Exit(0);
        }
        int status = 0;
        // Waiting here also makes the two scales run one after the other, so they do not compete
        // for the processor. A failed fork, a failed wait, an end by a signal and a non-zero exit
        // code all count as a failed run.
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_list: the run at scale %.0f failed\n", static_cast<double>(scale));
            return 1;
        }
    }
    std::error_code ec;
    // Done once both children have ended, since they read the thumbnails from this folder and
    // write their screenshot into it.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
