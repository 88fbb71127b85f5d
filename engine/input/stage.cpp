/*
 * Routes touches, taps, wheel turns, keys and text to the objects of one display tree. Candidates
 * are gathered topmost first, and a handler that returns true ends the offering. A touch has an
 * entry in touches_ from Began to its end; once an object claims it, later phases go to that
 * object instead of whatever lies under the finger. Handlers may remove objects, move the focus or
 * dispatch again, so the code takes copies before calling them and looks entries up again
 * afterwards.
 */
#include "engine/input/stage.h"

#include <cmath>

namespace eng {
namespace {

// Visits children from last to first, then the object itself: a group G holding A and then B
// yields B, A, G. A hidden or fully transparent object cuts off its whole subtree, whereas failing
// `want` or the hit test leaves out that object alone, so a child reaching past its group can
// still be hit.
void collectAt(const DisplayObjectRef& o, Vec2 pos, const std::function<bool(const DisplayObject&)>& want,
               std::vector<DisplayObjectRef>& out) {
    if (!o->isVisible || o->alpha <= 0) {
        return;
    }
    if (o->mask() && !o->mask()->contains(o->canvasToLocal(pos))) {
        return; // touches outside a mask never reach what is inside it
    }
    if (const auto* group = dynamic_cast<const Group*>(o.get())) {
        const auto& children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            collectAt(*it, pos, want, out);
        }
    }
    if (want(*o) && o->hitTest(pos)) {
        out.push_back(o);
    }
}

// Lists objects bottom first, the reverse of collectAt(). The clip is passed by value, so a mask
// narrows it for its own subtree and not for siblings.
void gatherVisible(const DisplayObjectRef& o, Rect clip, std::vector<Stage::VisibleObject>& out) {
    if (!o->isVisible || o->alpha <= 0) {
        return;
    }
    if (o->mask()) {
        clip = clip.intersect(transformedBounds(o->canvasTransform(), *o->mask()));
        if (clip.empty()) {
            return;
        }
    }
    const auto* group = dynamic_cast<const Group*>(o.get());
    // A plain group is replaced by its children. A Group of another kind is listed as one object
    // and its children are not visited.
    if (group != nullptr && o->kind() == "group") {
        for (const DisplayObjectRef& child : group->children()) {
            gatherVisible(child, clip, out);
        }
        return;
    }
    const Rect shown = o->canvasBounds().intersect(clip);
    if (!shown.empty()) {
        out.push_back({o, shown});
    }
}

// A reference in a hit list keeps an object in memory after it has been removed, so a non-null
// pointer alone is not enough.
bool alive(const DisplayObjectRef& o) {
    return o && !o->removed();
}

// The bands beyond the canvas show what lies past its edge (a panel at rest off screen, a header's
// background), but nothing there is meant to be aimed at: a touch that begins there reaches nobody.
bool onCanvas(Vec2 pos) {
    // The far edges are excluded: on a canvas 640 wide, x = 639.9 is inside and x = 640 is not.
    return pos.x >= 0 && pos.x < canvasWidth && pos.y >= 0 && pos.y < canvasHeight;
}

// The visible objects with a key handler, topmost first: a group's later children before earlier ones, and
// before the group itself.
void collectKeyHandlers(const DisplayObjectRef& o, std::vector<DisplayObjectRef>& out) {
    if (!o->isVisible || o->alpha <= 0) {
        return;
    }
    if (const auto* group = dynamic_cast<const Group*>(o.get())) {
        const auto& children = group->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            collectKeyHandlers(*it, out);
        }
    }
    if (o->keyHandler()) {
        out.push_back(o);
    }
}

} // namespace

// The overlay layer is inserted second, so overlays are offered touches, wheel turns and keys
// before the scenes are.
Stage::Stage() : root_{Group::create()}, sceneLayer_{Group::create()}, overlayLayer_{Group::create()} {
    root_->stageRoot_ = true;
    root_->name = "stage";
    sceneLayer_->name = "scenes";
    overlayLayer_->name = "overlays";
    root_->insert(sceneLayer_);
    root_->insert(overlayLayer_);
}

