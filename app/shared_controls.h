#pragma once
#include "app/shared/cal_date.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/input/touch.h"
#include "engine/scene/scene_manager.h"

#include <functional>
#include <string>

namespace app {

// The agency's colours, shared by the header, the shared controls and the screens that want them. Texts need
// a contrast of at least 4.5:1 on every background they sit on (cream #F6F1E8 down to #F4EEE4, the price
// box's #F5E3D8, white): the accent for text is the artwork's terracotta #C4532F a shade darker (4.7:1 on the
// price box), the grey 5.0:1 on cream.
inline constexpr eng::Color accentColour{172, 68, 36, 255};
inline constexpr eng::Color labelColour{51, 51, 102, 255};
inline constexpr eng::Color secondaryColour{102, 102, 114, 255};
inline constexpr eng::Color whiteColour{255, 255, 255, 255};

// Where the date strip lies: just under the header bar.
inline constexpr float dateStripTop{166};
inline constexpr float dateStripHeight{62};

// "5/3/2013": day, month and year without leading zeros.
std::string slashDate(const CalDate& date);

// The date strip's text: "From 5/3/2013 to 8/3/2013 for 2 pax" (labels mobileDateFrom, mobileDateTo,
// mobileFor; an absent label is "").
std::string getDatesPaxTxt();

// Draws the date strip (img_datebg.png with getDatesPaxTxt on it) into the screen being built.
void getLastSearchDates();

// Draws the circular back button, 85 x 85 centred at (x, y), into the screen being built; releasing it starts
// the standard screen change to "page_" + target with the effect.
void getBackBtn(const std::string& target = "apt_dett", eng::Effect effect = eng::Effect::SlideFromLeft,
                float x = 60, float y = 280);

// The grey text button: a new group with img_btn_griggio.png (pressed: img_btn_griggio_hov.png) at width x
// height from its origin, the text centred on it in bold dark blue; the handler, when given, gets every touch
// phase.
eng::GroupRef getBtn_btnGriggio(const std::string& text, float width, float height,
                                eng::TouchHandler handler = {});

// The sort icon for clConfig's orderBy and orderHow; img_ico_ordina_default.png when no key (or no direction)
// is set.
std::string orderByGetImg();

// A touch handler that claims nothing and does nothing.
bool returnFalseEvent(const eng::TouchEvent& event);

} // namespace app
