#pragma once
#include "app/app_context.h"
#include "engine/display/group.h"
#include "engine/display/text.h"

#include <functional>
#include <memory>
#include <vector>

// The search form's zone drop-down: a panel of one bar per zone that unfolds under the zone field.
namespace app::search_ui {

struct ZoneMenu {
    std::weak_ptr<eng::Group> panel;
    std::weak_ptr<eng::DisplayObject> button; // the zone button, turned while the panel is open
    std::vector<std::weak_ptr<eng::Text>> titles;
    bool open{false};
};

// Builds the panel, folded and hidden, with its top left corner at topLeft: one item per zone in list order,
// 10 units apart. A released item calls onChoose with its 0-based position. The item at chosenIndex (0-based)
// is marked as the current choice.
eng::GroupRef buildZonePanel(ZoneMenu& menu, const std::vector<ZoneEntry>& zones, eng::Vec2 topLeft,
                             size_t chosenIndex, std::function<void(size_t)> onChoose);

// Total height of a panel holding `count` items.
float zonePanelHeight(size_t count);

void openZoneMenu(ZoneMenu& menu);
void closeZoneMenu(ZoneMenu& menu);
void toggleZoneMenu(ZoneMenu& menu);
// Marks the item at index (0-based) as the current choice.
void markChosenZone(ZoneMenu& menu, size_t index);

} // namespace app::search_ui
