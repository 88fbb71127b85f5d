// What a user feels, in a real window (make bench starts Xvfb when there is no display), each figure against
// a hand-written program in the same run, alternating: frame time while a list scrolls (against bare SDL
// drawing the same rows, texts and images), CPU at rest and start-up (against a bare SDL window), resident
// memory after estate-and-gallery visits, chains of downloads through the frame loop (against bare libcurl),
// and the results list's 49 thumbnails from the demo service (against SDL + libcurl by hand doing the same
// fetches and drawing, with libcurl alone and the service's own time on them for information).
// BENCH_FRAME_SHOTS=DIR also writes one frame of each side of the list (engine_ROWS_SCALE.png,
// bare_ROWS_SCALE.png) to compare them.
#include "app/picture_download.h"
#include "bench/sdl_baseline.h"
#include "bench/window_process.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "service/demo_service.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::Child;
using bench::msSince;
using bench::SteadyClock;

constexpr int pairs = 3; // each figure: engine and baseline alternately, this many times
constexpr int measuredFrames = 120;
constexpr int warmFrames = 20;
constexpr int chainWarmFrames = 5; // frames a chain's window shows before its clock starts
const std::string resourceDir = SOGGIORNO_BUILD_RES_DIR;

struct Stats {
    double median{0};
    double p99{0};
};
Stats statsOf(const std::vector<double>& v) {
    if (v.empty()) {
        return {};
    }
    return {bench::median(v), bench::percentile(v, 0.99)};
}

void row(const char* what, const std::vector<double>& engine, const std::vector<double>& base,
         const char* unit, const char* budget) {
    const Stats e = statsOf(engine), b = statsOf(base);
    std::printf("| %s (%s) | %.2f / %.2f | %.2f / %.2f | %.2f | %s |\n", what, unit, e.median, e.p99,
                b.median, b.p99, b.median > 0 ? e.median / b.median : 0.0, budget);
    std::fflush(stdout);
}

// ---- the results list, scrolling
// --------------------------------------------------------------------------
//
// The results screen as the app builds it: its background, header, date bar, sort control and counter, and
// rows of a card picture, a title and a zone each in a mask, the thumbnail slot with its turning placeholder
// under the downloaded thumbnail, the rating stars, the price plate and the price, in a masked scroll view.
// The baseline draws what that screen shows, as a hand-written program would: the same pictures and text
// lines, one clip for the list, nothing that the thumbnails cover.

constexpr eng::Color labelColour{51, 51, 102, 255};
constexpr eng::Color secondaryColour{102, 102, 114, 255};
constexpr eng::Color white{255, 255, 255, 255};
constexpr eng::Rect listWindow{0, 336, 640, 624};
constexpr float rowLeft = 20, listTop = 346, rowHeight = 182.5f, rowPitch = rowHeight + 20;
constexpr float scrollStep = 23;

// One thing drawn: a picture of the images folder, a downloaded picture or a line of text. A line stands at
// (x, y) from its top left, or from its top right when `right`.
struct Piece {
    enum class Kind { Picture, Download, Line };
    Kind kind{Kind::Picture};
    std::string what;
    float x{0}, y{0}, w{0}, h{0};
    float size{0};
    eng::FontWeight weight{eng::FontWeight::Regular};
    eng::Color colour{};
    bool right{false};
    bool middle{false}; // a line whose (x, y) is its left middle (the title in its box)
};

Piece picture(std::string file, float x, float y, float w, float h) {
    return {Piece::Kind::Picture, std::move(file), x, y, w, h};
}
Piece line(std::string text, float x, float y, float size, eng::FontWeight weight, eng::Color colour,
           bool right = false) {
    return {Piece::Kind::Line, std::move(text), x, y, 0, 0, size, weight, colour, right};
}

// Under the list, and over it.
std::vector<Piece> chromeUnder() {
    return {picture("img_bg_main.png", 0, 0, 640, 960),
            picture("img_bg_head.png", 0, 0, 640, 166),
            picture("img_head_logo.png", 6, 16, 287, 133),
            picture("img_head_favoriteadd.png", 556, 81.5f, 76, 73),
            picture("img_head_mail.png", 462.5f, 88.5f, 81, 59),
            picture("img_head_omino1.png", 386.5f, 76.5f, 67, 79),
            picture("lang_sel_bg.png", 550, 0, 90, 50),
            picture("img_flag_en.png", 567.5f, 5, 55, 40),
            picture("img_datebg.png", 0, 166, 640, 62),
            line("From 1/1/2027 to 4/1/2027 for 2 pax", 20, 182, 27, eng::FontWeight::Bold, white)};
}
std::vector<Piece> chromeOver() {
    return {picture("img_bg_contatore.png", 20, 884, 140, 56),
            line("3/39", 53, 894.5f, 30, eng::FontWeight::Bold, white),
            picture("img_btnbackdet.png", 17.5f, 237.5f, 85, 85),
            picture("img_btn_ordina.png", 200, 240, 420, 80),
            line("Sort by:", 224, 264, 27, eng::FontWeight::Bold, labelColour),
            picture("img_ico_ordina_default.png", 518, 248, 64, 64)};
}

constexpr int thumbFiles = 50;
std::string thumbOf(int i) {
    return "bench_thumb_" + std::to_string(i % thumbFiles) + ".png";
}

