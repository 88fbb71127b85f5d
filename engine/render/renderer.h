#pragma once
#include "engine/display/display_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/image_cache.h"
#include "engine/render/letterbox.h"
#include "engine/render/render_context.h"
#include "engine/render/shape_texture_cache.h"
#include "engine/render/text_texture_cache.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

struct RendererSetup {
    float scale{1};       // offscreen: pixels per canvas unit
    int windowWidth{480}; // windowed: initial size in window coordinates
    int windowHeight{720};
    std::string windowTitle;
    std::string imagesDir;   // the app's images (with "@2" variants)
    std::string tempDir;     // downloads
    float hiResThreshold{2}; // see Renderer::setHiResThreshold
    // Windowed: pictures of the images folder the first screen shows, decoded while the window is being
    // made; and work that needs no video call, run on a worker thread meanwhile (not at all when there is no
    // display). Both overlap with the time the window and its renderer take to start.
    std::vector<std::string> firstPictures;
    std::function<void()> whileOpening;
};

// Draws the display tree with an SDL renderer: images, text lines and shapes come from caches of textures.
// Two targets: a resizable window (the canvas letterboxed, whatever lies beyond its edges shown in the bands)
// and an offscreen surface of the canvas at a fixed scale (headless runs, no video subsystem at all).
class Renderer : public RenderContext {
public:
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static std::unique_ptr<Renderer> createOffscreen(const RendererSetup& setup);
    // nullptr when no window can be made (no display); `error` then says why.
    static std::unique_ptr<Renderer> createWindow(const RendererSetup& setup, std::string& error);

    virtual bool windowed() const = 0;
    // Pixels per canvas unit now (the window's letterbox scale, or the offscreen scale).
    virtual float deviceScale() const = 0;
    virtual Letterbox letterbox() const = 0;
    // A point in window coordinates (mouse events) on the canvas.
    virtual Vec2 windowToCanvas(Vec2 windowPoint) const = 0;
    // Normalised touch coordinates (0..1 across the window) on the canvas.
    virtual Vec2 normalisedToCanvas(Vec2 normalised) const = 0;
    virtual SDL_Window* window() const { return nullptr; }

    // Clears the target and draws the tree; present() shows it (windowed). writeCanvasPng() writes the canvas
    // of the frame drawn last (call it before present()). With paint false the frame is walked as if drawn
    // (images and texts are loaded, missing files reported) but no pixel is touched: cheap headless frames.
    void renderFrame(const DisplayObject& root, bool paint = true);
    // Walks the tree and paints only when the frame differs from the one painted last (or repaint() asked
    // for it); true when it painted, and only then is there anything to present().
    bool renderFrameIfChanged(const DisplayObject& root);
    // The next renderFrameIfChanged() paints even an unchanged frame (the window was exposed or resized).
    void repaint() { repaint_ = true; }
    virtual void present() = 0;
    virtual bool writeCanvasPng(const std::string& path) = 0;

    // Pictures decoded ahead of their first draw (see PicturePrefetch).
    void setPicturePrefetch(std::unique_ptr<PicturePrefetch> prefetch) {
        images_.setPrefetch(std::move(prefetch));
    }
    bool decodingAhead() const { return images_.decodingAhead(); }
    void setHiResThreshold(float threshold) { hiResThreshold_ = threshold; }
    float hiResThreshold() const { return hiResThreshold_; }
    bool hiResActive() const { return useHiResVariant(deviceScale(), hiResThreshold_); }

    Vec2 imagePixelSize(const std::string& file, ImageSource source);
    // See ImageCache::setVariantFetcher.
    void setVariantFetcher(ImageCache::VariantFetcher fetcher) {
        images_.setVariantFetcher(std::move(fetcher));
    }
    const std::string& imagesDir() const { return images_.imagesDir(); }
    // Frees every texture the frame drawn last did not use: called once a screen has been left, so what it
    // alone showed does not stay in memory.
    void releaseUnused();

    struct Stats {
        uint64_t frames{0};
        uint64_t paintedFrames{0}; // frames whose pixels were painted (the rest were equal to the one shown)
        uint64_t drawCalls{0};     // in the frame drawn last
        uint64_t coveredDraws{0};  // of those, left out when painted: a later opaque draw covered them
        size_t imageTextures{0};
        size_t textTextures{0};
        size_t shapeTextures{0};
        size_t textureBytes{0};
    };
    Stats stats() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // RenderContext
    void drawImage(const std::string& file, ImageSource source, const Affine& t, float w, float h,
                   float alpha) override;
    void fillRoundRect(const Affine& t, float w, float h, float radius, Color c, float alpha) override;
    void strokeRoundRect(const Affine& t, float w, float h, float radius, float width, Color c,
                         float alpha) override;
    void drawLine(const Affine& t, Vec2 from, Vec2 to, float width, Color c, float alpha) override;
    void drawText(const std::string& text, const TextStyle& style, const Affine& t, float alpha) override;
    void drawTextLayout(const TextLayout& layout, Color color, const Affine& t, float alpha) override;
    bool clippedAway(const Affine& t, const Rect& local) const override;
    void pushClip(const Rect& canvasRect) override;
    void popClip() override;

protected:
    Renderer(SDL_Renderer* renderer, const RendererSetup& setup);
    // Canvas units -> target pixels.
    virtual Affine canvasToPixels() const = 0;
    // The whole drawable area in pixels.
    virtual SDL_Rect targetArea() const = 0;
    // Frees every texture; derived classes call it before they destroy the SDL renderer.
    void releaseTextures();

private:
    struct PixelRect {
        int x{0}, y{0}, w{0}, h{0};
    };
    enum class Paint { Never, Always, IfChanged };
    bool drawFrame(const DisplayObject& root, Paint mode);
    void applyClip();
    bool culled(const Rect& pixelBounds) const;
    // A w x h shape under t in pixels: its transform, alpha with the colour's, and pixels per unit on each
    // axis; nothing when it would not show.
    struct ShapePlace {
        Affine m;
        float alpha;
        float sx, sy;
    };
    std::optional<ShapePlace> placeShape(const Affine& t, float w, float h, Color c, float alpha) const;
    void drawRoundRectTexture(const ShapePlace& at, float w, float h, float radiusPx, float strokePx,
                              Color c);
    void drawQuad(SDL_Texture* texture, const Affine& m, float w, float h, Color tint, float alpha,
                  TexelBox opaque = {});
    void fillPixelRect(const SDL_FRect& r, Color c, float alpha);

    SDL_Renderer* renderer_;
    ImageCache images_;
    TextTextureCache texts_;
    ShapeTextureCache shapes_;
    float hiResThreshold_{2};
    uint64_t frame_{0};
    uint64_t drawCalls_{0};
    Affine pixels_;
    std::vector<PixelRect> clips_;
    bool clipEmpty_{false};
    // Fixed for the frame being drawn: the target's area, the pixels per unit and the "@2" choice.
    PixelRect area_;
    float frameScale_{1};
    bool frameHiRes_{false};
    DrawList list_;  // the frame being drawn
    DrawList shown_; // the frame painted last
    uint64_t shownTextures_{0};
    uint64_t painted_{0};
    bool repaint_{true};
};

} // namespace eng