std::vector<DisplayObjectRef> Stage::objectsAt(Vec2 pos,
                                               const std::function<bool(const DisplayObject&)>& want) const {
    std::vector<DisplayObjectRef> out;
    collectAt(root_, pos, want, out);
    return out;
}

// After Began, an event goes to the touch's live focus, or to the objects under it while nobody
// has claimed the touch. If the claiming object has been removed, the event is offered to nobody
// else.
void Stage::dispatchTouch(const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) {
        touchBegan(e);
        return;
    }
    auto it = touches_.find(e.id);
    if (it == touches_.end()) {
        if (!blocked_ && onCanvas(e.pos)) {
            offerToObjectsUnder(e); // a touch we never saw begin: treat it as unclaimed
        }
        return;
    }
    const bool last = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    {
        TouchState& st = it->second;
        st.last = e.pos;
        // The greatest distance so far, not the current one: a finger that goes 50 units away and
        // comes back still counts as 50, so a drag that returns to its start is not taken for a
        // tap.
        st.strayed = std::max(st.strayed, std::hypot(e.pos.x - st.start.x, e.pos.y - st.start.y));
    }
    // A dead touch keeps its entry until it ends. Without the entry, its next move would count as
    // a touch never seen to begin and could be offered to objects.
    if (it->second.dead) {
        if (last) {
            touches_.erase(it);
        }
        return;
    }
    // Copied before any handler runs, since a handler may add or erase entries and leave `it`
    // unusable.
    const DisplayObjectRef focus = it->second.focus.lock();
    const bool claimed = it->second.claimed;
    const auto candidates = it->second.tapCandidates;
    const float strayed = it->second.strayed;
    if (alive(focus)) {
        if (const TouchHandler handler = focus->touchHandler()) {
            handler(e);
        }
    } else if (!claimed) {
        offerToObjectsUnder(e);
    }
    // Taps follow the Ended handler, and a claimed touch can still be one: the claimer is itself a
    // candidate if it has a tap handler. Cancelled gives no tap.
    if (e.phase == TouchPhase::Ended && strayed <= tapSlop) {
        offerTap(e, candidates);
    }
    if (last) {
        touches_.erase(e.id); // by key: the handlers may have changed the map
    }
}

void Stage::touchBegan(const TouchEvent& e) {
    if (auto old = touches_.find(e.id); old != touches_.end()) {
        // A new touch on a finger that never ended (lost events): the old receiver hears it is over.
        const DisplayObjectRef focus = old->second.focus.lock();
        const TouchEvent cancel{TouchPhase::Cancelled, old->second.last, old->second.start, e.id};
        // Erased before the handler runs, so a focus() call made from it finds no receiver for
        // this id.
        touches_.erase(old);
        if (alive(focus) && focus->touchHandler()) {
            focus->touchHandler()(cancel);
        }
    }
    TouchState& st = touches_[e.id];
    st.start = e.pos;
    st.last = e.pos;
    // A touch that begins on the canvas is followed wherever it goes, to its end.
    if (blocked_ || !onCanvas(e.pos)) {
        st.dead = true;
        return;
    }
    const auto hits =
        objectsAt(e.pos, [](const DisplayObject& o) { return o.touchHandler() || o.tapHandler(); });
    for (const DisplayObjectRef& obj : hits) {
        if (!alive(obj)) {
            continue; // removed by a handler called before it
        }
        if (obj->tapHandler()) {
            // Candidates are collected down to the object that claims the touch, and it is
            // included. With A (tap only) over B (claims) over C (tap only), the list is A, B; C
            // gets no tap.
            touches_[e.id].tapCandidates.push_back(obj);
        }
        const TouchHandler handler = obj->touchHandler(); // a copy: the handler may replace itself
        if (!handler) {
            continue;
        }
        // setFocus() and clearFocus() raise this counter. If it was 4 before the handler and is 5
        // after, the handler chose the receiver itself, and setting obj here would overwrite that
        // choice.
        const uint64_t changes = focusChanges_;
        if (handler(e)) {
            TouchState& now = touches_[e.id];
            now.claimed = true;
            if (focusChanges_ == changes) {
                now.focus = obj; // unless the handler handed the touch to someone else itself
            }
            return;
        }
    }
}

