// Frame time of a scrolling list: 50 rows (thumbnail, two texts, a background rectangle) drawn offscreen
// through the engine, and the same textures drawn through SDL alone, in the same run. Prints both medians and
// the ratio.
#include "bench/sdl_baseline.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/render/offscreen_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int rows = 50;
constexpr float rowHeight = 110;
constexpr const char* thumbName = "bench_thumb.png";
constexpr eng::Color rowColour{250, 244, 232, 255};
constexpr eng::Color titleColour{51, 51, 102, 255};
constexpr eng::Color priceColour{196, 83, 47, 255};
constexpr float titleSize = 26;
constexpr float priceSize = 22;

std::string titleOf(int i) {
    return "Appartamento " + std::to_string(i + 1) + " - Piazza Navona";
}
std::string priceOf(int i) {
    return "da € " + std::to_string(90 + 5 * i) + " a notte, 2 ospiti";
}

// A 177 x 99 thumbnail with a gradient, like a downloaded photo (opaque).
void writeThumbnail(const std::string& path) {
    // 24 bits a pixel without an alpha channel, so the picture is opaque.
    eng::SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, 177, 99, 24, SDL_PIXELFORMAT_RGB24)};
    for (int y = 0; y < s->h; ++y) {
        // Rows are found through the pitch, not 3 * w, because SDL may pad them: 177 pixels take
        // 531 bytes, which is not a multiple of four.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // The values stay within a byte over the whole picture: red runs from 0 to 176, green
            // from 120 to 218 and blue from 200 down to 112.
            row[3 * x] = static_cast<Uint8>(x);
            row[3 * x + 1] = static_cast<Uint8>(120 + y);
            row[3 * x + 2] = static_cast<Uint8>(200 - x / 2);
        }
    }
    IMG_SavePNG(s.get(), path.c_str());
}

// Where the list stands in frame n: it scrolls down and up again through its whole height.
float scrollAt(int n) {
    // The list is 50 * 110 = 5500 units high and the canvas 960, which leaves 4540 units to
    // scroll.
    const float travel = rows * rowHeight - 960;
    // The phase moves 23 units a frame and starts over after 9080, once down and once up. Frame
    // 197 gives 4531, still going down, so the list stands at -4531; frame 198 gives 4554, past
    // the turn, so it stands at -(9080 - 4554) = -4526.
    const float phase = std::fmod(static_cast<float>(n) * 23.0f, 2 * travel);
    return -(phase < travel ? phase : 2 * travel - phase);
}

std::vector<double> throughEngine(const std::string& dir, float scale) {
    eng::EngineConfig config;
    config.headless = true;
    config.scale = scale;
    config.resourceDir = dir;
    config.tempDir = dir;
    config.drawHeadlessFrames = true;
    config.device = {"BenchPhone", "Linux", "1"};
    eng::Engine engine{config};
    auto list = eng::Group::create();
    for (int i = 0; i < rows; ++i) {
        auto row = eng::Group::create();
        row->y = static_cast<float>(i) * rowHeight;
        // Four units less than the row's height, which leaves a gap between one background and the
        // next.
        auto bg = row->add<eng::RectShape>(640.0f, rowHeight - 4);
        bg->fill = rowColour;
        // The picture comes from the temporary folder, which is the same dir that main wrote the
        // thumbnail into.
        auto thumb = row->add<eng::Image>(thumbName, 177.0f, 99.0f, eng::ImageSource::Temp);
        thumb->setPosition(4, 2);
        eng::TextStyle title{titleSize, eng::FontWeight::Bold, titleColour};
        row->add<eng::Text>(titleOf(i), title)->setPosition(196, 14);
        eng::TextStyle price{priceSize, eng::FontWeight::Regular, priceColour};
        row->add<eng::Text>(priceOf(i), price)->setPosition(196, 60);
        list->insert(row);
    }
    engine.stage().sceneLayer()->insert(list);
    // One frame is the move of the list plus a whole engine step. The rows are built before this,
    // so their creation is not part of a frame.
    return bench::timeFrames([&](int n) {
        list->y = scrollAt(n);
        engine.step();
    });
}