// What a row shows, in the row's units; the title and the zone come first (the engine masks them).
struct RowPieces {
    Piece card, title, thumbnail, zone, stars, plate, price;
};
RowPieces rowPieces(int i) {
    const char* zones[] = {"Trevi Fountain", "Piazza Navona", "Spanish steps", "Saint Peter", "Colosseum"};
    RowPieces r;
    r.card = picture("img_bg_riga.png", 0, 0, 600, rowHeight);
    r.title = line("Appartamento " + std::to_string(i + 1) + " del Centro", 16, 10 + 16, 30,
                   eng::FontWeight::Bold, labelColour);
    r.title.middle = true;
    r.thumbnail = {Piece::Kind::Download, thumbOf(i), 14, 52, 185, 95};
    r.zone = line(zones[i % 5], 213, 50, 27, eng::FontWeight::Regular, secondaryColour);
    r.stars = picture("img_stellina_voto" + std::to_string(6 + i % 5) + ".png", 213, 114, 130, 28);
    r.plate = picture("img_bg_prezzo.png", 348, 114.5f, 240, 56);
    r.price = line(std::to_string(300 + 7 * i) + ",00 €", 572, 122, 35, eng::FontWeight::Bold, white, true);
    return r;
}

float scrollAt(int n, int rows) {
    const float travel = std::max(1.0f, static_cast<float>(rows) * rowPitch - listWindow.h);
    const float phase = std::fmod(static_cast<float>(n) * scrollStep, 2 * travel);
    return -(phase < travel ? phase : 2 * travel - phase);
}

std::vector<double> timeFrames(const std::function<void(int)>& frame) {
    for (int n = 0; n < warmFrames; ++n) {
        frame(n);
    }
    std::vector<double> ms;
    for (int n = 0; n < measuredFrames; ++n) {
        const auto start = SteadyClock::now();
        frame(warmFrames + n);
        ms.push_back(msSince(start));
    }
    return ms;
}

eng::DisplayObjectRef engineObject(const Piece& p) {
    if (p.kind == Piece::Kind::Line) {
        auto t = eng::Text::create(p.what, eng::TextStyle{p.size, p.weight, p.colour});
        t->setAnchor(p.right ? 1.0f : 0.0f, p.middle ? 0.5f : 0.0f);
        t->setPosition(p.x, p.y);
        return t;
    }
    auto image = eng::Image::create(p.what, p.w, p.h,
                                    p.kind == Piece::Kind::Download ? eng::ImageSource::Temp
                                                                    : eng::ImageSource::Resource);
    image->setPosition(p.x, p.y);
    return image;
}

// `piece` inside a group masked to w x h from (x, y), as the row masks its title and zone.
eng::GroupRef masked(Piece piece, float x, float y, float w, float h) {
    auto box = eng::Group::create();
    box->setPosition(x, y);
    box->setMask(eng::Rect{0, 0, w, h});
    piece.x -= x;
    piece.y -= y;
    box->insert(engineObject(piece));
    return box;
}

// A finger dragging the list: the row it lands on hands the drag to the scroll view, as the app's rows do.
constexpr eng::Vec2 fingerDown{320, 900};

eng::GroupRef engineRow(int i, const std::weak_ptr<eng::ScrollView>& view) {
    const RowPieces p = rowPieces(i);
    auto row = eng::Group::create();
    row->setPosition(rowLeft, listTop + static_cast<float>(i) * rowPitch);
    eng::ImageButton::Options card;
    card.normal = p.card.what;
    card.pressed = "img_bg_riga_hov.png";
    card.width = p.card.w;
    card.height = p.card.h;
    card.onEvent = [view](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Moved && std::fabs(e.pos.y - e.start.y) > 10) {
            if (const auto v = view.lock()) {
                v->takeFocus(e);
            }
        }
    };
    auto button = eng::ImageButton::create(std::move(card));
    button->setAnchor(0, 0);
    row->insert(button);
    row->insert(masked(p.title, 16, 10, 568, 32));
    row->insert(engineObject(picture("img_bg_thumb.png", 14, 52, 185, 95)));
    auto placeholder = eng::Image::create("img_loading_imglista.png", 64, 64);
    placeholder->setAnchor(0.5f, 0.5f);
    placeholder->setPosition(14 + 185.0f / 2, 52 + 95.0f / 2);
    placeholder->rotation = static_cast<float>(37 * i % 360); // its turn paused where the thumbnail came
    row->insert(placeholder);
    row->insert(engineObject(p.thumbnail));
    row->insert(masked(p.zone, 213, 50, 332, 60));
    row->insert(engineObject(p.stars));
    row->insert(engineObject(p.plate));
    row->insert(engineObject(p.price));
    return row;
}

std::vector<double> engineList(const std::string& dir, int rows, float scale) {
    eng::EngineConfig config;
    config.scale = scale;
    config.windowWidth = static_cast<int>(640 * scale);
    config.windowHeight = static_cast<int>(960 * scale);
    config.tempDir = dir;
    config.resourceDir = resourceDir;
    config.device = {"BenchPhone", "Linux", "1"};
    eng::Engine engine{config};
    if (!engine.ok()) {
        return {};
    }
    const eng::GroupRef screen = engine.stage().sceneLayer();
    for (const Piece& p : chromeUnder()) {
        screen->insert(engineObject(p));
    }
    eng::ScrollView::Options options;
    options.mask = listWindow;
    auto view = eng::ScrollView::create(std::move(options));
    for (int i = 0; i < rows; ++i) {
        view->content()->insert(engineRow(i, view));
    }
    screen->insert(view);
    for (const Piece& p : chromeOver()) {
        screen->insert(engineObject(p));
    }
    const auto drag = [&](int n) {
        const eng::Vec2 at{fingerDown.x, fingerDown.y + scrollAt(n, rows)};
        engine.stage().dispatchTouch(
            {n == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Moved, at, fingerDown, 0});
    };
    if (const char* shots = std::getenv("BENCH_FRAME_SHOTS")) {
        view->scrollTo(scrollAt(7, rows));
        engine.writeCanvasPng(std::string{shots} + "/engine_" + std::to_string(rows) + "_" +
                              std::to_string(static_cast<int>(scale)) + ".png");
    }
    view->scrollToTop();
    return timeFrames([&](int n) {
        drag(n);
        engine.step();
    });
}

