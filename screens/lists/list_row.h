#pragma once
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/input/touch.h"
#include "engine/time/tween.h"
#include "engine/widgets/image_button.h"
#include "screens/lists/estate_entry.h"

#include <functional>
#include <string>

namespace app::lists {

// Where rows stand: centred on the canvas, the first one just inside the list's visible window (y 336-960).
inline constexpr float rowLeft = 20;
inline constexpr float rowWidth = 600;
inline constexpr float listTop = 346;
// The gap between two rows.
inline constexpr float rowGap = 20;

// What the two list screens draw differently in a row.
struct RowLayout {
    float titleHeight{32};
    float zoneWidth{332};
};

struct RowHandlers {
    std::function<void(const eng::TouchEvent&)> onEvent; // every phase on the row background
    std::function<void()> onRelease;                     // a touch that began on the row ended on it
};

struct DrawnRow {
    eng::GroupRef group;
    eng::ImageButtonRef background;
    eng::ImageRef placeholder;
    eng::TweenRef spinner;
    eng::Rect thumbnailArea; // in the row's units
    float height{0};
};

// The turning placeholder: one full turn every 0.7 s, linearly, without end.
inline constexpr double placeholderTurnMs = 700;

// Draws one estate row with its origin at the row's top-left corner (the caller places it). The spinner is
// kept in gtStash under spinnerName.
DrawnRow drawRow(const EstateEntry& entry, const RowLayout& layout, RowHandlers handlers,
                 const std::string& spinnerName);

} // namespace app::lists
