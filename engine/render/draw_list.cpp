#include "engine/render/draw_list.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

void applyClip(SDL_Renderer* r, const DrawCommand& c) {
    if (c.w < 0) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                        static_cast<int>(c.h)};
    SDL_RenderSetClipRect(r, &rect);
}

void modulate(SDL_Texture* t, const DrawCommand& c) {
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.tint.a);
    SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void triangles(SDL_Renderer* r, const DrawCommand& c) {
    const SDL_Color colour{c.tint.r, c.tint.g, c.tint.b, c.tint.a};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {{c.px[i], c.py[i]}, colour, uv[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, c.texture, v, 4, indices, 6);
}

using Box = DrawList::Box;

// Every pixel a command can touch.
Box reach(const DrawCommand& c) {
    switch (c.op) {
    case DrawCommand::Op::Rotated: {
        const float a = c.angle * 3.14159265f / 180;
        const float hw = (std::fabs(c.w * std::cos(a)) + std::fabs(c.h * std::sin(a))) / 2;
        const float hh = (std::fabs(c.w * std::sin(a)) + std::fabs(c.h * std::cos(a))) / 2;
        const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
        return {cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1}; // a pixel's margin for rounding
    }
    case DrawCommand::Op::Triangles:
        return {*std::min_element(c.px, c.px + 4) - 1, *std::min_element(c.py, c.py + 4) - 1,
                *std::max_element(c.px, c.px + 4) + 1, *std::max_element(c.py, c.py + 4) + 1};
    default:
        return {c.x, c.y, c.x + c.w, c.y + c.h};
    }
}

// Copies and fills that replace every pixel they touch (no blending), on whole-pixel edges.
bool opaqueCover(const DrawCommand& c) {
    return (c.op == DrawCommand::Op::Copy || c.op == DrawCommand::Op::Fill) && !c.blend;
}

// Copies with blending that know which of their pixels are wholly opaque.
bool hasOpaqueInside(const DrawCommand& c) {
    return c.op == DrawCommand::Op::Copy && c.blend && c.ox1 > c.ox0 && c.oy1 > c.oy0;
}

// GL renderers test the clip per pixel once the pixel's value is found, so a draw painted in clipped parts
// gives each pixel the value the whole draw gives it. The software renderer's scaled copies do not: a
// clipped copy starts its source elsewhere.
bool clipsPerPixel(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && info.name != nullptr &&
           SDL_strcmp(info.name, "software") != 0;
}

// Below this many pixels another draw call costs more than the pixels it saves.
constexpr float partsWorthIt = 32 * 1024;

float area(const Box& b) {
    return b.empty() ? 0 : (b.x1 - b.x0) * (b.y1 - b.y0);
}

bool overlap(const Box& a, const Box& b) {
    return !a.cut(b).empty();
}

void paintCopyOrFill(SDL_Renderer* r, const DrawCommand& c) {
    const SDL_FRect dst{c.x, c.y, c.w, c.h};
    if (c.op == DrawCommand::Op::Fill) {
        SDL_SetRenderDrawBlendMode(r, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    modulate(c.texture, c);
    if (c.flip == 0) {
        SDL_RenderCopyF(r, c.texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(r, c.texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    }
}

// The parts of one copy or fill as quads of a single geometry call: a GL renderer makes one draw of them,
// where clipping the whole quad to each part took a draw each (a large picture under a list's rows falls
// into dozens of thin parts), and the rasteriser walks only the parts. A part's corners get the texture
// coordinates the whole copy has there, so each pixel samples the texture where the whole copy samples it.
class PartQuads {
public:
    void clear() { vertices_.clear(), indices_.clear(); }
    void add(const DrawCommand& c, const Box& part);
    // The draw calls made: none when no part was added.
    int paint(SDL_Renderer* r, const DrawCommand& c, bool blend) const;

private:
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

void PartQuads::add(const DrawCommand& c, const Box& part) {
    const auto first = static_cast<int>(vertices_.size());
    const SDL_Color colour{c.tint.r, c.tint.g, c.tint.b, c.tint.a};
    // The distance from the edge the texture starts at, over the size: whole pixels, so exact but for the
    // division.
    const bool flipX = (c.flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (c.flip & SDL_FLIP_VERTICAL) != 0;
    const auto at = [&](float x, float y) {
        const float u = c.w > 0 ? std::clamp((flipX ? c.x + c.w - x : x - c.x) / c.w, 0.0f, 1.0f) : 0;
        const float v = c.h > 0 ? std::clamp((flipY ? c.y + c.h - y : y - c.y) / c.h, 0.0f, 1.0f) : 0;
        vertices_.push_back({{x, y}, colour, {u, v}});
    };
    at(part.x0, part.y0);
    at(part.x1, part.y0);
    at(part.x1, part.y1);
    at(part.x0, part.y1);
    for (const int k : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(first + k);
    }
}

int PartQuads::paint(SDL_Renderer* r, const DrawCommand& c, bool blend) const {
    if (indices_.empty()) {
        return 0;
    }
    const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (c.texture != nullptr) {
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(r, mode);
    }
    SDL_RenderGeometry(r, c.texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    return 1;
}

} // namespace

void DrawList::uncovered(const Box& r, const std::vector<Box>& covers, std::vector<Box>& parts) {
    parts.clear();
    if (r.empty()) {
        return;
    }
    thread_local std::vector<float> ys;
    thread_local std::vector<std::pair<float, float>> spans;
    ys.assign({r.y0, r.y1});
    for (const Box& c : covers) {
        for (const float y : {c.y0, c.y1}) {
            if (y > r.y0 && y < r.y1) {
                ys.push_back(y);
            }
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const auto add = [&](float x0, float y0, float x1, float y1) {
        for (Box& p : parts) {
            if (p.x0 == x0 && p.x1 == x1 && p.y1 == y0) {
                p.y1 = y1;
                return;
            }
        }
        parts.push_back({x0, y0, x1, y1});
    };
    for (std::size_t b = 0; b + 1 < ys.size(); ++b) {
        const float y0 = ys[b], y1 = ys[b + 1];
        spans.clear();
        for (const Box& c : covers) {
            if (!c.empty() && c.y0 <= y0 && c.y1 >= y1 && c.x1 > r.x0 && c.x0 < r.x1) {
                spans.emplace_back(std::max(r.x0, c.x0), std::min(r.x1, c.x1));
            }
        }
        std::sort(spans.begin(), spans.end());
        float x = r.x0;
        for (const auto& [from, to] : spans) {
            if (from > x) {
                add(x, y0, from, y1);
            }
            x = std::max(x, to);
        }
        if (x < r.x1) {
            add(x, y0, r.x1, y1);
        }
    }
}

void DrawList::setClip(float x, float y, float w, float h) {
    DrawCommand c;
    c.op = DrawCommand::Op::Clip;
    c.x = x, c.y = y, c.w = w, c.h = h;
    if (!commands_.empty() && commands_.back().op == DrawCommand::Op::Clip) {
        commands_.back() = c;
    } else {
        commands_.push_back(c);
    }
}

void DrawList::markCovered(bool exactClips, const Box& target) const {
    covered_.assign(commands_.size(), false);
    // What each command can change, clipped: a later opaque cover of all of it leaves none of it showing.
    covers_.clear();
    reaches_.assign(commands_.size(), Box{});
    Box clip = target;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.op == DrawCommand::Op::Clip) {
            clip = c.w < 0 ? target : Box{c.x, c.y, c.x + c.w, c.y + c.h}.cut(target);
            continue;
        }
        reaches_[i] = reach(c).cut(clip);
        if (opaqueCover(c)) {
            covers_.push_back({i, reaches_[i]});
        } else if (exactClips && hasOpaqueInside(c)) {
            covers_.push_back({i, Box{c.ox0, c.oy0, c.ox1, c.oy1}.cut(clip)});
        }
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].op == DrawCommand::Op::Clip) {
            continue;
        }
        covered_[i] = std::any_of(covers_.begin(), covers_.end(),
                                  [&](const Cover& k) { return k.at > i && reaches_[i].inside(k.box); });
    }
    coveredCount_ = static_cast<std::size_t>(std::count(covered_.begin(), covered_.end(), true));
}

void DrawList::paintParts(SDL_Renderer* r, std::size_t i) const {
    const DrawCommand& c = commands_[i];
    thread_local std::vector<Box> later, parts, inner, rest; // kept from frame to frame: no allocation
    later.clear();
    for (const Cover& k : covers_) {
        if (k.at > i && overlap(k.box, reaches_[i])) {
            later.push_back(k.box);
        }
    }
    const bool inside = hasOpaqueInside(c);
    if (later.empty() && !inside) {
        paintCopyOrFill(r, c);
        ++calls_;
        return;
    }
    uncovered(reaches_[i], later, parts);
    thread_local PartQuads plain, blended;
    plain.clear(), blended.clear();
    const Box opaque{c.ox0, c.oy0, c.ox1, c.oy1};
    for (const Box& part : parts) {
        const Box o = inside ? part.cut(opaque) : Box{0, 0, 0, 0};
        if (o.empty()) {
            (c.blend ? blended : plain).add(c, part);
            continue;
        }
        plain.add(c, o);
        inner.assign(1, o);
        uncovered(part, inner, rest);
        for (const Box& edge : rest) {
            blended.add(c, edge);
        }
    }
    calls_ += plain.paint(r, c, false) + blended.paint(r, c, true);
}

void DrawList::paint(SDL_Renderer* r, Parts parts) const {
    const bool exactClips = parts == Parts::Always || clipsPerPixel(r);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // Nothing beyond the target shows (parts of a draw there need no draw call).
    const Box target = w > 0 && h > 0 ? Box{0, 0, static_cast<float>(w), static_cast<float>(h)}
                                      : Box{-1e9f, -1e9f, 1e9f, 1e9f};
    markCovered(exactClips, target);
    SDL_RenderSetClipRect(r, nullptr);
    // Black where nothing opaque will be painted; nothing to clear when the opaque draws cover the target.
    thread_local std::vector<Box> boxes, bare;
    boxes.clear();
    for (const Cover& k : covers_) {
        boxes.push_back(k.box);
    }
    uncovered(target, boxes, bare);
    calls_ = 0;
    if (!bare.empty() || w <= 0 || h <= 0) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        ++calls_;
    }
    DrawCommand clip;
    clip.op = DrawCommand::Op::Clip;
    clip.w = clip.h = -1;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (covered_[i]) {
            continue;
        }
        switch (c.op) {
        case DrawCommand::Op::Clip:
            if (!(c == clip)) {
                applyClip(r, c);
                clip = c;
            }
            break;
        case DrawCommand::Op::Fill:
        case DrawCommand::Op::Copy:
            if (exactClips && area(reaches_[i]) >= partsWorthIt) {
                paintParts(r, i);
            } else {
                paintCopyOrFill(r, c);
                ++calls_;
            }
            break;
        case DrawCommand::Op::Rotated: {
            modulate(c.texture, c);
            const SDL_FRect dst{c.x, c.y, c.w, c.h};
            const SDL_FPoint pivot{c.w / 2, c.h / 2};
            SDL_RenderCopyExF(r, c.texture, nullptr, &dst, c.angle, &pivot,
                              static_cast<SDL_RendererFlip>(c.flip));
            ++calls_;
            break;
        }
        case DrawCommand::Op::Triangles:
            triangles(r, c);
            ++calls_;
            break;
        }
    }
}

} // namespace eng