// The same screen by hand: a window, SDL's renderer, textures made once; each frame it takes the window's
// events, draws the visible rows and presents.
class BareScreen {
public:
    BareScreen(SDL_Renderer* r, const std::string& dir, float scale) : r_{r}, dir_{dir}, scale_{scale} {}

    void draw(const Piece& p, float dx = 0, float dy = 0) {
        if (p.kind == Piece::Kind::Line) {
            const bench::Line& l = lineFor(p);
            SDL_SetTextureColorMod(l.texture.get(), p.colour.r, p.colour.g, p.colour.b);
            const float x = std::round((p.x + dx) * scale_) - (p.right ? static_cast<float>(l.w) : 0);
            const float y =
                std::round((p.y + dy) * scale_) - (p.middle ? std::round(static_cast<float>(l.h) / 2) : 0);
            const SDL_FRect d{x, y, static_cast<float>(l.w), static_cast<float>(l.h)};
            SDL_RenderCopyF(r_, l.texture.get(), nullptr, &d);
            return;
        }
        const float l = std::round((p.x + dx) * scale_), t = std::round((p.y + dy) * scale_);
        const SDL_FRect d{l, t, std::round((p.x + dx + p.w) * scale_) - l,
                          std::round((p.y + dy + p.h) * scale_) - t};
        SDL_RenderCopyF(r_, pictureFor(p), nullptr, &d);
    }

private:
    SDL_Texture* pictureFor(const Piece& p) {
        auto [it, made] = pictures_.try_emplace(p.what);
        if (made) {
            const bool hi = scale_ >= 2 && p.kind == Piece::Kind::Picture;
            const std::string path = p.kind == Piece::Kind::Download
                                         ? dir_ + "/" + p.what
                                         : resourceDir + "/images/" + (hi ? eng::hiResName(p.what) : p.what);
            eng::SurfacePtr s{IMG_Load(path.c_str())};
            it->second.reset(SDL_CreateTextureFromSurface(r_, s.get()));
            SDL_SetTextureScaleMode(it->second.get(), SDL_ScaleModeLinear);
        }
        return it->second.get();
    }
    const bench::Line& lineFor(const Piece& p) {
        const std::string key =
            std::to_string(p.size) + (p.weight == eng::FontWeight::Bold ? "b" : "r") + p.what;
        auto [it, made] = lines_.try_emplace(key);
        if (made) {
            it->second = bench::lineTexture(r_, p.what, p.weight, p.size, scale_);
        }
        return it->second;
    }

    SDL_Renderer* r_;
    std::string dir_;
    float scale_;
    std::map<std::string, eng::TexturePtr> pictures_;
    std::map<std::string, bench::Line> lines_;
};

std::vector<double> bareList(const std::string& dir, int rows, float scale) {
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(640 * scale), static_cast<int>(960 * scale),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    std::vector<double> ms;
    {
        BareScreen screen{r, dir, scale};
        const std::vector<Piece> under = chromeUnder(), over = chromeOver();
        std::vector<RowPieces> all;
        for (int i = 0; i < rows; ++i) {
            all.push_back(rowPieces(i));
        }
        const SDL_Rect clip{0, static_cast<int>(std::round(listWindow.y * scale)),
                            static_cast<int>(std::round(listWindow.w * scale)),
                            static_cast<int>(std::round(listWindow.h * scale))};
        ms = timeFrames([&](int n) {
            SDL_Event e;
            while (SDL_PollEvent(&e) == 1) {
            }
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            for (const Piece& p : under) {
                screen.draw(p);
            }
            SDL_RenderSetClipRect(r, &clip);
            const float top = listTop + scrollAt(n, rows);
            const int first = std::max(0, static_cast<int>((listWindow.y - top) / rowPitch));
            for (int i = first; i < rows; ++i) {
                const float y = top + static_cast<float>(i) * rowPitch;
                if (y >= listWindow.y + listWindow.h) {
                    break;
                }
                const RowPieces& p = all[static_cast<size_t>(i)];
                for (const Piece* piece :
                     {&p.card, &p.title, &p.thumbnail, &p.zone, &p.stars, &p.plate, &p.price}) {
                    screen.draw(*piece, rowLeft, y);
                }
            }
            SDL_RenderSetClipRect(r, nullptr);
            for (const Piece& p : over) {
                screen.draw(p);
            }
            if (const char* shots = std::getenv("BENCH_FRAME_SHOTS"); shots != nullptr && n == 7) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(r, &w, &h);
                eng::SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
                SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
                IMG_SavePNG(s.get(), (std::string{shots} + "/bare_" + std::to_string(rows) + "_" +
                                      std::to_string(static_cast<int>(scale)) + ".png")
                                         .c_str());
            }
            SDL_RenderPresent(r);
        });
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    return ms;
}

