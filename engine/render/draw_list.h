#pragma once
#include "engine/display/geometry.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// One frame's drawing as SDL calls still to be made, so that a frame equal to the one on screen need not be
// painted at all, and a frame that is painted makes no state change it does not need.
struct DrawCommand {
    enum class Op : std::uint8_t { Copy, Rotated, Triangles, Fill, Clip };
    Op op{Op::Copy};
    bool blend{false};
    std::uint8_t flip{0}; // SDL_RendererFlip bits (Copy, Rotated)
    Color tint;           // texture colour and alpha modulation, or the fill colour
    SDL_Texture* texture{nullptr};
    float x{0}, y{0}, w{0}, h{0}; // destination, fill or clip rectangle in pixels (Clip: w < 0 = none)
    float angle{0};               // Rotated: degrees about the centre
    float px[4]{}, py[4]{};       // Triangles: the quad's corners (texture corners 0,0 1,0 1,1 0,1)
    // Copy with blending: the whole pixels whose every sample is fully opaque (ox1 <= ox0: none), which
    // paint the same without blending
    float ox0{0}, oy0{0}, ox1{0}, oy1{0};
    bool operator==(const DrawCommand&) const = default;
};

class DrawList {
public:
    void clear() { commands_.clear(); }
    void add(const DrawCommand& c) { commands_.push_back(c); }
    // Clip changes that draw nothing in between fold into the last one.
    void setClip(float x, float y, float w, float h);
    std::size_t size() const { return commands_.size(); }
    bool operator==(const DrawList& o) const { return commands_ == o.commands_; }
    void swap(DrawList& o) noexcept {
        commands_.swap(o.commands_);
        covered_.swap(o.covered_);
        std::swap(coveredCount_, o.coveredCount_);
        std::swap(calls_, o.calls_);
    }
    // Clears the target to black (unless opaque draws cover all of it) and makes the calls, leaving out
    // what a later opaque copy or fill covers whole. On a renderer whose clip is a per-pixel test (GL), a
    // large copy or fill is also painted only where no later opaque draw covers it, and the opaque inside of
    // a blended copy without blending: the same pixels, fewer of them painted, fewer blended. Such a draw's
    // parts make one draw call for those painted without blending and one for those blended.
    enum class Parts : std::uint8_t { WhereClipsArePerPixel, Always };
    void paint(SDL_Renderer* renderer, Parts parts = Parts::WhereClipsArePerPixel) const;
    // How many commands the last paint() left out as covered, and how many draw calls it made.
    std::size_t coveredInLastPaint() const { return coveredCount_; }
    std::size_t callsInLastPaint() const { return calls_; }

    struct Box {
        float x0, y0, x1, y1;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
        Box cut(const Box& o) const {
            return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        }
    };
    // The parts of r none of the boxes covers, as rectangles in horizontal bands (a band's rectangle joins
    // the one above it when they have the same sides).
    static void uncovered(const Box& r, const std::vector<Box>& covers, std::vector<Box>& parts);

private:
    struct Cover {
        std::size_t at;
        Box box;
    };
    void markCovered(bool exactClips, const Box& target) const;
    void paintParts(SDL_Renderer* r, std::size_t i) const;

    std::vector<DrawCommand> commands_;
    mutable std::vector<bool> covered_; // per command, found by markCovered() for the paint under way
    mutable std::vector<Box> reaches_;  // per command: the pixels it can change, clipped
    mutable std::vector<Cover> covers_; // the opaque boxes, in command order
    mutable std::size_t coveredCount_{0};
    mutable std::size_t calls_{0};
};

} // namespace eng
