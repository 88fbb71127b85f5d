/*
 * Builds and shows modal message boxes on the current engine's stage. showAlert() creates a box,
 * puts it in the overlay layer and on the stage's list of shown alerts, then points the automation
 * hook at the last entry. A released button and an automation press both end in
 * AlertBox::finish(), which takes the box off the stage, points the hook at the alert beneath and
 * then runs the completion. The list holds weak pointers, so it is pruned of dead or removed boxes
 * before it is read.
 */
#include "engine/widgets/alert.h"

#include "engine/device/console.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/widgets/press_tracker.h"
#include "engine/widgets/touch_forwarding.h"
#include "engine/widgets/widget_palette.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {

constexpr float kCanvasW = 640;
constexpr float kCanvasH = 960;
constexpr float kPanelW = 520;
constexpr float kPanelRadius = 22;
// Narrower than the panel by 60, which leaves a 30-unit margin on each side of the text.
constexpr float kTextWidth = 460;
constexpr float kTopPad = 38;
constexpr float kTitleGap = 14;
constexpr float kMessageGap = 34;
constexpr float kButtonH = 88;
constexpr float kDimReach = 2000; // past the canvas edge, so the letterbox bands are dimmed too
constexpr Color kDim{20, 20, 40, 115};
constexpr Color kPanel{255, 255, 255, 255};
constexpr Color kTitle = widgetInk;
constexpr Color kMessage{88, 88, 100, 255};
constexpr Color kRule{222, 216, 208, 255};
constexpr Color kCaption = widgetAccent;
constexpr Color kPressedTint{244, 236, 228, 255};

// One button of the panel: a caption on a strip that tints while pressed.
class AlertButton : public Group {
public:
    // Touches are connected here rather than in the constructor because forwardTouches() is given
    // the finished shared pointer.
    static std::shared_ptr<AlertButton> create(const std::string& caption, float w,
                                               std::function<void()> onRelease) {
        auto button = makeShared<AlertButton>(w, std::move(onRelease));
        button->build(caption);
        forwardTouches(*button, button, &AlertButton::handleTouch);
        return button;
    }
    const std::string& caption() const { return caption_->text(); }
    Vec2 size() const override { return {w_, kButtonH}; }
    bool hitTest(Vec2 p) const override { return DisplayObject::hitTest(p); }

protected:
    AlertButton(float w, std::function<void()> onRelease) : w_{w}, onRelease_{std::move(onRelease)} {}

private:
    float w_;
    std::function<void()> onRelease_;
    RectShapeRef tint_;
    TextRef caption_;
    PressTracker tracker_;

    void build(const std::string& caption) {
        tint_ = RectShape::create(w_, kButtonH);
        tint_->fill = kPressedTint;
        tint_->isVisible = false;
        insert(tint_);
        TextStyle style;
        style.fontSize = 30;
        style.weight = FontWeight::Bold;
        style.color = kCaption;
        caption_ = Text::create(caption, style);
        caption_->setAnchor(0.5f, 0.5f);
        caption_->setPosition(w_ / 2, kButtonH / 2);
        // Leaves 12 units free on each side. A longer caption is squeezed horizontally and keeps
        // its height: with w_ 260 the room is 236, so a caption measuring 295 gets an xScale of
        // 0.8.
        const float room = w_ - 24;
        if (caption_->measuredWidth() > room) {
            caption_->xScale = room / caption_->measuredWidth();
        }
        insert(caption_);
    }

    bool handleTouch(const TouchEvent& e) {
        const auto step = tracker_.track(e, hitTest(e.pos));
        // No step means nothing changes for this event, but the touch is still claimed.
        if (!step) {
            return true;
        }
        tint_->isVisible = step->showPressed;
        if (step->outcome == PressTracker::Outcome::Released) {
            // The callback leads to finish(), which takes the whole alert off the stage; the local
            // copy keeps the running function alive even if this button is destroyed meanwhile.
            auto fn = onRelease_;
            fn();
        }
        return true;
    }
};