void frameFigures(const std::string& dir) {
    for (int i = 0; i < thumbFiles; ++i) {
        bench::writeThumbnail(dir + "/" + thumbOf(i), i);
    }
    for (const int rows : {50, 500}) {
        for (const float scale : {1.0f, 2.0f}) {
            std::vector<double> e, b;
            for (int p = 0; p < pairs; ++p) {
                const auto em = engineList(dir, rows, scale);
                e.insert(e.end(), em.begin(), em.end());
                const auto bm = bareList(dir, rows, scale);
                b.insert(b.end(), bm.begin(), bm.end());
            }
            char what[96];
            std::snprintf(what, sizeof what, "frame, results list scrolling, %d rows, scale %.0f", rows,
                          static_cast<double>(scale));
            row(what, e, b, "ms a frame, median / p99", "ratio <= 1.25");
        }
    }
}

// ---- processes: the app and bare SDL windows
// -----------------------------------------------------------------

fs::path self;
fs::path app() {
    return self.parent_path() / "soggiorno";
}

// Child modes of this program: a bare SDL window that draws one frame, says "ready" and then either waits for
// events (idle) or ends (start).
int bareWindow(bool stayIdle) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_SetRenderDrawColor(r, 250, 244, 232, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::puts("ready");
    std::fflush(stdout);
    while (stayIdle) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 1) {
            if (e.type == SDL_QUIT) {
                break;
            }
            if (e.type == SDL_WINDOWEVENT) {
                SDL_RenderClear(r);
                SDL_RenderPresent(r);
            }
        }
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

bool waitForLine(Child& c, const std::function<bool(const std::string&)>& is, int timeoutMs) {
    const auto start = SteadyClock::now();
    while (msSince(start) < timeoutMs) {
        const auto l = c.line(timeoutMs - static_cast<int>(msSince(start)));
        if (!l) {
            return false;
        }
        if (is(*l)) {
            return true;
        }
    }
    return false;
}

bool isDumpLine(const std::string& l) {
    for (const char* kind : {"text \"", "image \"", "rect \"", "line \"", "input \"", "map \""}) {
        if (l.rfind(kind, 0) == 0) {
            return true;
        }
    }
    return false;
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::vector<std::string> appArgs(const fs::path& temp, const std::string& script = {}) {
    std::vector<std::string> args{app().string(), "--demo", "--temp", temp.string()};
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back(script);
    }
    return args;
}

// CPU over a few seconds of a process at rest, as a share of one core (%).
double restingCpu(Child& c) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpu0 = bench::cpuMs(c.pid());
    const auto t0 = SteadyClock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    return 100.0 * (bench::cpuMs(c.pid()) - cpu0) / msSince(t0);
}

void idleFigures(const fs::path& work) {
    const fs::path script = work / "idle.script";
    // The results with their thumbnails, then nothing: the app rests while the benchmark watches it. (The
    // search form of a first visit is not at rest: its glow turns.)
    writeFile(script, "until \"Search apartments\" 20000\nidle 10000\ntap \"Search apartments\"\n"
                      "until-image img_bg_riga.png 20000\nidle 20000\nwait 1000\ndump\nwait 60000\n");
    std::vector<double> e, b;
    for (int p = 0; p < pairs; ++p) {
        {
            Child c{appArgs(work / "app", script.string())};
            if (waitForLine(c, isDumpLine, 30000)) {
                e.push_back(restingCpu(c));
            }
        }
        {
            Child c{{self.string(), "--bare-idle"}};
            if (waitForLine(
                    c, [](const std::string& l) { return l == "ready"; }, 10000)) {
                b.push_back(restingCpu(c));
            }
        }
    }
    row("CPU at rest, results list / bare window", e, b, "% of one core, median / p99", "<= 2 %");
}

void startFigures(const fs::path& work) {
    const fs::path script = work / "start.script";
    // `idle` holds until the cross-fade is over: from then on the form takes touches.
    writeFile(script, "until \"Search apartments\" 20000\nidle 10000\ndump\n");
    std::vector<double> e, b, beyond;
    constexpr double fixedWaitsMs = 500 + 400; // the labels' pass-end timer and the cross-fade
    for (int p = 0; p < pairs + 2; ++p) {
        {
            Child c{appArgs(work / "app", script.string())};
            if (waitForLine(c, isDumpLine, 30000)) {
                e.push_back(msSince(c.started()));
                beyond.push_back(e.back() - fixedWaitsMs);
            }
            c.finish(10000);
        }
        {
            Child c{{self.string(), "--bare-start"}};
            if (waitForLine(
                    c, [](const std::string& l) { return l == "ready"; }, 10000)) {
                b.push_back(msSince(c.started()));
            }
            c.finish(10000);
        }
    }
    row("start to search form taking touches / bare", e, b, "ms, median / p99", "");
    const Stats x = statsOf(beyond), bw = statsOf(b);
    std::printf(
        "|   beyond the fixed waits (%.0f ms): %.0f ms median, %.0f ms p99 (budget 150 ms); a bare window's "
        "first frame: %.0f ms | | | | |\n",
        fixedWaitsMs, x.median, x.p99, bw.median);
}