// The same rows through SDL alone: one surface, the software renderer, the same textures, no display tree.
std::vector<double> throughSdl(const std::string& dir, float scale) {
    const bench::SoftwareTarget target{scale};
    SDL_Renderer* r = target.renderer();
    std::vector<double> ms;
    {
        // The textures live in this inner block, so they are released while the target still holds
        // its renderer. Destroying an SDL renderer frees its textures as well, so releasing them
        // afterwards would touch freed memory.
        eng::SurfacePtr thumbSurface{IMG_Load((dir + "/" + thumbName).c_str())};
        eng::TexturePtr thumb{SDL_CreateTextureFromSurface(r, thumbSurface.get())};
        SDL_SetTextureScaleMode(thumb.get(), SDL_ScaleModeLinear);
        std::vector<bench::Line> titles, prices;
        for (int i = 0; i < rows; ++i) {
            // Each line is turned into a texture once, before the frames run, so that a frame only
            // copies. The scale goes in here, which is why the line's w and h are already pixels.
            titles.push_back(bench::lineTexture(r, titleOf(i), eng::FontWeight::Bold, titleSize, scale));
            prices.push_back(bench::lineTexture(r, priceOf(i), eng::FontWeight::Regular, priceSize, scale));
        }
        const auto px = [scale](float units) { return std::round(units * scale); };
        ms = bench::timeFrames([&](int n) {
            const float top = scrollAt(n);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            // All 50 rows are issued in each frame, also those above or below the canvas; nothing
            // is skipped here, and SDL does the clipping.
            for (int i = 0; i < rows; ++i) {
                const float y = top + static_cast<float>(i) * rowHeight;
                // The row colour has alpha 255, so the fill can overwrite the pixels instead of
                // blending with them.
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, rowColour.r, rowColour.g, rowColour.b, 255);
                const SDL_FRect bg{0, px(y), px(640), px(rowHeight - 4)};
                SDL_RenderFillRectF(r, &bg);
                const SDL_FRect t{px(4), px(y + 2), px(177), px(99)};
                SDL_RenderCopyF(r, thumb.get(), nullptr, &t);
                const bench::Line& ti = titles[static_cast<size_t>(i)];
                SDL_SetTextureColorMod(ti.texture.get(), titleColour.r, titleColour.g, titleColour.b);
                // The position goes through px, but the size is the texture's own, so the text is
                // copied pixel for pixel without resampling.
                const SDL_FRect td{px(196), px(y + 14), static_cast<float>(ti.w), static_cast<float>(ti.h)};
                SDL_RenderCopyF(r, ti.texture.get(), nullptr, &td);
                const bench::Line& pr = prices[static_cast<size_t>(i)];
                SDL_SetTextureColorMod(pr.texture.get(), priceColour.r, priceColour.g, priceColour.b);
                const SDL_FRect pd{px(196), px(y + 60), static_cast<float>(pr.w), static_cast<float>(pr.h)};
                SDL_RenderCopyF(r, pr.texture.get(), nullptr, &pd);
            }
            // SDL may queue draw calls and run them later. Without the flush, a frame's work could
            // fall into the next frame or outside the measurement.
            SDL_RenderFlush(r);
        });
    }
    return ms;
}

void report(float scale, const std::vector<double>& engineMs, const std::vector<double>& sdlMs) {
    const double e = bench::median(engineMs), s = bench::median(sdlMs);
    std::printf("scale %.0f (%dx%d pixels)\n", static_cast<double>(scale), static_cast<int>(640 * scale),
                static_cast<int>(960 * scale));
    std::printf("  engine    median %7.3f ms   p90 %7.3f ms\n", e, bench::percentile(engineMs, 0.9));
    std::printf("  SDL alone median %7.3f ms   p90 %7.3f ms\n", s, bench::percentile(sdlMs, 0.9));
    // For example, 5 ms through the engine against 4 ms through SDL gives 1.250, exactly the
    // budget.
    std::printf("  ratio     %.3f (budget 1.25; one 60 Hz frame is 16.7 ms)\n", e / s);
}

} // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soggiorno-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so it needs the writable buffer, and
    // pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench_frame: temporary folder");
        return 1;
    }
    const std::string dir = pattern;
    IMG_Init(IMG_INIT_PNG);
    writeThumbnail(dir + "/" + thumbName);
    std::printf("bench_frame: %d list rows (thumbnail, two texts, a rectangle), scrolling, offscreen; "
                "median of %d frames\n",
                rows, bench::measuredFrames);
    for (const float scale : {1.0f, 2.0f}) {
        const auto engineMs = throughEngine(dir, scale);
        const auto sdlMs = throughSdl(dir, scale);
        report(scale, engineMs, sdlMs);
    }
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing after the results are printed.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
