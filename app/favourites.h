#pragma once
#include "engine/input/touch.h"

#include <string>
#include <string_view>

namespace app {

// The favourites: clConfig.selectedEstates, estate ids compared as text, in the order added, no duplicates.

// Appends the id and updates the header's badge and button; false (nothing changed) when it was already
// there.
bool selectedEstatesAddNew(const std::string& id);
bool selectedEstatesAddNew(long long id);
// Drops the id (if present) and updates the badge; the header's button is left as it is.
void selectedEstatesRemove(const std::string& id);
void selectedEstatesRemove(long long id);
bool selectedEstatesContains(const std::string& id);
bool selectedEstatesContains(long long id);
// The ids joined by the separator ("|" by default); "" for no favourites.
std::string selectedEstatesToString(std::string_view separator = "|");
// The header's favourites button: when the touch ends, the favourites screen at once with a cross-fade.
// Returns whether the touch was claimed.
bool selectedEstatesOpen(const eng::TouchEvent& event);
void selectedEstatesOpen();

} // namespace app