std::string visitsScript(int visits) {
    std::string s = "until \"Search apartments\" 20000\nidle 10000\nwait 1500\ndump\nwait 1500\n"
                    "tap \"Search apartments\"\nuntil-image img_bg_riga.png 20000\nidle 20000\n"
                    "tap 320 450\nuntil \"BOOK NOW!\" 20000\nidle 20000\n";
    for (int v = 0; v < visits; ++v) {
        s += "tap-image img_apt_btn_photos.png\nuntil \" of \" 20000\nidle 20000\n"
             "tap-image img_btnbackdet.png\nuntil \"BOOK NOW!\" 20000\nidle 20000\n"
             "press 620 395\nwait 300\nrelease 620 395\nwait 1200\nuntil \"BOOK NOW!\" 20000\nidle 20000\n";
    }
    // Back on the search form through the header's back path is not needed: the figure is the growth.
    s += "wait 1500\ndump\nwait 3000\n";
    return s;
}

void memoryFigures(const fs::path& work) {
    constexpr int visits = 30;
    const fs::path script = work / "visits.script";
    writeFile(script, visitsScript(visits));
    Child c{appArgs(work / "app", script.string())};
    double form = 0, after = 0;
    if (waitForLine(c, isDumpLine, 30000)) {
        form = bench::residentMb(c.pid());
        while (c.line(200)) {
        }
        if (waitForLine(c, isDumpLine, 600000)) {
            after = bench::residentMb(c.pid());
        }
    }
    c.finish(10000);
    Child bare{{self.string(), "--bare-idle"}};
    double bareMb = 0;
    if (waitForLine(
            bare, [](const std::string& l) { return l == "ready"; }, 10000)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        bareMb = bench::residentMb(bare.pid());
    }
    std::printf(
        "| resident memory: search form / after %d estate-and-gallery visits | %.1f / %.1f MB | bare window "
        "%.1f MB | growth %.1f MB | growth <= 60 MB; own share on the form %.1f MB (<= 40 MB) |\n",
        visits, form, after, bareMb, after - form, form - bareMb);
    std::fflush(stdout);
}

// ---- chains of downloads
// -------------------------------------------------------------------------------------

struct PhotoServer {
    httplib::Server server;
    std::thread thread;
    int port{0};
    int latencyMs{0};
    std::string body;
    PhotoServer(int latency, std::size_t bytes) : latencyMs{latency}, body(bytes, 'x') {
        server.Get(R"(/p/(\d+)\.jpg)", [this](const httplib::Request&, httplib::Response& res) {
            if (latencyMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs));
            }
            res.set_content(body, "image/jpeg");
        });
        server.set_tcp_nodelay(
            true); // as the demo service: an answer is not held back for an acknowledgement
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~PhotoServer() {
        server.stop();
        thread.join();
    }
    std::string url(int i) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/p/" + std::to_string(i) + ".jpg";
    }
};

// A square turning for ever, as a loading indicator: the loop then runs at 60 frames a second.
void addSpinner(eng::Engine& engine) {
    auto spinner = engine.stage().sceneLayer()->add<eng::RectShape>(40.0f, 40.0f);
    spinner->setPosition(300, 460);
    eng::TweenSpec turn;
    turn.to = {{eng::Prop::Rotation, 360}};
    turn.durationMs = 1000;
    turn.repeat = -1;
    engine.animator().to(spinner, turn);
}

// The engine in a window, its temporary folder `dir`; nullptr when it cannot start.
std::unique_ptr<eng::Engine> chainEngine(const std::string& dir) {
    eng::EngineConfig config;
    config.tempDir = dir;
    config.device = {"BenchPhone", "Linux", "1"};
    auto engine = std::make_unique<eng::Engine>(config);
    return engine->ok() ? std::move(engine) : nullptr;
}

// A chain through the engine's own loop: download(i, next) starts download i, whose completion calls next(i +
// 1); the loop quits after the last. Timed from the first download, once the window is up and has shown a few
// frames (a new window's first presents can be slow while the display maps it).
using ChainLink = std::function<void(int i, const std::function<void(int)>& next)>;
double runChain(eng::Engine& engine, int count, const ChainLink& download) {
    for (int n = 0; n < chainWarmFrames; ++n) {
        engine.step();
    }
    const auto start = SteadyClock::now();
    std::function<void(int)> fetch = [&](int i) {
        if (i == count) {
            engine.quit(0);
            return;
        }
        download(i, fetch);
    };
    fetch(0);
    engine.run();
    return msSince(start);
}

// The chain through the engine's own loop in a window: each completion starts the next download; a spinner
// turns meanwhile when `spinning` (the loop then runs at 60 frames a second, as under a loading indicator).
double engineChain(const PhotoServer& server, int count, bool spinning, const std::string& dir) {
    const auto engine = chainEngine(dir);
    if (!engine) {
        return 0;
    }
    if (spinning) {
        addSpinner(*engine);
    }
    return runChain(*engine, count, [&](int i, const std::function<void(int)>& next) {
        engine->http().download(server.url(i), "chain_" + std::to_string(i) + ".jpg",
                                [&next, i](const eng::DownloadResult&) { next(i + 1); });
    });
}

std::size_t toFile(char* data, std::size_t size, std::size_t n, void* file) {
    return std::fwrite(data, size, n, static_cast<std::FILE*>(file)) * size;
}

