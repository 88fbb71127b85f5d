#pragma once
#include "app/colours.h"
#include "app/dates/cal_date.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/input/touch.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/image_button.h"

#include <functional>
#include <string>

// The small parts many screens draw: the date strip, the back button, the grey text button and the sort icon.
namespace app {

// Where the date strip lies: just under the header bar.
inline constexpr float dateStripTop{166};
inline constexpr float dateStripHeight{62};

// An image button of size (the pressed image, "" = the normal one, of the same size) centred at `centre` in
// its parent; releasing it runs onRelease.
eng::ImageButtonRef centredImageButton(const std::string& normal, const std::string& pressed, eng::Vec2 size,
                                       eng::Vec2 centre, std::function<void()> onRelease = {});
// The same from the button's whole options (a pressed size of its own, a handler of every phase).
eng::ImageButtonRef centredImageButton(eng::ImageButton::Options options, eng::Vec2 centre);

// How most screens begin: `type` in force as currPageType, and a new screen group with the
// header (getMainMenu) and the date strip (getLastSearchDates) on it.
eng::GroupRef newScreenWithHeader(const std::string& type);

// "5/3/2013": day, month and year without leading zeros.
std::string slashDate(const CalDate& date);

// The date strip's text: "From 5/3/2013 to 8/3/2013 for 2 pax" (labels mobileDateFrom, mobileDateTo,
// mobileFor; an absent label is "").
std::string getDatesPaxTxt();

// Draws the date strip (img_datebg.png with getDatesPaxTxt on it) into the screen.
void getLastSearchDates(eng::Group& screen);

// Draws the circular back button, 85 x 85 centred at (x, y), into the screen; releasing it (or Escape on the
// screen) starts the standard screen change to "page_" + target with the effect.
void getBackBtn(eng::Group& screen, const std::string& target = "apt_dett",
                eng::Effect effect = eng::Effect::SlideFromLeft, float x = 60, float y = 280);

// The grey text button: a new group with img_btn_griggio.png (pressed: img_btn_griggio_hov.png) at width x
// height from its origin, the text centred on it in bold dark blue; the handler, when given, gets every touch
// phase.
eng::GroupRef greyButton(const std::string& text, float width, float height, eng::TouchHandler handler = {});

// The sort icon for clConfig's orderBy and orderHow; img_ico_ordina_default.png when no key (or no direction)
// is set.
std::string orderByGetImg();

// A touch handler that claims nothing and does nothing.
bool returnFalseEvent(const eng::TouchEvent& event);

} // namespace app
