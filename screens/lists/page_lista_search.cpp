/*
 * Builds the results screen and runs its request: create makes the screen and the list,
 * loadResults sends the query, and listAnswered either draws the rows or shows the no-data text. A
 * chosen sort is first written to clConfig and then goes through the same loadResults, which takes
 * its order from there. The scope keeps the one ResultsScreen, and callbacks that need it hold it
 * weakly and do nothing once it is gone. A tapped row leaves the list position in clConfig, and
 * the next successful load uses it once to scroll back.
 */
#include "screens/lists/page_lista_search.h"

#include "app/app_context.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/device/console.h"
#include "engine/xml/xml_node.h"
#include "screens/lists/estate_list.h"
#include "screens/lists/estate_list_request.h"
#include "screens/lists/sort_control.h"

namespace app::page_lista_search {
namespace {

constexpr const char* screenType = "lista_search";
constexpr float loadingMessageY = 620;
constexpr float loadingMessageWidth = 620;

// The screen's own state, kept by its scope.
struct ResultsScreen {
    std::weak_ptr<eng::Group> screen;
    lists::EstateListRef list;
    std::shared_ptr<lists::SortControl> sort;
};
using ResultsRef = std::shared_ptr<ResultsScreen>;
using WeakResults = std::weak_ptr<ResultsScreen>;

void loadResults(const ResultsRef& results);

void listEmpty(ResultsScreen& results) {
    results.list->showNoData(noDataText);
}

// Brings the list back where it was when a row was opened; the rest counts as the list coming to rest, so the
// counter and the thumbnails follow the restored position.
void restorePosition(ResultsScreen& results) {
    float& position = ctx().clConfig.lastListPosition;
    // Zero stands both for nothing stored and for the top of the list; neither needs a scroll.
    if (position == 0) {
        return;
    }
    results.list->scrollTo(position);
    // position refers into clConfig, so this clears the stored value: it serves one load, and a
    // later change of sort is not scrolled by it.
    position = 0;
    results.list->listScrolled(results.list->contentY());
}

// The screen may be left while the request runs; the weak reference is then empty and the answer
// is dropped.
void listAnswered(const WeakResults& weak, const eng::HttpResponse& response) {
    const auto results = weak.lock();
    if (!results) {
        return;
    }
    if (response.isError) {
        eng::console("Network error - download failed ");
        eng::console("RESPONSE: " + response.text);
        listEmpty(*results);
        return;
    }
    if (lists::isEmptyListAnswer(response.text)) {
        listEmpty(*results);
        return;
    }
    const auto root = eng::readXml(response.text, eng::charsetForLang(ctx().clConfig.langId));
    // Text that is no list, or a list of nothing, is no data either.
    if (!root || lists::readEstateListAnswer(*root).estates.empty()) {
        listEmpty(*results);
        return;
    }
    // The rows go in first, because the stored position belongs to a list that is already filled.
    results->list->drawList(*root);
    restorePosition(*results);
}

void chooseSort(const WeakResults& weak, const std::string& orderBy, const std::string& orderHow) {
    const auto results = weak.lock();
    if (!results) {
        return;
    }
    // Both values must be in clConfig before the calls below: showCurrentIcon marks the choice
    // from them and loadResults builds its fields from them.
    ctx().clConfig.orderBy = orderBy;
    ctx().clConfig.orderHow = orderHow;
    // There is no sort control until createListControls has run.
    if (results->sort) {
        results->sort->showCurrentIcon();
    }
    loadResults(results);
}

void createListControls(const WeakResults& weak) {
    const auto results = weak.lock();
    // A missing state gives a null screen too, so the single test below covers both.
    const auto screen = results ? results->screen.lock() : nullptr;
    if (!screen) {
        return;
    }
    results->list->createCounter(*screen);
    getBackBtn(*screen, "init_search", eng::Effect::CrossFade);
    // results owns the control and the control owns this callback, so a strong capture would form
    // a cycle that is never freed.
    results->sort =
        lists::SortControl::create(*screen, [weak](const std::string& orderBy, const std::string& orderHow) {
            chooseSort(weak, orderBy, orderHow);
        });
}

lists::EstateList::Hooks listHooks(const WeakResults& weak) {
    lists::EstateList::Hooks hooks;
    hooks.afterLoadingHidden = [weak] {
        if (const auto results = weak.lock()) {
            results->list->removeMessage();
        }
    };
    hooks.beforeRows = [](const lists::EstateListAnswer& answer) {
        std::vector<std::string>& ids = ctx().clConfig.lastEstateListIds;
        // Emptied first, so the ids are those of the latest answer alone, in its order.
        ids.clear();
        for (const lists::EstateEntry& entry : answer.estates) {
            ids.push_back(entry.id);
        }
    };
    hooks.createListControls = [weak] { createListControls(weak); };
    hooks.tapAction = [](std::size_t i, const lists::EstateEntry& entry, float contentY) {
        ctx().clConfig.lastListPosition = contentY;
        ctx().clConfig.currEstateIndex = static_cast<int>(i);
        ctx().clConfig.currEstateID = entry.id;
    };
    return hooks;
}

void loadResults(const ResultsRef& results) {
    const WeakResults weak = results;
    results->list->loadList(lists::estateListFields(ctx().clConfig, lists::resultsQuery(ctx().clConfig)),
                            [weak](const eng::HttpResponse& response) { listAnswered(weak, response); });
    // The message stays up until the afterLoadingHidden hook removes it.
    results->list->showMessage(ctx().label("mobileLoadingLista"), cssFontSize("defaultFontSize27"),
                               loadingMessageY, loadingMessageWidth);
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newScreenWithHeader(screenType);

    auto results = scope.keep(std::make_shared<ResultsScreen>());
    results->screen = screen;
    // list is used above without a null check, so it has to be set before loadResults runs.
    results->list = lists::EstateList::create(screen, lists::RowLayout{32, 332}, listHooks(results), scope);
    loadResults(results);
    return screen;
}

} // namespace app::page_lista_search