// A chain by hand: libcurl alone, one kept-alive easy handle, each download written to a file and renamed
// into place as soon as it ended, then the next one started.
double bareDownloads(int count, const std::function<std::string(int)>& urlOf, const std::string& path) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &toFile);
    const auto start = SteadyClock::now();
    for (int i = 0; i < count; ++i) {
        const std::string name = path + std::to_string(i) + ".jpg";
        std::FILE* file = std::fopen((name + ".part").c_str(), "wb");
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        curl_easy_setopt(easy, CURLOPT_URL, urlOf(i).c_str());
        curl_easy_perform(easy);
        std::fclose(file);
        std::rename((name + ".part").c_str(), name.c_str());
    }
    const double ms = msSince(start);
    curl_easy_cleanup(easy);
    return ms;
}

double bareChain(const PhotoServer& server, int count, const std::string& dir) {
    return bareDownloads(
        count, [&server](int i) { return server.url(i); }, dir + "/bare_");
}

// ---- the list's thumbnails from the demo service

constexpr int listThumbnails = 49;
constexpr int thumbnailRuns = 31;

// The demo service itself, on loopback, telling the time it spent on each thumbnail: from the request read
// whole to the answer written (ServiceSettings::serviceTimes). Their sum is what a client that added nothing
// would take for a chain of them.
class ThumbnailService {
public:
    explicit ThumbnailService(const std::string& dir) {
        svc::ServiceSettings settings;
        settings.dbPath = dir + "/bench-service.sqlite";
        settings.serviceTimes = [this](std::string_view path, std::chrono::nanoseconds time) {
            if (path.starts_with("/cache/")) {
                const std::scoped_lock lock{mutex_};
                sumMs_ += std::chrono::duration<double, std::milli>(time).count();
                ++answers_;
            }
        };
        service_ = std::make_unique<svc::DemoService>(settings);
        if (!service_->start()) {
            std::fprintf(stderr, "bench_window: demo service: %s\n", service_->lastError().c_str());
            service_.reset();
        }
    }
    ~ThumbnailService() {
        if (service_) {
            service_->stop();
        }
    }
    bool ok() const { return service_ != nullptr; }
    // The list's thumbnail of row i, as the list answer names it.
    std::string url(int i) const {
        char path[48];
        std::snprintf(path, sizeof path, "/cache/185x95/photo_%02d.jpg", 1 + i % 36);
        return service_->baseUrl() + path;
    }
    // The service's time on the thumbnails answered since the last call; 0 unless all `count` were answered.
    double takeSumMs(int count) {
        // The last answer is timed on the service's thread just after its bytes left: give it a moment.
        for (int tries = 0; tries < 100; ++tries) {
            {
                const std::scoped_lock lock{mutex_};
                if (answers_ >= count) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::scoped_lock lock{mutex_};
        const double sum = answers_ == count ? sumMs_ : 0;
        sumMs_ = 0;
        answers_ = 0;
        return sum;
    }

private:
    std::unique_ptr<svc::DemoService> service_;
    std::mutex mutex_;
    double sumMs_{0};
    int answers_{0};
};

// The walk's rows: plain bars under a header, each with its thumbnail once it arrives.
constexpr eng::Color walkRowColour{250, 244, 232, 255};
constexpr float walkRowHeight = 110;
constexpr float walkListTop = 120;

// A thumbnail of the service's (in the cache folder under a name the walk never asks for) that both windows
// draw in their first row during their warm frames and take away before the clock starts. A new window's
// renderer makes its program for drawing a picture the first time it draws one (Mesa's software rasteriser
// compiles it: several ms); the app's list has drawn pictures long before its thumbnails come, so that cost
// belongs to no chain.
const std::string warmThumbnail = "warm_thumb.jpg";
const fs::path warmThumbnailSource = fs::path(resourceDir) / "photos" / "photo_01_185x95.jpg";

// The results list's walk in a window, through the engine's own loop: each thumbnail downloaded to its cache
// name, checked as a picture, placed in its row (drawn, so decoded, when its row shows) and then the next one
// started, as the list does. With `turning`, the rows' placeholder turns meanwhile and the loop runs at 60
// frames a second; without, a frame is drawn only when a thumbnail lands in a row that shows.
double engineThumbnails(ThumbnailService& service, const std::string& dir, bool turning) {
    const auto engine = chainEngine(dir);
    if (!engine) {
        return 0;
    }
    auto list = eng::Group::create();
    list->y = walkListTop;
    std::vector<eng::GroupRef> rows;
    for (int i = 0; i < listThumbnails; ++i) {
        auto r = list->add<eng::Group>();
        r->y = static_cast<float>(i) * walkRowHeight;
        r->add<eng::RectShape>(640.0f, walkRowHeight - 4)->fill = walkRowColour;
        rows.push_back(r);
    }
    engine->stage().sceneLayer()->insert(list);
    if (turning) {
        addSpinner(*engine);
    }
    auto warm = rows.front()->add<eng::Image>(warmThumbnail, 185.0f, 95.0f, eng::ImageSource::Temp);
    warm->setPosition(8, 6);
    engine->step();
    rows.front()->remove(warm.get());
    return runChain(*engine, listThumbnails, [&](int i, const std::function<void(int)>& next) {
        const std::string name = "apt_img_" + std::to_string(1000 + i) + ".jpg";
        if (app::cachedPictureUsable(engine->http().tempDir() + "/" + name)) {
            next(i + 1); // never: each run starts from an empty folder
            return;
        }
        engine->http().download(service.url(i), name, [&next, &rows, i](const eng::DownloadResult& result) {
            if (app::pictureArrived(result)) {
                rows[static_cast<std::size_t>(i)]
                    ->add<eng::Image>(result.fileName, 185.0f, 95.0f, eng::ImageSource::Temp)
                    ->setPosition(8, 6);
            }
            next(i + 1);
        });
    });
}

// The same 49 requests by hand with libcurl alone.
double bareThumbnails(const ThumbnailService& service, const std::string& dir) {
    return bareDownloads(
        listThumbnails, [&service](int i) { return service.url(i); }, dir + "/bare_thumb_");
}

// The same work by hand in a window: SDL and libcurl's multi interface in one loop, one kept-alive easy
// handle, each thumbnail written to a file and renamed, decoded when its row is first drawn, the window's
// queue looked at whenever the network woke the loop without ending the transfer, as the engine's loop does.
// With `turning`, the rows and a turning square are drawn at 60 frames a second; without, the loop sleeps on
// the network and draws a frame only when a thumbnail has landed in a row that shows, at most one frame step
// per 1/60 s after the last (the engine's rule at rest: a completion asks for a frame step, which paints only
// when what shows changed).
double bareWindowThumbnails(const ThumbnailService& service, const std::string& dir, bool turning) {
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960, 0);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (r == nullptr) {
        return 0;
    }
    eng::TexturePtr square{SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 40, 40)};
    SDL_SetRenderTarget(r, square.get());
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    const int shownRows = static_cast<int>((960 - walkListTop) / walkRowHeight) + 1;
    std::vector<eng::TexturePtr> thumbs(listThumbnails);
    std::vector<std::string> landed(listThumbnails); // a row's file once its thumbnail is in
    thumbs.front().reset(IMG_LoadTexture(r, (dir + "/" + warmThumbnail).c_str()));
    const auto draw = [&](double ms) {
        SDL_PumpEvents(); // as the engine's frame does: the window's queue never piles up
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, walkRowColour.r, walkRowColour.g, walkRowColour.b, 255);
        for (int i = 0; i < shownRows; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const SDL_FRect row{0, walkListTop + static_cast<float>(i) * walkRowHeight, 640,
                                walkRowHeight - 4};
            SDL_RenderFillRectF(r, &row);
            if (!thumbs[k] && !landed[k].empty()) {
                thumbs[k].reset(IMG_LoadTexture(r, landed[k].c_str()));
            }
            if (thumbs[k]) {
                const SDL_FRect t{8, row.y + 6, 185, 95};
                SDL_RenderCopyF(r, thumbs[k].get(), nullptr, &t);
            }
        }
        if (turning) {
            const SDL_FRect at{300, 460, 40, 40};
            SDL_RenderCopyExF(r, square.get(), nullptr, &at, std::fmod(ms * 0.36, 360.0), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    };
    draw(0);
    thumbs.front().reset();
    for (int n = 0; n < chainWarmFrames; ++n) {
        draw(0);
    }
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &toFile);
    std::FILE* file = nullptr;
    std::string name;
    int current = 0;
    int running = 0; // transfers running after the last perform
    const auto startOne = [&](int i) {
        name = dir + "/bare_thumb_" + std::to_string(i) + ".jpg";
        file = std::fopen((name + ".part").c_str(), "wb");
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        curl_easy_setopt(easy, CURLOPT_URL, service.url(i).c_str());
        curl_multi_add_handle(multi, easy);
        curl_multi_perform(multi, &running);
    };
    constexpr double frameMs = 1000.0 / 60;
    constexpr double sliceMs = 10; // the engine's slice of network watching between looks at the window
    const auto start = SteadyClock::now();
    // The engine's loop takes a frame step as the clock starts (it paints when something turns), then one
    // 1/60 s after the last whenever something turns or a thumbnail has landed since.
    double lastStepMs = -frameMs;
    bool stepWanted = true;
    bool shownChanged = false; // a thumbnail has landed in a row that shows since the last frame drawn
    startOne(0);
    while (current < listThumbnails) {
        const double now = msSince(start);
        if (stepWanted && now >= lastStepMs + frameMs) {
            if (turning || shownChanged) {
                draw(now);
            }
            lastStepMs = now;
            stepWanted = turning;
            shownChanged = false;
            continue;
        }
        // A transfer that ended while its request went out leaves no socket to wait on: no poll then.
        if (running > 0) {
            const double left = stepWanted ? lastStepMs + frameMs - now : sliceMs;
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::ceil(std::min(left, sliceMs))), nullptr);
        }
        curl_multi_perform(multi, &running);
        int queued = 0;
        bool ended = false;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            ended = ended || message->msg == CURLMSG_DONE;
        }
        if (!ended) {
            SDL_Event e;
            SDL_PollEvent(&e);
            continue;
        }
        curl_multi_remove_handle(multi, easy);
        std::fclose(file);
        std::rename((name + ".part").c_str(), name.c_str());
        if (current < shownRows) {
            landed[static_cast<std::size_t>(current)] = name;
            shownChanged = true;
        }
        stepWanted = true;
        if (++current < listThumbnails) {
            startOne(current);
        }
    }
    const double ms = msSince(start);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    thumbs.clear();
    square.reset();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    return ms;
}