// Returning true here consumes this one event and claims nothing, so the next move is hit-tested
// afresh at its own position.
void Stage::offerToObjectsUnder(const TouchEvent& e) {
    const auto hits =
        objectsAt(e.pos, [](const DisplayObject& o) { return static_cast<bool>(o.touchHandler()); });
    for (const DisplayObjectRef& obj : hits) {
        if (!alive(obj)) {
            continue;
        }
        const TouchHandler handler = obj->touchHandler();
        if (handler && handler(e)) {
            return;
        }
    }
}

// A candidate that declines passes the tap to the next one. The block is checked on each round
// because a handler may set it.
void Stage::offerTap(const TouchEvent& e, const std::vector<std::weak_ptr<DisplayObject>>& candidates) {
    for (const auto& weak : candidates) {
        const DisplayObjectRef obj = weak.lock();
        if (!alive(obj) || blocked_) {
            continue;
        }
        // Still under the finger, and still shown there.
        const auto under = objectsAt(e.pos, [&](const DisplayObject& o) { return &o == obj.get(); });
        // Only this object is searched for, so it drops out if hidden, masked off or moved away,
        // but not for being covered by another object.
        if (under.empty()) {
            continue;
        }
        const TapHandler handler = obj->tapHandler();
        if (handler && handler(e.pos)) {
            return;
        }
    }
}

// Wheel turns have no focus: each is hit-tested on its own. The result tells whether a handler
// used it.
bool Stage::dispatchWheel(Vec2 pos, float dy) {
    if (blocked_) {
        return false;
    }
    const auto hits =
        objectsAt(pos, [](const DisplayObject& o) { return static_cast<bool>(o.wheelHandler()); });
    for (const DisplayObjectRef& obj : hits) {
        if (!alive(obj)) {
            continue;
        }
        const WheelHandler handler = obj->wheelHandler();
        if (handler && handler(pos, dy)) {
            return true;
        }
    }
    return false;
}

void Stage::setBlocked(bool blocked) {
    if (blocked && !blocked_) {
        // Set before the Cancelled handlers run, so a touch they begin is already blocked.
        blocked_ = true;
        // Collect first: a Cancelled handler may start or end touches.
        std::vector<std::pair<DisplayObjectRef, TouchEvent>> cancels;
        for (auto& [id, st] : touches_) {
            if (!st.dead) {
                if (const DisplayObjectRef focus = st.focus.lock(); alive(focus)) {
                    cancels.emplace_back(focus, TouchEvent{TouchPhase::Cancelled, st.last, st.start, id});
                }
            }
            // Unblocking does not revive these touches: a finger held down throughout must lift
            // and touch again to reach an object.
            st.dead = true;
            st.focus.reset();
            st.tapCandidates.clear();
        }
        for (const auto& [obj, cancel] : cancels) {
            if (const TouchHandler handler = obj->touchHandler()) {
                handler(cancel);
            }
        }
        return;
    }
    blocked_ = blocked;
}

// Hands the touch to obj, creating an entry if the id has none. A null obj leaves the touch
// unclaimed, so later events go to whatever is under the finger.
void Stage::setFocus(int touchId, const DisplayObjectRef& obj) {
    TouchState& st = touches_[touchId];
    const DisplayObjectRef old = st.focus.lock();
    if (old == obj) {
        return;
    }
    ++focusChanges_;
    st.focus = obj;
    st.claimed = obj != nullptr;
    st.tapCandidates.clear(); // a touch handed over is a drag, not a tap
    // The old receiver is told once the new one is in place. An object that hands a touch on from
    // its own Began handler gets no Cancelled, because touchBegan() has not yet made it the focus.
    if (alive(old) && old->touchHandler()) {
        const TouchEvent cancel{TouchPhase::Cancelled, st.last, st.start, touchId};
        const TouchHandler handler = old->touchHandler();
        handler(cancel);
    }
}

// Unlike setFocus() with null, this sends no Cancelled and keeps the tap candidates, so the touch
// may still end as a tap.
void Stage::clearFocus(int touchId) {
    auto it = touches_.find(touchId);
    if (it != touches_.end()) {
        ++focusChanges_;
        it->second.focus.reset();
        it->second.claimed = false;
    }
}

