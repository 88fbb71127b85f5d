#pragma once
#include "engine/render/renderer.h"

namespace eng {

// A resizable desktop window. The canvas is letterboxed into it (one scale, centred); nothing is clipped at
// the canvas edges, so content drawn beyond them shows in the bands.
class WindowRenderer final : public Renderer {
public:
    // nullptr when the video subsystem or the window cannot start (no display); `error` says why.
    static std::unique_ptr<WindowRenderer> create(const RendererSetup& setup, std::string& error);
    class Key {
        friend class WindowRenderer;
        Key() = default;
    };
    WindowRenderer(Key, SDL_Window* window, SDL_Renderer* sdl, const RendererSetup& setup);
    ~WindowRenderer() override;

    bool windowed() const override { return true; }
    float deviceScale() const override { return letterbox().scale; }
    Letterbox letterbox() const override;
    Vec2 windowToCanvas(Vec2 windowPoint) const override;
    Vec2 normalisedToCanvas(Vec2 normalised) const override;
    SDL_Window* window() const override { return window_; }
    void present() override;
    bool writeCanvasPng(const std::string& path) override;

protected:
    Affine canvasToPixels() const override;
    SDL_Rect targetArea() const override;

private:
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    void outputSize(int& w, int& h) const;
};

} // namespace eng