void emptyFolder(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
}

// The list's 49 thumbnails: the engine against SDL + libcurl by hand doing the same fetches and the same
// drawing, with nothing turning and with the placeholder turning; and, for information, the engine at rest
// against libcurl alone (which draws nothing: no client comes below it) and libcurl alone against the
// service's own time on the same 49 requests (what a client that added nothing would take: no client
// fetching one at a time comes near it).
void thumbnailFigures(const std::string& dir) {
    ThumbnailService service{dir};
    if (!service.ok()) {
        return;
    }
    const fs::path cache = fs::path(dir) / "thumbnail-cache";
    struct Side {
        std::vector<double> chain, serviceSum;
        std::function<double()> run;
    };
    Side resting{{}, {}, [&] { return engineThumbnails(service, cache.string(), false); }};
    Side bareResting{{}, {}, [&] { return bareWindowThumbnails(service, cache.string(), false); }};
    Side curlAlone{{}, {}, [&] { return bareThumbnails(service, cache.string()); }};
    Side turning{{}, {}, [&] { return engineThumbnails(service, cache.string(), true); }};
    Side bareTurning{{}, {}, [&] { return bareWindowThumbnails(service, cache.string(), true); }};
    const auto take = [&](Side& side) {
        emptyFolder(cache);
        std::error_code ec;
        fs::copy_file(warmThumbnailSource, cache / warmThumbnail, ec);
        side.chain.push_back(side.run());
        side.serviceSum.push_back(service.takeSumMs(listThumbnails));
    };
    // A chain is short (tens of ms) and the machine's noise is not: many runs a side, the sides of a figure
    // one after another in each round, in the opposite order in the next.
    for (int p = 0; p < thumbnailRuns; ++p) {
        std::vector<Side*> order{&resting, &bareResting, &curlAlone, &turning, &bareTurning};
        if (p % 2 == 1) {
            std::reverse(order.begin(), order.end());
        }
        for (Side* side : order) {
            take(*side);
        }
    }
    row("49 list thumbnails, nothing turning", resting.chain, bareResting.chain,
        "ms for the 49, median / p99; baseline: SDL + libcurl by hand, the same fetches, a frame only when a "
        "thumbnail lands in a row that shows, at most one per 1/60 s",
        "ratio <= 1.10");
    row("49 list thumbnails, placeholder turning", turning.chain, bareTurning.chain,
        "ms for the 49, median / p99; baseline: SDL + libcurl by hand, the same fetches, rows and square "
        "at 60 frames a second",
        "ratio <= 1.10");
    row("49 list thumbnails, nothing turning, engine against libcurl alone", resting.chain, curlAlone.chain,
        "ms for the 49, median / p99; baseline: libcurl alone, one kept-alive handle, each file to a partial "
        "name renamed, one after another, nothing drawn",
        "information: the floor; no client below libcurl alone");
    row("49 list thumbnails, libcurl alone against the service's own time", curlAlone.chain,
        curlAlone.serviceSum,
        "ms for the 49, median / p99; baseline: the sum of the service's own times on the same 49 requests, "
        "from the request read to the answer written",
        "information: the service's time");
}

