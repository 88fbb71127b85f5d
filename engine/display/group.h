#pragma once
#include "engine/display/display_object.h"

#include <vector>

namespace eng {

// A display group: children drawn in order (later ones above earlier ones).
class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create();
    ~Group() override;

    // Inserts (or moves) the child at the top, or at `index` (0 = bottom). A child of another group moves
    // here.
    void insert(DisplayObjectRef child);
    void insert(size_t index, DisplayObjectRef child);
    // Removes the child (marks its subtree removed). No effect when it is not a child.
    void remove(DisplayObject* child);
    void removeAll();
    size_t numChildren() const { return children_.size(); }
    const std::vector<DisplayObjectRef>& children() const { return children_; }
    void moveToFront(DisplayObject* child);
    void moveToBack(DisplayObject* child);

    // Convenience: creates an object, inserts it at the top and returns it.
    template <class T, class... Args> std::shared_ptr<T> add(Args&&... args) {
        auto obj = T::create(std::forward<Args>(args)...);
        insert(obj);
        return obj;
    }

    // size(): the extent of the children measured from the local origin (right-most and bottom-most edge).
    Vec2 size() const override;
    Rect localBounds() const override; // the union of the children's areas in local units
    // The mask when there is one; otherwise the shown children's drawn areas, or everywhere for a big group
    // (too many children to measure every frame).
    Rect drawnBounds() const override;
    bool hitTest(Vec2 canvasPoint) const override;
    std::string kind() const override { return "group"; }
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

protected:
    Group() = default;

private:
    friend class DisplayObject;
    std::vector<DisplayObjectRef> children_;
    bool detach(DisplayObject* child); // takes the child out of children_ without marking it removed
};

using GroupRef = std::shared_ptr<Group>;

} // namespace eng
