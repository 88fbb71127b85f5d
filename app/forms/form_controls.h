#pragma once
#include "app/loading.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/scroll_view.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

// ---- Check box ----

inline constexpr float checkBoxSize{46};

// A two-state check box: each tap toggles `state` between "no" and "ok" and shows "img_check_" + state +
// ".png". It calls nothing back; the screen reads the state when it sends its form.
class CheckBox : public eng::Group {
public:
    static std::shared_ptr<CheckBox> create();
    const std::string& state() const { return state_; }
    bool ticked() const { return state_ == "ok"; }
    void toggle();

protected:
    CheckBox() = default;

private:
    std::string state_{"no"};
    eng::ImageRef image_;
    void showState();
    bool handleTouch(const eng::TouchEvent& event);
};

using CheckBoxRef = std::shared_ptr<CheckBox>;

// A check box, not ticked, with its top-left corner at (x, y) in the parent.
CheckBoxRef addCheckBox(float x, float y, eng::Group& parent);

// ---- Submit button and its loading state ----

inline constexpr float submitButtonWidth{600};
inline constexpr float submitButtonHeight{110};

// The form's submit area at the foot of the screen: either the large button with its white caption, whose
// action runs when a touch on it ends, or (while a request runs) the small loading indicator in its place.
class SubmitArea {
public:
    SubmitArea(eng::Group& screen, std::string caption, std::function<void()> action);
    void showButton();
    void showLoading();
    // On success: the area goes for good.
    void remove();
    bool buttonShown() const;

private:
    std::weak_ptr<eng::Group> group_;
    std::string caption_;
    std::function<void()> action_;
};

// ---- Message line ----

inline constexpr float messageLineWidth{600};
// The top of the submit button's place: a message above it ends this far higher.
inline constexpr float submitAreaTop{formSubmitButtonCentre.y - submitButtonHeight / 2};
inline constexpr float messageButtonGap{10};
// The smallest size a message is set at before it scrolls instead (the form labels' size).
inline constexpr float messageMinFontSize{22};

// The red, bold message under a form where the screens write the service's answers; it starts empty and a
// text stays until a later one replaces it. It owns an area of the screen, 600 units wide and as high as
// the screen gives it (down to the button): a text is wrapped to the width and centred; one that needs more
// lines than the area holds is set smaller, step by step down to messageMinFontSize, and one that still
// does not fit scrolls inside the area (a drag or the wheel reads the rest). No part of a text is ever cut
// off or drawn under the button.
class MessageLine : public eng::Group {
public:
    static std::shared_ptr<MessageLine> create(float areaHeight);
    const std::string& text() const;
    void setText(std::string text);
    // The area now reaches down to `bottom` (in the parent's units), e.g. once the button under it has gone;
    // the text is laid out again.
    void setAreaBottom(float bottom);
    // The text object as laid out (its size and place, before the area clips it).
    const eng::Text& shownText() const { return *text_; }
    // The area on the canvas.
    eng::Rect areaBounds() const;
    float areaHeight() const { return areaHeight_; }

protected:
    explicit MessageLine(float areaHeight) : areaHeight_{areaHeight} {}

private:
    float areaHeight_;
    std::shared_ptr<eng::ScrollView> view_;
    eng::TextRef text_;
    void build();
    // The text in a fresh scroll view `height` high, at its top.
    void placeInView(float height);
    static eng::TextStyle wrappedStyle(float fontSize);
};

using MessageLineRef = std::shared_ptr<MessageLine>;

// A message line centred on the canvas with its top at `top` in the screen, its area reaching down to
// `bottom`.
MessageLineRef createMessageLine(eng::Group& screen, float top, float bottom);

} // namespace app