class AlertBox : public Group {
public:
    static std::shared_ptr<AlertBox> create(const std::string& title, const std::string& message,
                                            std::vector<std::string> buttons,
                                            std::function<void(size_t)> onDone) {
        auto box = makeShared<AlertBox>(std::move(onDone));
        // At least one caption is guaranteed from here on, which build() needs because it divides
        // the panel width by their number.
        if (buttons.empty()) {
            buttons.push_back("OK");
        }
        box->build(title, message, buttons);
        return box;
    }

    // Presses the button with exactly this caption; false when there is none (or the alert is answered).
    bool press(const std::string& caption) {
        // Captions may repeat; the first match in button order is the one pressed.
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i]->caption() == caption) {
                finish(i);
                return true;
            }
        }
        return false;
    }

    void finish(size_t index);

protected:
    explicit AlertBox(std::function<void(size_t)> onDone) : onDone_{std::move(onDone)} {}

private:
    std::function<void(size_t)> onDone_;
    std::vector<std::shared_ptr<AlertButton>> buttons_;
    // Set by the first finish(); later calls return early, so the completion cannot run twice.
    bool answered_{false};

    void build(const std::string& title, const std::string& message,
               const std::vector<std::string>& captions);
};

void pruneAlerts(std::vector<std::weak_ptr<Group>>& alerts) {
    // Erasing keeps the order of the rest, so the back of the list stays the alert shown last.
    std::erase_if(alerts, [](const std::weak_ptr<Group>& w) {
        auto a = w.lock();
        return !a || a->removed();
    });
}

// The automation hook always points at the topmost alert of the current engine's stage.
void registerTopmost() {
    if (!Engine::exists()) {
        return;
    }
    Engine& engine = Engine::current();
    auto& alerts = engine.stage().shownAlerts();
    pruneAlerts(alerts);
    if (alerts.empty()) {
        engine.setActiveAlert({});
        return;
    }
    auto top = std::dynamic_pointer_cast<AlertBox>(alerts.back().lock());
    std::weak_ptr<AlertBox> weakTop = top;
    // The hook holds the box weakly, so it does not prolong the alert's life, and it answers false
    // once the box is gone or removed.
    engine.setActiveAlert([weakTop](const std::string& caption) {
        auto box = weakTop.lock();
        return box && !box->removed() && box->press(caption);
    });
}

TextRef makeText(const std::string& s, float size, FontWeight weight, Color color) {
    TextStyle style;
    style.fontSize = size;
    style.weight = weight;
    style.color = color;
    style.align = TextAlign::Center;
    style.wrapWidth = kTextWidth;
    return Text::create(s, style);
}