DisplayObjectRef Stage::focus(int touchId) const {
    auto it = touches_.find(touchId);
    if (it == touches_.end()) {
        return nullptr;
    }
    DisplayObjectRef obj = it->second.focus.lock();
    return alive(obj) ? obj : nullptr;
}

std::shared_ptr<TextInputTarget> Stage::keyboardFocus() const {
    std::shared_ptr<TextInputTarget> target = keyboard_.lock();
    // A target need not be a display object; the removal check applies only to those that are.
    // keyboard_ is left as it is, so a later focus change still calls onFocusLost() on a removed
    // target that is alive in memory.
    if (const auto* obj = dynamic_cast<const DisplayObject*>(target.get());
        obj != nullptr && obj->removed()) {
        return nullptr;
    }
    return target;
}

// Answers without calling touch or tap handlers. Only the topmost object that has one decides,
// even if a text input lies beneath it.
TouchKeyboard Stage::keyboardForTouchAt(Vec2 pos) const {
    if (blocked_ || !onCanvas(pos)) {
        return TouchKeyboard::None;
    }
    const std::vector<DisplayObjectRef> hits =
        objectsAt(pos, [](const DisplayObject& o) { return o.touchHandler() || o.tapHandler(); });
    if (hits.empty()) {
        return TouchKeyboard::None;
    }
    if (const auto input = std::dynamic_pointer_cast<TextInputTarget>(hits.front())) {
        return input->secureEntry() ? TouchKeyboard::Secure : TouchKeyboard::Text;
    }
    return hits.front()->keyboardOnTouch();
}

void Stage::setKeyboardFocus(std::weak_ptr<TextInputTarget> target) {
    const std::shared_ptr<TextInputTarget> old = keyboard_.lock();
    if (old == target.lock()) {
        return;
    }
    // Replaced before the old target is told, so keyboardFocus() called from onFocusLost() gives
    // the new target, and a focus set there is not overwritten.
    keyboard_ = std::move(target);
    if (old) {
        old->onFocusLost();
    }
}

void Stage::clearKeyboardFocus() {
    const std::shared_ptr<TextInputTarget> old = keyboard_.lock();
    // Reset first, so a nested call from onFocusLost() finds no target and does not notify it
    // again.
    keyboard_.reset();
    if (old) {
        old->onFocusLost();
    }
}

// Without a target the text is dropped. The block does not apply to text or editing.
void Stage::dispatchText(const std::string& utf8) {
    if (const auto target = keyboardFocus()) {
        target->onTextInput(utf8);
    }
}

void Stage::dispatchEditing(const std::string& utf8) {
    if (const auto target = keyboardFocus()) {
        target->onTextEditing(utf8);
    }
}

// Asks in three rounds: the keyboard target if takesKey() accepts, then the objects with key
// handlers, then the target again. If the target declines Escape, a handler may consume it; if
// none does, the target's onKey() gets it after all. While blocked, the middle round is skipped.
bool Stage::dispatchKey(KeyPress press) {
    const auto target = keyboardFocus();
    if (target && target->takesKey(press)) {
        target->onKey(press.key);
        return true;
    }
    if (!blocked_) {
        std::vector<DisplayObjectRef> handlers;
        collectKeyHandlers(root_, handlers);
        for (const DisplayObjectRef& obj : handlers) {
            if (!alive(obj)) {
                continue; // removed by a handler called before it
            }
            const KeyHandler handler = obj->keyHandler(); // a copy: the handler may replace itself
            if (handler && handler(press)) {
                return true;
            }
        }
    }
    // The target taken at the start is used even if a handler has since moved the focus; the
    // shared pointer keeps it alive until here.
    if (target) {
        target->onKey(press.key);
        return true;
    }
    return false;
}

// Starting from the canvas rectangle leaves out what lies wholly beyond it and trims what crosses
// the edge: an object spanning x = 600 to 700 is reported as 600 to 640.
std::vector<Stage::VisibleObject> Stage::visibleObjects() const {
    std::vector<VisibleObject> out;
    gatherVisible(root_, {0, 0, canvasWidth, canvasHeight}, out);
    return out;
}

} // namespace eng
