/*
 * Turns a display tree into a list of pixel-space commands and paints that list with SDL.
 * drawFrame() sets the per-frame state and lets the root call back into the drawing methods, which
 * map pictures, shapes and text lines through pixels_ and end in drawQuad() or fillPixelRect(),
 * where commands join list_. The finished list is compared with the last painted one, so an
 * unchanged frame can go unpainted. Textures come from three caches that are told the current
 * frame number.
 */
#include "engine/render/renderer.h"

#include "engine/render/text_layout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float pi = 3.14159265358979323846f;

Uint8 toByte(float unit) {
    // Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

bool axisAligned(const Affine& m) {
    // Mirrored axes pass as well, while a quarter turn does not, since its scale sits in b and c.
    return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f;
}

// Whole-pixel edges: a texture drawn at its own size stays a plain copy, and neighbouring quads do not
// overlap.
SDL_FRect snapped(float x, float y, float w, float h) {
    const float l = std::round(x), t = std::round(y);
    // The edges are rounded, not the size: x 10.4 with w 5.3 runs from 10 to 16, and a neighbour
    // starting at 15.7 also begins at 16.
    return {l, t, std::round(x + w) - l, std::round(y + h) - t};
}

// The whole pixels of a copy whose linear samples all fall between the centres of opaque texels: two texels'
// margin inside the opaque ones, one more pixel for rounding.
void markOpaquePixels(DrawCommand& c, int tw, int th, const TexelBox& opaque) {
    const float sx = c.w / static_cast<float>(tw), sy = c.h / static_cast<float>(th);
    // Drawn at its own size from x 0, a picture opaque from texel 10 to 90 is marked from pixel 13
    // to 87. A box too small for these margins leaves the command unmarked.
    const float x0 = std::ceil(c.x + static_cast<float>(opaque.x0 + 2) * sx) + 1;
    const float x1 = std::floor(c.x + static_cast<float>(opaque.x1 - 2) * sx) - 1;
    const float y0 = std::ceil(c.y + static_cast<float>(opaque.y0 + 2) * sy) + 1;
    const float y1 = std::floor(c.y + static_cast<float>(opaque.y1 - 2) * sy) - 1;
    if (x1 > x0 && y1 > y0) {
        c.ox0 = x0, c.oy0 = y0, c.ox1 = x1, c.oy1 = y1;
    }
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer, const RendererSetup& setup)
    : renderer_{renderer}, images_{renderer}, texts_{renderer}, shapes_{renderer} {
    images_.setDirs(setup.imagesDir, setup.tempDir);
    hiResThreshold_ = setup.hiResThreshold;
}

Renderer::~Renderer() = default;

void Renderer::releaseTextures() {
    images_.clear();
    texts_.clear();
    shapes_.clear();
}

// With `paint` false the tree is still walked, so textures are fetched and the caches trimmed, but
// shown_ goes on describing the frame last painted.
void Renderer::renderFrame(const DisplayObject& root, bool paint) {
    drawFrame(root, paint ? Paint::Always : Paint::Never);
}

bool Renderer::renderFrameIfChanged(const DisplayObject& root) {
    return drawFrame(root, Paint::IfChanged);
}

bool Renderer::drawFrame(const DisplayObject& root, Paint mode) {
    ++frame_;
    drawCalls_ = 0;
    // The drawing methods read all of this state during root.draw(), so it is refreshed before the
    // walk and a changed scale or target takes effect at once.
    pixels_ = canvasToPixels();
    const SDL_Rect area = targetArea();
    area_ = {area.x, area.y, area.w, area.h};
    frameScale_ = deviceScale();
    frameHiRes_ = useHiResVariant(frameScale_, hiResThreshold_);
    clips_.clear();
    clipEmpty_ = false;
    list_.clear();
    root.draw(*this, Affine{}, 1);
    // Trimming waits until the walk is over, when the caches have had this frame's requests.
    images_.trim(frame_);
    if (frame_ % 60 == 0) {
        texts_.trim(frame_);
        shapes_.trim(frame_);
    }
    const uint64_t textures = images_.created() + texts_.created() + shapes_.created();
    if (mode == Paint::Never) {
        return false;
    }
    // Commands hold texture pointers, and a new texture can land at the address of a freed one.
    // Comparing the created() sums too catches a list that looks equal but would show other
    // pixels.
    if (mode == Paint::IfChanged && !repaint_ && textures == shownTextures_ && list_ == shown_) {
        return false;
    }
    list_.paint(renderer_);
    ++painted_;
    // The swap keeps the painted list for the next comparison and leaves the older one in list_,
    // which the next frame clears.
    shown_.swap(list_);
    shownTextures_ = textures;
    repaint_ = false;
    return true;
}

void Renderer::releaseUnused() {
    images_.releaseUnused(frame_);
    texts_.releaseUnused(frame_);
    shapes_.releaseUnused(frame_);
}

Renderer::Stats Renderer::stats() const {
    Stats s;
    s.frames = frame_;
    s.paintedFrames = painted_;
    // This counts the latest walk, while coveredDraws comes from the latest paint, so the two may
    // belong to different frames.
    s.drawCalls = drawCalls_;
    s.coveredDraws = shown_.coveredInLastPaint();
    s.imageTextures = images_.size();
    s.textTextures = texts_.size();
    s.shapeTextures = shapes_.size();
    s.textureBytes = images_.bytes() + texts_.bytes() + shapes_.bytes();
    return s;
}

Vec2 Renderer::imagePixelSize(const std::string& file, ImageSource source) {
    const ImageTexture* info =
        images_.get(file, source, source == ImageSource::Resource && hiResActive(), frame_);
    if (info == nullptr) {
        return {0, 0};
    }
    // A hi-res variant carries two pixels per unit, so one 200 pixels wide reports 100 and layout
    // does not depend on the variant chosen.
    const float div = info->hiRes ? 2.0f : 1.0f;
    return {static_cast<float>(info->width) / div, static_cast<float>(info->height) / div};
}

bool Renderer::culled(const Rect& pixelBounds) const {
    // The top clip is already cut to those around it, so it alone decides. A rectangle that merely
    // touches an edge counts as outside.
    const PixelRect& area = clips_.empty() ? area_ : clips_.back();
    return pixelBounds.x >= static_cast<float>(area.x + area.w) ||
           pixelBounds.y >= static_cast<float>(area.y + area.h) ||
           pixelBounds.x + pixelBounds.w <= static_cast<float>(area.x) ||
           pixelBounds.y + pixelBounds.h <= static_cast<float>(area.y);
}

// Ends every textured draw in one of three commands: an upright copy, a rotated copy or two
// triangles, the simplest the matrix allows. `m` maps to pixels, and the tint's own alpha is not
// read, so callers multiply it into `alpha` first.
void Renderer::drawQuad(SDL_Texture* texture, const Affine& m, float w, float h, Color tint, float alpha,
                        TexelBox opaque) {
    const Uint8 a = toByte(alpha);
    if (texture == nullptr || clipEmpty_ || a == 0 || w <= 0 || h <= 0) {
        return;
    }
    if (culled(transformedBounds(m, {0, 0, w, h}))) {
        return;
    }
    ++drawCalls_;
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.tint = {tint.r, tint.g, tint.b, a};
    // An opaque picture drawn fully opaque is a plain copy, much faster in software than a blend.
    cmd.blend = a != 255 || SDL_ISPIXELFORMAT_ALPHA(format);
    if (axisAligned(m)) {
        float x0 = m.tx, y0 = m.ty, dw = m.a * w, dh = m.d * h;
        int flip = SDL_FLIP_NONE;
        // A mirrored axis gives a negative size. With x0 100 and dw -40, the copy becomes 60 to
        // 100 with a flip, covering the same pixels.
        if (dw < 0) {
            x0 += dw, dw = -dw, flip |= SDL_FLIP_HORIZONTAL;
        }
        if (dh < 0) {
            y0 += dh, dh = -dh, flip |= SDL_FLIP_VERTICAL;
        }
        SDL_FRect dst = snapped(x0, y0, dw, dh);
        // Rounding both edges can miss the texture's size by a pixel: x 10.4 with dw 20.2 runs
        // from 10 to 31, 21 wide. Taking the texture's own 20 avoids a resampled copy.
        if (std::fabs(dw - static_cast<float>(tw)) < 0.5f) {
            dst.w = static_cast<float>(tw);
        }
        if (std::fabs(dh - static_cast<float>(th)) < 0.5f) {
            dst.h = static_cast<float>(th);
        }
        if (dst.w <= 0 || dst.h <= 0) {
            return;
        }
        cmd.op = DrawCommand::Op::Copy;
        cmd.flip = static_cast<std::uint8_t>(flip);
        cmd.x = dst.x, cmd.y = dst.y, cmd.w = dst.w, cmd.h = dst.h;
        // The opaque box is mapped in the texture's unflipped orientation, and below full alpha
        // even opaque texels let the background through.
        if (cmd.blend && a == 255 && flip == SDL_FLIP_NONE && !opaque.empty()) {
            markOpaquePixels(cmd, tw, th, opaque);
        }
        list_.add(cmd);
        return;
    }
    const float sx = std::hypot(m.a, m.b);
    const float sy = std::hypot(m.c, m.d);
    const float det = m.a * m.d - m.b * m.c;
    // The dot product of the two axes is zero when they meet at a right angle. Scaling the
    // tolerance by both lengths makes the test independent of size.
    if (sx > 0 && sy > 0 && std::fabs(m.a * m.c + m.b * m.d) <= 1e-3f * sx * sy) {
        // Rotation and scale without shear: one rotated copy.
        const Vec2 centre = m.apply({w / 2, h / 2});
        // The stored rectangle is the unturned quad, centred where the matrix puts the picture's
        // middle.
        const float dw = sx * w, dh = sy * h;
        cmd.op = DrawCommand::Op::Rotated;
        cmd.angle = static_cast<float>(std::atan2(m.b, m.a) * 180.0 / pi);
        // A negative determinant means a mirror, expressed as a turn plus a vertical flip: a 0, b
        // 1, c 1, d 0 becomes 90 degrees with the flip.
        cmd.flip = static_cast<std::uint8_t>(det < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        cmd.x = centre.x - dw / 2, cmd.y = centre.y - dh / 2, cmd.w = dw, cmd.h = dh;
        list_.add(cmd);
        return;
    }
    // Sheared (rotation inside a non-uniform scale): two textured triangles.
    cmd.op = DrawCommand::Op::Triangles;
    const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    for (int i = 0; i < 4; ++i) {
        cmd.px[i] = p[i].x, cmd.py[i] = p[i].y;
    }
    list_.add(cmd);
}

// Takes a rectangle already in pixels, and an `alpha` that already includes the colour's own,
// since c.a is not read here.
void Renderer::fillPixelRect(const SDL_FRect& r, Color c, float alpha) {
    const Uint8 a = toByte(alpha);
    if (clipEmpty_ || a == 0 || r.w <= 0 || r.h <= 0 || culled({r.x, r.y, r.w, r.h})) {
        return;
    }
    const SDL_FRect dst = snapped(r.x, r.y, r.w, r.h);
    // A thin rectangle can round away: edges at 10.1 and 10.4 both become 10.
    if (dst.w <= 0 || dst.h <= 0) {
        return;
    }
    ++drawCalls_;
    DrawCommand cmd;
    cmd.op = DrawCommand::Op::Fill;
    // Opaque fills are plain copies, which the software renderer does much faster than blending.
    cmd.blend = a != 255;
    cmd.tint = {c.r, c.g, c.b, a};
    cmd.x = dst.x, cmd.y = dst.y, cmd.w = dst.w, cmd.h = dst.h;
    list_.add(cmd);
}

void Renderer::drawImage(const std::string& file, ImageSource source, const Affine& t, float w, float h,
                         float alpha) {
    const Affine m = pixels_ * t;
    // drawQuad() would cull this too, but testing first avoids asking the cache for a picture that
    // cannot show.
    if (clipEmpty_ || culled(transformedBounds(m, {0, 0, w, h}))) {
        return;
    }
    const ImageTexture* info =
        images_.get(file, source, source == ImageSource::Resource && frameHiRes_, frame_);
    if (info != nullptr) {
        drawQuad(info->texture, m, w, h, Color{}, alpha, info->opaque);
    }
}

std::optional<Renderer::ShapePlace> Renderer::placeShape(const Affine& t, float w, float h, Color c,
                                                         float alpha) const {
    const Affine m = pixels_ * t;
    if (clipEmpty_ || culled(transformedBounds(m, {0, 0, w, h}))) {
        return std::nullopt;
    }
    // The colour's own alpha is folded in here: 128 of 255 at alpha 0.5 gives about 0.25. The last
    // two values are pixels per local unit along each axis.
    return ShapePlace{m, alpha * static_cast<float>(c.a) / 255, std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

void Renderer::drawRoundRectTexture(const ShapePlace& at, float w, float h, float radiusPx, float strokePx,
                                    Color c) {
    const int pw = std::max(1, static_cast<int>(std::lround(w * at.sx)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * at.sy)));
    // The shape is requested without its colour, which drawQuad() applies as a tint. The size is
    // the one shown, at least one pixel each way.
    drawQuad(shapes_.roundRect(pw, ph, radiusPx, strokePx, frame_), at.m, w, h, c, at.alpha);
}

void Renderer::fillRoundRect(const Affine& t, float w, float h, float radius, Color c, float alpha) {
    const std::optional<ShapePlace> at = placeShape(t, w, h, c, alpha);
    if (!at) {
        return;
    }
    const float radiusPx = radius * std::min(at->sx, at->sy);
    // A corner under half a pixel is drawn square. An upright rectangle then needs no texture, and
    // a turned one stretches the white one.
    if (radiusPx < 0.5f) {
        if (axisAligned(at->m)) {
            const Rect r = transformedBounds(at->m, {0, 0, w, h});
            fillPixelRect({r.x, r.y, r.w, r.h}, c, at->alpha);
        } else {
            drawQuad(shapes_.white(), at->m, w, h, c, at->alpha);
        }
        return;
    }
    // A stroke width of 0 asks for the filled shape.
    drawRoundRectTexture(*at, w, h, radiusPx, 0, c);
}

void Renderer::strokeRoundRect(const Affine& t, float w, float h, float radius, float width, Color c,
                               float alpha) {
    const std::optional<ShapePlace> at = placeShape(t, w, h, c, alpha);
    if (!at) {
        return;
    }
    const float a = at->alpha;
    const float radiusPx = radius * std::min(at->sx, at->sy);
    const float strokePx = std::max(1.0f, width * std::min(at->sx, at->sy));
    if (radiusPx < 0.5f && axisAligned(at->m)) {
        const Rect r = transformedBounds(at->m, {0, 0, w, h});
        // Strips this thick would meet or overlap, as 3-pixel strokes do in a 5-pixel height, so
        // one fill takes their place.
        if (2 * strokePx >= std::min(r.w, r.h)) {
            fillPixelRect({r.x, r.y, r.w, r.h}, c, a);
            return;
        }
        fillPixelRect({r.x, r.y, r.w, strokePx}, c, a);
        fillPixelRect({r.x, r.y + r.h - strokePx, r.w, strokePx}, c, a);
        // The side strips fit between the top and bottom ones; overlapping corners would blend
        // twice and show darker or denser in a translucent colour.
        fillPixelRect({r.x, r.y + strokePx, strokePx, r.h - 2 * strokePx}, c, a);
        fillPixelRect({r.x + r.w - strokePx, r.y + strokePx, strokePx, r.h - 2 * strokePx}, c, a);
        return;
    }
    drawRoundRectTexture(*at, w, h, radiusPx, strokePx, c);
}

void Renderer::drawLine(const Affine& t, Vec2 from, Vec2 to, float width, Color c, float alpha) {
    const Affine m = pixels_ * t;
    const float a = alpha * static_cast<float>(c.a) / 255;
    const Vec2 p0 = m.apply(from), p1 = m.apply(to);
    // The root of the determinant averages an uneven scale: 2 by 8 widens the line by 4. Thin
    // lines keep at least one pixel.
    const float widthPx = std::max(1.0f, width * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)));
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::hypot(dx, dy);
    if (length < 0.01f) {
        return;
    }
    if (std::fabs(dy) < 0.01f) {
        fillPixelRect({std::min(p0.x, p1.x), p0.y - widthPx / 2, std::fabs(dx), widthPx}, c, a);
    } else if (std::fabs(dx) < 0.01f) {
        fillPixelRect({p0.x - widthPx / 2, std::min(p0.y, p1.y), widthPx, std::fabs(dy)}, c, a);
    } else {
        const float degrees = std::atan2(dy, dx) * 180 / pi;
        // Read from the right: the quad moves up by half its width so the line runs through its
        // middle, turns, then moves to p0. The points are already in pixels, so pixels_ is not
        // applied again.
        const Affine quad =
            Affine::translate(p0.x, p0.y) * Affine::rotate(degrees) * Affine::translate(0, -widthPx / 2);
        drawQuad(shapes_.white(), quad, length, widthPx, c, a);
    }
}

void Renderer::drawText(const std::string& text, const TextStyle& style, const Affine& t, float alpha) {
    // Lays the text out on each call; a caller that keeps its layout uses drawTextLayout()
    // directly.
    drawTextLayout(layoutText(text, style), style.color, t, alpha);
}

void Renderer::drawTextLayout(const TextLayout& layout, Color color, const Affine& t, float alpha) {
    if (clipEmpty_ || layout.lines.empty()) {
        return;
    }
    // Only the device scale picks the glyph size, so 16 units at 1.5 give 24 pixels. A scale
    // inside `t` stretches the finished texture.
    const float scale = frameScale_;
    // Rasterised at the pixel size it is shown at, so text stays crisp at any device scale.
    const int px = std::clamp(static_cast<int>(std::lround(layout.fontSize * scale)), 1, 1000);
    const float a = alpha * static_cast<float>(color.a) / 255;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        if (line.text.empty()) {
            continue;
        }
        const Affine m =
            pixels_ * t * Affine::translate(layout.lineOffset(i), static_cast<float>(i) * layout.lineHeight);
        // Tested before the cache is asked, so lines scrolled out of view are not rasterised. The
        // extra font size of width allows for glyphs reaching past the measured line.
        if (culled(transformedBounds(m, {0, 0, line.width + layout.fontSize, layout.lineHeight}))) {
            continue;
        }
        const LineTexture* tex = texts_.get(line.text, layout.weight, px, frame_);
        if (tex != nullptr) {
            // Dividing by the scale turns texture pixels back into local units, which pixels_
            // multiplies up again, so unscaled text is copied one to one.
            drawQuad(tex->texture, m, static_cast<float>(tex->width) / scale,
                     static_cast<float>(tex->height) / scale, color, a);
        }
    }
}

