#pragma once
#include "engine/display/geometry.h"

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
    }
    // Clears the target to black and makes the calls, leaving out what a later opaque copy or fill covers
    // whole.
    void paint(SDL_Renderer* renderer) const;
    // How many commands the last paint() left out as covered.
    std::size_t coveredInLastPaint() const { return coveredCount_; }

private:
    void markCovered() const;

    std::vector<DrawCommand> commands_;
    mutable std::vector<bool> covered_; // per command, found by markCovered() for the paint under way
    mutable std::size_t coveredCount_{0};
};

} // namespace eng
