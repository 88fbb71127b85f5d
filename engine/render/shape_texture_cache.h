#pragma once
#include "engine/render/sdl_handles.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace eng {

// Anti-aliased rounded rectangles (filled or outlined) as white coverage textures, tinted when drawn. Keyed
// by pixel size, corner radius and stroke width; unused ones are dropped after a while.
class ShapeTextureCache {
public:
    explicit ShapeTextureCache(SDL_Renderer* renderer) : renderer_{renderer} {}
    // strokePx 0: filled. Sizes are clamped to maxSide.
    SDL_Texture* roundRect(int widthPx, int heightPx, float radiusPx, float strokePx, uint64_t frame);
    // A small white texture for flat quads (lines, rotated rectangles).
    SDL_Texture* white();
    void trim(uint64_t frame);
    // Drops what the given frame did not draw (a screen was left).
    void releaseUnused(uint64_t frame);
    void clear() { entries_.clear(), white_.reset(), bytes_ = 0; }
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Textures made so far: a new texture may take the address of a freed one, so a frame that looks the
    // same by its texture pointers is the same only when this has not moved.
    uint64_t created() const { return created_; }

    static constexpr int maxSide = 4096;
    static constexpr uint64_t keepFrames = 600;

private:
    struct Entry {
        TexturePtr texture;
        uint64_t usedFrame{0};
        size_t bytes{0};
    };
    SDL_Renderer* renderer_;
    std::map<std::tuple<int, int, int, int>, Entry> entries_;
    TexturePtr white_;
    size_t bytes_{0};
    uint64_t created_{0};
};

} // namespace eng
