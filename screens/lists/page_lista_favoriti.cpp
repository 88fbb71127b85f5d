/*
 * Shows the estates marked as favourites, with a delete button on each row. create builds the
 * state and the shared list and sends the first request; listAnswered then either draws the rows
 * or shows the no-data text. Deleting a favourite sends a new request for the ids that remain, and
 * deleting the last one leaves the screen. The scope owns the state, the state owns the list, and
 * the callbacks hold the state weakly. The title strip and back button appear with the first
 * outcome, whichever it is.
 */
#include "screens/lists/page_lista_favoriti.h"

#include "app/app_context.h"
#include "app/favourites.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/device/console.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"
#include "engine/xml/xml_node.h"
#include "screens/lists/estate_list.h"
#include "screens/lists/estate_list_request.h"

namespace app::page_lista_favoriti {
namespace {

constexpr const char* screenType = "lista_favoriti";
constexpr eng::Rect titleStrip{20, 245, 600, 70};
constexpr float titlePadding = 24;
constexpr float titleLeftRoom = 110; // clear of the back button on the strip's left end
constexpr eng::Vec2 contactCentre{568, 888};
constexpr float contactSize = 104;
constexpr eng::Vec2 deleteCentre{lists::rowWidth - 26, 26};
constexpr eng::Vec2 deleteSize{45, 44};
constexpr eng::Vec2 deletePressedSize{40, 39};

// The screen's own state, kept by its scope.
struct FavouritesScreen {
    std::weak_ptr<eng::Group> screen;
    lists::EstateListRef list;
    std::weak_ptr<eng::DisplayObject> contactButton;
    bool titleStripDrawn{false};
};
using FavouritesRef = std::shared_ptr<FavouritesScreen>;
using WeakFavourites = std::weak_ptr<FavouritesScreen>;

// Declared ahead because a delete button, through removeFavourite, loads the list again.
void loadFavourites(const FavouritesRef& favourites);

// The title strip with the back button at its left end (once a visit).
void drawTitleStrip(FavouritesScreen& favourites) {
    const auto screen = favourites.screen.lock();
    if (!screen || favourites.titleStripDrawn) {
        return;
    }
    // Both createListControls and showNoData lead here, possibly one after the other in the same
    // visit. The flag keeps a second strip and back button from being added.
    favourites.titleStripDrawn = true;
    auto strip = eng::Image::create("img_bg_titolo.png", titleStrip.w, titleStrip.h);
    strip->setPosition(titleStrip.x, titleStrip.y);
    screen->insert(strip);

    auto title =
        eng::Text::create(ctx().label("mobilePgPreferitiTitle"), boldStyle("defaultFontSize30", labelColour));
    title->setAnchor(1, 0.5f);
    // The title's right end stands at 20 + 600 - 24 = 596. It may take 600 - 24 - 110 = 466 units
    // before it is squeezed, which keeps it off the back button.
    title->setPosition(titleStrip.x + titleStrip.w - titlePadding, titleStrip.y + titleStrip.h / 2);
    squeezeToWidth(*title, titleStrip.w - titlePadding - titleLeftRoom);
    screen->insert(title);

    getBackBtn(*screen, "init_search", eng::Effect::CrossFade);
}

// The service found none of the favourites, or could not be asked: say so in the list, and leave the way out.
void showNoData(FavouritesScreen& favourites) {
    favourites.list->showNoData(noDataText);
    drawTitleStrip(favourites);
}

// Sorts an answer into rows or no data. A network error, an empty answer, unreadable XML and an
// answer without estates all end in showNoData, which also hides the loading indicator.
void listAnswered(const WeakFavourites& weak, const eng::HttpResponse& response) {
    const auto favourites = weak.lock();
    if (!favourites) {
        return;
    }
    if (response.isError) {
        eng::console("Network error - download failed: " + response.text);
        showNoData(*favourites);
        return;
    }
    if (lists::isEmptyListAnswer(response.text)) {
        showNoData(*favourites);
        return;
    }
    // The charset depends on the language, which the request also sent as its lang field.
    const auto root = eng::readXml(response.text, eng::charsetForLang(ctx().clConfig.langId));
    // Checked before drawing, so drawList is called only with at least one estate and does not
    // build the counter for an empty answer.
    if (!root || lists::readEstateListAnswer(*root).estates.empty()) {
        showNoData(*favourites);
        return;
    }
    // The message lies in the same scrolling content as the rows and clearRows does not remove it,
    // so it has to go before they are drawn.
    favourites->list->removeMessage();
    favourites->list->drawList(*root);
}

// Runs on every drawn answer through afterLoadingHidden, so the earlier button is removed first
// and only one remains.
void drawContactButton(FavouritesScreen& favourites) {
    const auto screen = favourites.screen.lock();
    if (!screen) {
        return;
    }
    if (const auto previous = favourites.contactButton.lock()) {
        previous->removeSelf();
    }
    auto button = centredImageButton("img_btn_contatta.png", "img_btn_contatta_hov.png",
                                     {contactSize, contactSize}, contactCentre,
                                     [] { standardScreenChange("contactus", eng::Effect::SlideFromBottom); });
    screen->insert(button);
    favourites.contactButton = button;
}

// The id leaves the selection first, so both the check for an empty selection and the new request
// see the list without it. The reload replaces all rows, including the one whose button holds
// estateId, which is why nothing reads it afterwards.
void removeFavourite(const WeakFavourites& weak, const std::string& estateId) {
    const auto favourites = weak.lock();
    if (!favourites) {
        return;
    }
    selectedEstatesRemove(estateId);
    if (ctx().clConfig.selectedEstates.empty()) {
        const std::string& back = ctx().prevPageType;
        standardScreenChange(back.empty() ? "init_search" : back, eng::Effect::CrossFade);
        return;
    }
    loadFavourites(favourites);
}

void addDeleteButton(const WeakFavourites& weak, eng::Group& row, const std::string& estateId) {
    eng::ImageButton::Options options;
    options.normal = "img_btn_elimina.png";
    options.width = deleteSize.x;
    options.height = deleteSize.y;
    options.pressedWidth = deletePressedSize.x;
    options.pressedHeight = deletePressedSize.y;
    // The id is copied into the handler, because the entry it comes from goes when the list is
    // cleared.
    options.onRelease = [weak, estateId] { removeFavourite(weak, estateId); };
    row.insert(centredImageButton(std::move(options), deleteCentre));
}

// The state owns the list and the list owns these hooks, so a strong reference here would form a
// cycle and keep both alive after the scope lets go.
lists::EstateList::Hooks listHooks(const WeakFavourites& weak) {
    lists::EstateList::Hooks hooks;
    hooks.afterLoadingHidden = [weak] {
        if (const auto favourites = weak.lock()) {
            drawContactButton(*favourites);
        }
    };
    hooks.decorateRow = [weak](eng::Group& row, const lists::EstateEntry& entry) {
        addDeleteButton(weak, row, entry.id);
    };
    hooks.createListControls = [weak] {
        const auto favourites = weak.lock();
        const auto screen = favourites ? favourites->screen.lock() : nullptr;
        if (!screen) {
            return;
        }
        // Drawn only after the first answer with rows, when the list already knows the total the
        // counter shows.
        favourites->list->createCounter(*screen);
        drawTitleStrip(*favourites);
    };
    hooks.tapAction = [](std::size_t, const lists::EstateEntry& entry, float) {
        // Set before the estate screen is entered, so that screen finds the tapped estate's id in
        // the configuration.
        ctx().clConfig.currEstateID = entry.id;
    };
    return hooks;
}

void loadFavourites(const FavouritesRef& favourites) {
    const WeakFavourites weak = favourites;
    // The ids are read anew on each call, joined like 12|40, so a favourite that was just removed
    // is no longer asked for.
    favourites->list->loadList(
        lists::estateListFields(ctx().clConfig, lists::favouritesQuery(selectedEstatesToString("|"))),
        [weak](const eng::HttpResponse& response) { listAnswered(weak, response); });
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    // When this screen is built again while it is already the current page, prevPageType keeps its
    // value. Otherwise removing the last favourite would lead back to this same screen.
    if (ctx().currPageType != screenType) {
        ctx().prevPageType = ctx().currPageType;
    }
    eng::GroupRef screen = newScreenWithHeader(screenType);

    // The scope holds the strong reference; the hooks and the answer callback keep weak ones and
    // do nothing once it is gone.
    auto favourites = scope.keep(std::make_shared<FavouritesScreen>());
    favourites->screen = screen;
    favourites->list =
        lists::EstateList::create(screen, lists::RowLayout{30, 330}, listHooks(favourites), scope);

    // Checked before any request, so the service is never asked with an empty id list from here.
    // The screen is still returned, since the caller needs a group while the change takes place.
    if (ctx().clConfig.selectedEstates.empty()) {
        // Nothing to list: back to the search form through the reloader, which fetches the labels afresh.
        ctx().currPageType = "init_search";
        standardScreenChange("reloader", eng::Effect::CrossFade, 500);
        return screen;
    }
    // The screen is returned right after this, with only its header and the loading indicator; the
    // rows follow when the answer arrives.
    loadFavourites(favourites);
    return screen;
}

} // namespace app::page_lista_favoriti
