/*
 * Keeps the favourite estate ids in clConfig and brings the header into line with them. Adding
 * checks for a duplicate first, then refreshes the badge and arms the button; removing refreshes
 * only the badge. The numeric overloads turn the id into decimal text and call the text versions,
 * so 42 and "42" name the same favourite while "042" is another.
 */
#include "app/favourites.h"

#include "app/app_context.h"
#include "app/navigation.h"

#include <algorithm>

namespace app {
namespace {

constexpr const char* favouritesScreen = "lista_favoriti";

void showBadgeCount() {
    // The badge is held weakly: with none on display the list change still stands and only the
    // drawing is skipped.
    const auto badge = ctx().header.favouritesBadge.lock();
    if (!badge) {
        return;
    }
    const size_t count = ctx().clConfig.selectedEstates.size();
    badge->setText(std::to_string(count));
    badge->isVisible = count > 0;
}

// Makes the header's favourites button open the favourites screen (not on that screen: there it stays inert).
void armFavouritesButton() {
    const auto button = ctx().header.favouritesButton.lock();
    if (!button || ctx().currPageType == favouritesScreen) {
        return;
    }
    button->setInert(false);
    button->setOnRelease([] { selectedEstatesOpen(); });
}

} // namespace

bool selectedEstatesContains(const std::string& id) {
    const auto& list = ctx().clConfig.selectedEstates;
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool selectedEstatesContains(long long id) {
    return selectedEstatesContains(std::to_string(id));
}

bool selectedEstatesAddNew(const std::string& id) {
    if (selectedEstatesContains(id)) {
        return false;
    }
    ctx().clConfig.selectedEstates.push_back(id);
    showBadgeCount();
    armFavouritesButton();
    return true;
}

bool selectedEstatesAddNew(long long id) {
    return selectedEstatesAddNew(std::to_string(id));
}

void selectedEstatesRemove(const std::string& id) {
    // Rebuilding the list keeps the remaining ids in order; an id that is absent leaves it as it
    // was.
    std::vector<std::string> kept;
    for (const std::string& entry : ctx().clConfig.selectedEstates) {
        if (entry != id) {
            kept.push_back(entry);
        }
    }
    ctx().clConfig.selectedEstates = std::move(kept);
    showBadgeCount();
}

void selectedEstatesRemove(long long id) {
    selectedEstatesRemove(std::to_string(id));
}

std::string selectedEstatesToString(std::string_view separator) {
    std::string joined;
    for (const std::string& entry : ctx().clConfig.selectedEstates) {
        // Addresses are compared, not texts, to recognise the first entry, which gets no separator
        // before it: ids 12 and 7 give "12|7".
        if (&entry != &ctx().clConfig.selectedEstates.front()) {
            joined += separator;
        }
        joined += entry;
    }
    return joined;
}

bool selectedEstatesOpen(const eng::TouchEvent& event) {
    if (event.phase == eng::TouchPhase::Ended) {
        selectedEstatesOpen();
    }
    // Earlier phases are claimed too, though only Ended opens the screen.
    return true;
}

void selectedEstatesOpen() {
    gotoScreenNow(favouritesScreen, eng::Effect::CrossFade);
}

} // namespace app