bool Renderer::clippedAway(const Affine& t, const Rect& local) const {
    // A margin for what draws a little beyond its box (glyphs' overhang, anti-aliased edges).
    constexpr float margin = 4;
    const Rect grown{local.x - margin, local.y - margin, local.w + 2 * margin, local.h + 2 * margin};
    return clipEmpty_ || culled(transformedBounds(pixels_ * t, grown));
}

void Renderer::pushClip(const Rect& canvasRect) {
    const Rect r = transformedBounds(pixels_, canvasRect);
    // Edges are rounded rather than sizes, so clips that share an edge also share it in pixels.
    const int l = static_cast<int>(std::lround(r.x)), tp = static_cast<int>(std::lround(r.y));
    PixelRect clip{l, tp, static_cast<int>(std::lround(r.x + r.w)) - l,
                   static_cast<int>(std::lround(r.y + r.h)) - tp};
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        const int x0 = std::max(clip.x, o.x), y0 = std::max(clip.y, o.y);
        const int x1 = std::min(clip.x + clip.w, o.x + o.w), y1 = std::min(clip.y + clip.h, o.y + o.h);
        // Clips that do not meet, such as 0 to 10 and 20 to 30, get width 0 instead of -10. The
        // empty clip is still pushed, so each popClip() matches its pushClip().
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(clip);
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        // Sizes of -1 stand for no clip; a real clip reaches the list only with positive sizes.
        list_.setClip(0, 0, -1, -1);
        return;
    }
    const PixelRect& c = clips_.back();
    // SDL treats an empty clip rectangle as "no clipping", so an empty clip skips drawing instead.
    clipEmpty_ = c.w <= 0 || c.h <= 0;
    // For an empty clip the list keeps its previous one, which does not matter because drawQuad()
    // and fillPixelRect() add nothing while clipEmpty_ is set.
    if (!clipEmpty_) {
        list_.setClip(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                      static_cast<float>(c.h));
    }
}

} // namespace eng
