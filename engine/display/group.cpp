#include "engine/display/group.h"

#include "engine/render/render_context.h"

#include "engine/device/console.h"

#include <algorithm>

namespace eng {

std::shared_ptr<Group> Group::create() {
    return makeShared<Group>();
}

Group::~Group() {
    // Children kept alive elsewhere must not point at a freed parent, and count as removed from now on.
    for (const DisplayObjectRef& child : children_) {
        child->parent_ = nullptr;
        child->setRemovedTree(true);
    }
}

void Group::insert(DisplayObjectRef child) {
    insert(children_.size(), std::move(child));
}

void Group::insert(size_t index, DisplayObjectRef child) {
    if (!child || child->stageRoot_) {
        return;
    }
    for (const DisplayObject* p = this; p != nullptr; p = p->parent()) {
        if (p == child.get()) {
            console("display: a group cannot be inserted into itself or its own subtree");
            return;
        }
    }
    if (child->parent_ != nullptr) {
        child->parent_->detach(child.get());
    }
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    child->setRemovedTree(removed());
}

bool Group::detach(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayObjectRef& c) { return c.get() == child; });
    if (it == children_.end()) {
        return false;
    }
    children_.erase(it);
    child->parent_ = nullptr;
    return true;
}

void Group::remove(DisplayObject* child) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    DisplayObjectRef keep = child->shared_from_this(); // the child may be freed by the erase below
    detach(child);
    keep->setRemovedTree(true);
}

void Group::removeAll() {
    std::vector<DisplayObjectRef> old;
    old.swap(children_);
    for (const DisplayObjectRef& child : old) {
        child->parent_ = nullptr;
        child->setRemovedTree(true);
    }
}

void Group::moveToFront(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayObjectRef& c) { return c.get() == child; });
    if (it != children_.end()) {
        std::rotate(it, it + 1, children_.end());
    }
}

void Group::moveToBack(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayObjectRef& c) { return c.get() == child; });
    if (it != children_.end()) {
        std::rotate(children_.begin(), it, it + 1);
    }
}

namespace {

// Measuring or drawing a group reads each child's fields, and from one frame to the next the children are
// rarely still in the cache (the rasteriser has been through it). Asking for them a few children ahead lets
// those misses overlap instead of coming one after another. Only the cache is touched: nothing changes.
[[gnu::always_inline]] inline void prefetch(const DisplayObject* o) {
    const char* p = reinterpret_cast<const char*>(o);
    constexpr size_t line = 64;
    __builtin_prefetch(p);                         // the geometry and visibility
    __builtin_prefetch(p + line);                  // the mask
    __builtin_prefetch(p + sizeof(DisplayObject)); // the kind's own size and children
    __builtin_prefetch(p + sizeof(DisplayObject) + line);
}

// While child i is measured or drawn, the one this far ahead is asked for, and the first ones as the walk
// starts. Inlined on purpose: a separate function that only prefetches counts as doing nothing, and its calls
// are dropped.
constexpr size_t ahead = 4;

[[gnu::always_inline]] inline void prefetchAhead(const std::vector<DisplayObjectRef>& children, size_t i) {
    if (i == 0) {
        for (size_t k = 0; k < ahead && k < children.size(); ++k) {
            prefetch(children[k].get());
        }
    }
    if (i + ahead < children.size()) {
        prefetch(children[i + ahead].get());
    }
}

} // namespace

Rect Group::localBounds() const {
    bool any = false;
    Rect r;
    for (size_t i = 0; i < children_.size(); ++i) {
        prefetchAhead(children_, i);
        const DisplayObject* child = children_[i].get();
        const Rect b = transformedBounds(child->localTransform(), child->localBounds());
        r = any ? unite(r, b) : b;
        any = true;
    }
    return r;
}

namespace {

// A small group (a row of a list) is measured and skipped whole when it lies outside what is shown; a big
// one is not measured, its children are.
constexpr size_t measuredChildren = 32;

} // namespace

Rect Group::drawnBounds() const {
    if (mask()) {
        return *mask();
    }
    if (children_.size() > measuredChildren) {
        constexpr float far = 1e9f;
        return {-far, -far, 2 * far, 2 * far};
    }
    bool any = false;
    Rect r;
    for (size_t i = 0; i < children_.size(); ++i) {
        prefetchAhead(children_, i);
        const DisplayObject* child = children_[i].get();
        if (!child->isVisible || child->alpha <= 0) {
            continue; // draws nothing
        }
        const Rect b = transformedBounds(child->localTransform(), child->drawnBounds());
        r = any ? unite(r, b) : b;
        any = true;
    }
    return r;
}

Vec2 Group::size() const {
    if (children_.empty()) {
        return {0, 0};
    }
    const Rect r = localBounds();
    return {std::max(0.0f, r.x + r.w), std::max(0.0f, r.y + r.h)};
}

bool Group::hitTest(Vec2 canvasPoint) const {
    for (const DisplayObject* o = this; o != nullptr; o = o->parent()) {
        if (o->mask() && !o->mask()->contains(o->canvasToLocal(canvasPoint))) {
            return false;
        }
    }
    for (const DisplayObjectRef& child : children_) {
        if (child->isVisible && child->alpha > 0 && child->hitTest(canvasPoint)) {
            return true;
        }
    }
    return false;
}

void Group::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    if (children_.size() <= measuredChildren && ctx.clippedAway(t, drawnBounds())) {
        endDraw(ctx);
        return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        prefetchAhead(children_, i);
        children_[i]->draw(ctx, t, a);
    }
    endDraw(ctx);
}

} // namespace eng
