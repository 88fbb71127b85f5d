/*
 * Draws an image file by name at a size the caller sets, keeping no pixels itself: drawing and the
 * natural size both go through the renderer with the file name and source.
 */
#include "engine/display/image.h"

#include "engine/engine.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace eng {

std::shared_ptr<Image> Image::create(std::string fileName, float w, float h, ImageSource source) {
    return makeShared<Image>(std::move(fileName), w, h, source);
}

Image::Image(std::string fileName, float w, float h, ImageSource source)
    : file_{std::move(fileName)}, w_{w}, h_{h}, source_{source} {}

Vec2 Image::pixelSize() const {
    // Engine::current() aborts without an engine, so the answer here is 0 x 0, which loaded()
    // reports as false.
    if (!Engine::exists()) {
        return {0, 0};
    }
    return Engine::current().renderer().imagePixelSize(file_, source_);
}

bool Image::loaded() const {
    const Vec2 px = pixelSize();
    return px.x > 0 && px.y > 0;
}

void Image::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    if (w_ > 0 && h_ > 0) {
        ctx.drawImage(file_, source_, t, w_, h_, a);
    }
    endDraw(ctx);
}

} // namespace eng