void AlertBox::build(const std::string& title, const std::string& message,
                     const std::vector<std::string>& captions) {
    // Measures 4640 by 4960 and starts at (-2000, -2000), so it reaches 2000 units past each
    // canvas edge.
    auto dim = RectShape::create(kCanvasW + 2 * kDimReach, kCanvasH + 2 * kDimReach);
    dim->setPosition(-kDimReach, -kDimReach);
    dim->fill = kDim;
    // Modal: every touch anywhere ends here.
    dim->setTouchHandler([](const TouchEvent&) { return true; });
    dim->setTapHandler([](Vec2) { return true; });
    dim->setWheelHandler([](Vec2, float) { return true; });
    // Keys too: Escape must not take the screen under the alert back.
    dim->setKeyHandler([](const KeyPress&) { return true; });
    insert(dim);

    auto panel = Group::create();
    insert(panel);
    const float textX = (kPanelW - kTextWidth) / 2;
    // Running height of the content. With a title 38 high and a message 60 high, y becomes 38 + 38
    // + 14 + 60 + 34 = 184, where the buttons start; one row of buttons then makes the panel 272
    // high.
    float y = kTopPad;
    // Texts are held back until the panel height is known, so that the white face can be inserted
    // before them and lie underneath.
    std::vector<DisplayObjectRef> parts;
    if (!title.empty()) {
        auto t = makeText(title, 32, FontWeight::Bold, kTitle);
        t->setPosition(textX, y);
        y += t->measuredHeight() + kTitleGap;
        parts.push_back(t);
    }
    if (!message.empty()) {
        auto m = makeText(message, 26, FontWeight::Regular, kMessage);
        m->setPosition(textX, y);
        y += m->measuredHeight();
        parts.push_back(m);
    }
    y += kMessageGap;

    // One or two buttons share a single row, two of them 260 wide each; three or more are stacked
    // at full width, so three add 264 to the height.
    const bool sideBySide = captions.size() <= 2;
    const float buttonW = sideBySide ? kPanelW / static_cast<float>(captions.size()) : kPanelW;
    const float rows = sideBySide ? 1.0f : static_cast<float>(captions.size());
    const float panelH = y + rows * kButtonH;

    auto face = RectShape::create(kPanelW, panelH, kPanelRadius);
    face->fill = kPanel;
    panel->insert(face);
    for (const auto& p : parts) {
        panel->insert(p);
    }

    // The box owns its buttons, so a strong pointer in their callbacks would form a cycle and keep
    // the box alive. shared_from_this() also needs the box to be owned already, which is why
    // build() runs after construction.
    std::weak_ptr<AlertBox> weak = std::static_pointer_cast<AlertBox>(shared_from_this());
    for (size_t i = 0; i < captions.size(); ++i) {
        auto button = AlertButton::create(captions[i], buttonW, [weak, i] {
            if (auto self = weak.lock()) {
                self->finish(i);
            }
        });
        const float bx = sideBySide ? buttonW * static_cast<float>(i) : 0;
        const float by = sideBySide ? y : y + kButtonH * static_cast<float>(i);
        button->setPosition(bx, by);
        panel->insert(button);
        buttons_.push_back(button);

        auto rule = Line::create(kPanelW, 0, kRule, 1.5f);
        rule->setPosition(0, by);
        panel->insert(rule);
        // The divider stands at the left edge of the second button, so a single button gets none.
        if (sideBySide && i > 0) {
            auto divider = Line::create(0, kButtonH, kRule, 1.5f);
            divider->setPosition(bx, y);
            panel->insert(divider);
        }
    }
    // Centred, with x at 60. The top never goes above 20, a limit that takes over once the panel
    // is higher than 920; a taller one grows downwards.
    panel->setPosition((kCanvasW - kPanelW) / 2, std::max(20.0f, (kCanvasH - panelH) / 2));
}

void AlertBox::finish(size_t index) {
    if (answered_) {
        return;
    }
    answered_ = true;
    auto keep = shared_from_this(); // the completion runs after the alert has left the stage
    removeSelf();
    registerTopmost();
    // Runs last, when the box is off the stage and the hook already updated, so a completion that
    // shows another alert leaves that new one registered. An empty completion is skipped.
    if (auto onDone = std::move(onDone_)) {
        onDone(index);
    }
}

} // namespace

// With no engine the text goes to the console and onDone is never called, so callers cannot count
// on an answer.
void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(size_t buttonIndex)> onDone) {
    if (!Engine::exists()) {
        console("alert not shown, no display: " + title);
        return;
    }
    Engine& engine = Engine::current();
    engine.stage().clearKeyboardFocus();
    auto box = AlertBox::create(title, message, buttons, std::move(onDone));
    engine.stage().overlayLayer()->insert(box);
    // Must come before registerTopmost(), which takes the back of this list as the active alert.
    engine.stage().shownAlerts().push_back(box);
    registerTopmost();
}

bool alertVisible() {
    if (!Engine::exists()) {
        return false;
    }
    auto& alerts = Engine::current().stage().shownAlerts();
    // Boxes that left the stage without being answered are dropped first, so they do not count as
    // visible.
    pruneAlerts(alerts);
    return !alerts.empty();
}

} // namespace eng
