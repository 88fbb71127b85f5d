/*
 * Places display objects on the canvas and works out what of them shows, can be hit or gets drawn.
 * An object stores only its own position, scale, alpha and mask; canvas-wide answers come from
 * walking the parent_ links up to the root on each call. Drawing goes the other way: beginDraw
 * takes the parent's transform and alpha and passes on the combined ones, and endDraw undoes its
 * clip.
 */
#include "engine/display/display_object.h"

#include "engine/display/group.h"
#include "engine/render/render_context.h"

#include <algorithm>

namespace eng {

void DisplayObject::setSize(float, float) {}

void DisplayObject::removeSelf() {
    if (parent_ != nullptr) {
        parent_->remove(this);
    } else {
        // With no parent to do the removal, the object marks itself and everything below it.
        setRemovedTree(true);
    }
}

void DisplayObject::setRemovedTree(bool removed) {
    removed_ = removed;
    if (auto* group = dynamic_cast<Group*>(this)) {
        for (const DisplayObjectRef& child : group->children_) {
            child->setRemovedTree(removed);
        }
    }
}

void DisplayObject::toFront() {
    if (parent_ != nullptr) {
        parent_->moveToFront(this);
    }
}

void DisplayObject::toBack() {
    if (parent_ != nullptr) {
        parent_->moveToBack(this);
    }
}

// The rightmost factor acts first: anchor shift, scale, rotation, then position. An object 100
// wide with anchorX 0.5, xScale 2 and x 200 spans (0 - 50) * 2 + 200 = 100 to 300.
Affine DisplayObject::localTransform() const {
    Affine m = Affine::translate(x, y);
    if (rotation != 0) {
        m = m * Affine::rotate(rotation);
    }
    if (xScale != 1 || yScale != 1) {
        m = m * Affine::scale(xScale, yScale);
    }
    if (anchorX != 0 || anchorY != 0) {
        const Vec2 s = size();
        m = m * Affine::translate(-anchorX * s.x, -anchorY * s.y);
    }
    return m;
}

Affine DisplayObject::canvasTransform() const {
    Affine t = localTransform();
    for (const Group* p = parent_; p != nullptr; p = p->parent_) {
        t = p->localTransform() * t;
    }
    return t;
}

Rect DisplayObject::localBounds() const {
    const Vec2 s = size();
    return {0, 0, s.x, s.y};
}

Rect DisplayObject::canvasBounds() const {
    return transformedBounds(canvasTransform(), localBounds());
}

// Each mask is in its owner's local coordinates, so it is brought to the canvas before it cuts the
// box. The object's own mask counts too.
Rect DisplayObject::clippedCanvasBounds() const {
    Rect r = canvasBounds();
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        if (o->mask_) {
            r = r.intersect(transformedBounds(o->canvasTransform(), *o->mask_));
        }
    }
    return r;
}

bool DisplayObject::effectivelyVisible() const {
    const DisplayObject* top = this;
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->isVisible || o->alpha <= 0) {
            return false;
        }
        top = o;
    }
    // The walk ends at the topmost ancestor; a tree that does not hang from the stage is not
    // visible, whatever its flags say.
    if (!top->stageRoot_) {
        return false;
    }
    // Lines report their stroke's area as bounds, so every visible kind has an area here.
    return !clippedCanvasBounds().intersect({0, 0, canvasWidth, canvasHeight}).empty();
}

// Each alpha is clamped before multiplying, so a parent at 1.5 cannot brighten a child at 0.5.
float DisplayObject::effectiveAlpha() const {
    float a = 1;
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        a *= std::clamp(o->alpha, 0.0f, 1.0f);
    }
    return a;
}

bool DisplayObject::hitTest(Vec2 canvasPoint) const {
    // The point is taken into each mask owner's own space, so rotated masks are tested by their
    // true shape, not by their bounding box. Visibility and alpha play no part here.
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        if (o->mask_ && !o->mask_->contains(o->canvasToLocal(canvasPoint))) {
            return false;
        }
    }
    return localBounds().contains(canvasToLocal(canvasPoint));
}

// On false no clip has been pushed and transform may be unset, so the caller must skip both the
// drawing and endDraw.
bool DisplayObject::beginDraw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha,
                              Affine& transform, float& alphaOut) const {
    if (!isVisible || alpha <= 0) {
        return false;
    }
    alphaOut = parentAlpha * std::min(alpha, 1.0f);
    if (alphaOut <= 0) {
        return false;
    }
    transform = parentTransform * localTransform();
    if (mask_) {
        ctx.pushClip(transformedBounds(transform, *mask_));
    }
    return true;
}

void DisplayObject::endDraw(RenderContext& ctx) const {
    // Pops exactly what beginDraw pushed, provided the mask is not set or cleared between the two
    // calls.
    if (mask_) {
        ctx.popClip();
    }
}

} // namespace eng
