#pragma once
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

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
CheckBoxRef FROM_createCheckBox(float x, float y, eng::Group& parent);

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

// The red, bold line under a form where the screens write the service's answers; it starts empty and a text
// stays until a later one replaces it. Texts are wrapped to 600 units and centred. A fixed line is two lines
// high: a text of two lines of its own that would wrap to more is narrowed instead, and what still goes
// beyond is clipped. The booking screen's grows with its text.
class MessageLine : public eng::Group {
public:
    enum class Height { TwoLines, Grows };
    static std::shared_ptr<MessageLine> create(Height height);
    const std::string& text() const;
    void setText(std::string text);

protected:
    explicit MessageLine(Height height) : height_{height} {}

private:
    Height height_;
    eng::TextRef text_;
    float twoLinesHeight_{0};
    void build();
    static eng::TextStyle wrappedStyle();
};

using MessageLineRef = std::shared_ptr<MessageLine>;

// A message line centred on the canvas with its top at y in the screen.
MessageLineRef createMessageLine(eng::Group& screen, float top, MessageLine::Height height);

} // namespace app
