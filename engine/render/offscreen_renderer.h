#pragma once
#include "engine/render/renderer.h"

namespace eng {

// The canvas on a memory surface of 640 * scale x 960 * scale pixels, drawn by SDL's software renderer; needs
// no video subsystem, so it runs on machines without a display.
class OffscreenRenderer final : public Renderer {
public:
    static std::unique_ptr<OffscreenRenderer> create(const RendererSetup& setup);
    // Only create() can make the key: the constructor takes over SDL objects create() has checked.
    class Key {
        friend class OffscreenRenderer;
        Key() = default;
    };
    OffscreenRenderer(Key, SurfacePtr surface, SDL_Renderer* sdl, float scale, const RendererSetup& setup);
    ~OffscreenRenderer() override;

    bool windowed() const override { return false; }
    float deviceScale() const override { return scale_; }
    Letterbox letterbox() const override { return {scale_, 0, 0}; }
    Vec2 windowToCanvas(Vec2 p) const override { return {p.x / scale_, p.y / scale_}; }
    Vec2 normalisedToCanvas(Vec2 n) const override { return {n.x * canvasWidth, n.y * canvasHeight}; }
    void present() override {}
    bool writeCanvasPng(const std::string& path) override;
    SDL_Surface* surface() const { return surface_.get(); }

    static constexpr float minScale = 0.25f;
    static constexpr float maxScale = 4.0f;

protected:
    Affine canvasToPixels() const override { return Affine::scale(scale_, scale_); }
    SDL_Rect targetArea() const override { return {0, 0, surface_->w, surface_->h}; }

private:
    SurfacePtr surface_;
    SDL_Renderer* sdl_;
    float scale_;
};

} // namespace eng
