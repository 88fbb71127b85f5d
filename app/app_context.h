#pragma once
#include "app/dates/cal_date.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/timers.h"
#include "engine/time/tween.h"
#include "engine/widgets/image_button.h"
#include "engine/xml/xml_node.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class TextInput;
}

namespace app {

struct LangEntry {
    int id;
    std::string code;
};

struct ZoneEntry {
    int id;
    std::string title;
};

struct SortKey {
    std::string orderBy;
    std::string lbl;
    std::string img_asc;
    std::string img_desc;
};

// The logged-in client's details; a field is absent when its element of the login answer was empty.
struct ClientRecord {
    std::optional<std::string> name_full;
    std::optional<std::string> email;
    std::optional<std::string> country;
    std::optional<std::string> contact_phone;
};

// The app-state record: every field with its initial value (dates are set at start-up from the clock).
struct ClConfig {
    int langId{2};
    std::string langCode{"en"};
    std::string clId{"0"};
    ClientRecord clDett;
    bool searchFirstAccess{true};
    int selectedZoneIndex{1};
    ZoneEntry selectedZone;
    int guestsNum{2};
    int nightsNum{3};
    CalDate minCheckin;
    CalDate dataCheckin;
    CalDate dataCheckout;
    std::string orderBy;
    std::string orderHow;
    float lastListPosition{0};
    std::vector<std::string> selectedEstates;
    std::string currEstateID{"0"};
    eng::XmlNode currEstateTB;
    eng::XmlNode currEstateGallery;
    int currEstateIndex{0};
    std::vector<std::string> lastEstateListIds;
    std::string lastError;

    // The logged-in test used by the header and the booking screen.
    bool loggedIn() const { return clId != "0" && clDett.name_full && !clDett.name_full->empty(); }
};

// Style metrics: numbers by name, plus the one text metric FKB_setFakeInputText.
struct Css {
    std::map<std::string, double> numbers;
    std::string fakeInputText;
    double num(const std::string& name) const; // 0 when unknown
};

// name -> running object; storing under a used name replaces the entry, the old object keeps running.
template <class T> using Stash = std::map<std::string, std::shared_ptr<T>>;

// The header's favourites button and badge as last drawn, so the favourites operations can update them, and
// its language picker panel, so what a screen adds later can be kept under it.
struct HeaderRefs {
    std::weak_ptr<eng::ImageButton> favouritesButton;
    std::weak_ptr<eng::Text> favouritesBadge;
    std::weak_ptr<eng::Group> languagePanel;
};

// The one loading indicator shown now (weak: it dies with the group it was drawn into).
struct LoadingRefs {
    std::weak_ptr<eng::DisplayObject> image;
    std::weak_ptr<eng::DisplayObject> text;
    std::weak_ptr<eng::Tween> turn;
};

// The input overlay's parts while it is open (weak: the overlay belongs to the screen it was opened on and
// dies with it).
struct OverlayRefs {
    std::weak_ptr<eng::Group> gr;
    std::weak_ptr<eng::Group> inputBg;
    std::weak_ptr<eng::TextInput> txt;
    std::weak_ptr<eng::Timer> slideTimer;
    std::weak_ptr<eng::Timer> focusTimer;
};

// Every app-wide value of one run. Tests build a fresh one; screens reach it through ctx().
struct AppContext {
    std::string requestHost;
    std::string reservationAreaUrl;
    std::string currPageType{"splash"};
    std::string prevPageType; // "" = unset
    std::map<std::string, std::string> lbl;
    Css css;
    std::vector<LangEntry> langTBL;
    // [0] Italian, [1] English; two (empty) lists until start-up fills them, so zoneList() always has one.
    std::vector<std::vector<ZoneEntry>> zoneListLang = std::vector<std::vector<ZoneEntry>>(2);
    int zoneListIndex{2}; // 1-based position in zoneListLang of zoneList
    std::vector<SortKey> ordinaList;
    ClConfig clConfig;
    Stash<eng::Timer> timerStash;
    Stash<eng::Tween> transitionStash;
    Stash<eng::Tween> gtStash;
    HeaderRefs header;
    LoadingRefs loading;
    OverlayRefs overlay;
    // The form check's error tooltip shown now (weak: it dies with the screen it was drawn on).
    std::weak_ptr<eng::Group> errorTooltip;
    // Gives each timed screen change a timer name of its own.
    std::uint64_t screenChangeSerial{0};
    // Time limit of the splash screen's blocking connectivity check.
    long connectivityTimeoutMs{8000};

    // The list at zoneListIndex; an index out of range falls back to the English (last) list.
    std::vector<ZoneEntry>& zoneList();
    // The label text, or "" when absent.
    std::string label(const std::string& id) const;
};

// The context of this run (set by start-up or by a test).
AppContext& ctx();
void setContext(AppContext* context);

} // namespace app
