#pragma once
#include "app/dates/cal_date.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/time/tween.h"

#include <functional>
#include <memory>
#include <string>

// The pieces the search form and the check-in date screen are built from: row captions, steppers, separators,
// and the long date text.
namespace app::search_ui {

// Rows share one grid: captions at the left margin, steppers and fields ending at the right margin.
inline constexpr float leftMargin{20};
inline constexpr float rightMargin{620};
inline constexpr float captionX{32};

// Shows a new value in a text of the screen, if the text is still there; with a maxWidth it is squeezed to
// fit again.
void setText(const std::weak_ptr<eng::Text>& weak, const std::string& value, float maxWidth = 0);

// "Label:" in bold dark blue, left-aligned, vertically centred on y.
eng::TextRef addCaption(eng::Group& screen, const std::string& labelId, float y, float maxWidth = 300);

// A thin separator across the form, its top at y.
void addSeparator(eng::Group& screen, float y);

struct StepperActions {
    std::function<void()> minus;
    std::function<void()> plus;
};
// Minus button, value field and plus button, right-aligned on the row centred on y; returns the value text.
eng::TextRef addStepper(eng::Group& screen, float y, const std::string& value, StepperActions actions);

// The date as the screens show it: "#d# #MM# #yy#" in the interface language (day/month/year as fallback).
std::string longDate(const CalDate& date);

// Starts a tween kept in gtStash under the name, after stopping the one that name held, so two animations
// never pull at the same property.
eng::TweenRef restartTween(const std::string& name, const eng::DisplayObjectRef& target,
                           eng::TweenSpec motion);

} // namespace app::search_ui