void chainFigures(const std::string& dir) {
    struct Case {
        const char* what;
        int latencyMs;
        int count;
        std::size_t bytes;
        bool spinning;
        const char* budget;
    };
    const Case cases[] = {
        {"10-photo gallery, 50 ms latency, at rest", 50, 10, 60000, false, "<= 600 ms"},
        {"10-photo gallery, 50 ms latency, spinner on", 50, 10, 60000, true, "<= 600 ms"},
    };
    for (const Case& k : cases) {
        PhotoServer server{k.latencyMs, k.bytes};
        std::vector<double> e, b;
        for (int p = 0; p < pairs + 2; ++p) {
            e.push_back(engineChain(server, k.count, k.spinning, dir));
            b.push_back(bareChain(server, k.count, dir));
        }
        row(k.what, e, b, "ms for the chain, median / p99; baseline: libcurl alone, to files", k.budget);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        self = fs::absolute(argv[0]);
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--bare-idle" || mode == "--bare-start") {
        return bareWindow(mode == "--bare-idle");
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fputs("bench_window: no display (make bench starts Xvfb for it)\n", stderr);
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "soggiorno-bench-window-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench_window: temporary folder");
        return 1;
    }
    const fs::path work = pattern;
    // Frame times are what drawing costs, not the display's rate: no waiting for the vertical blank on either
    // side.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_Init(SDL_INIT_VIDEO);
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* probeRenderer = probe ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (probeRenderer != nullptr) {
        SDL_GetRendererInfo(probeRenderer, &info);
        SDL_DestroyRenderer(probeRenderer);
    }
    if (probe != nullptr) {
        SDL_DestroyWindow(probe);
    }
    std::printf("bench_window: a real window (SDL video driver %s, renderer %s); each figure: engine and its "
                "baseline alternately, %d times\n",
                SDL_GetCurrentVideoDriver(), info.name != nullptr ? info.name : "?", pairs);
    std::printf("| figure | engine (median / p99) | baseline (median / p99) | ratio | budget "
                "|\n|---|---|---|---|---|\n");
    // Arguments pick figures (frames, chains, thumbnails, idle, start, memory); none: all of them.
    const auto wanted = [argc, argv](const std::string& name) {
        return argc < 2 || std::find(argv + 1, argv + argc, name) != argv + argc;
    };
    if (wanted("frames")) {
        frameFigures(work.string());
    }
    if (wanted("chains")) {
        chainFigures(work.string());
    }
    if (wanted("thumbnails")) {
        thumbnailFigures(work.string());
    }
    if (wanted("idle")) {
        idleFigures(work);
    }
    if (wanted("start")) {
        startFigures(work);
    }
    if (wanted("memory")) {
        memoryFigures(work);
    }
    SDL_Quit();
    fs::remove_all(work, ec);
    return 0;
}
