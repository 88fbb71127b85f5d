/*
 * Shows the estate on a map straight from the kept record, so the whole screen is built within
 * create. drawMap reads the point once and uses the outcome twice: to centre the map before it is
 * made, and afterwards to choose between a marker and a note.
 */
#include "screens/estate/page_apt_mappa.h"

#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/device/console.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/widgets/map_view.h"
#include "screens/estate/estate_screen_start.h"
#include "screens/estate/mappa_position.h"

namespace app::page_apt_mappa {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_mappa";
// The same 346 is the top and the part taken off the height, so the map ends at the canvas's lower
// edge; change both together.
constexpr eng::Rect mapArea{0, 346, eng::canvasWidth, eng::canvasHeight - 346};
constexpr const char* noPositionNote = "Map position not available";
constexpr float notePlateHeight{56};
constexpr float notePlatePad{24};
constexpr eng::Color notePlateColour{51, 51, 102, 230};

// Without a point the map shows the city, and a plate where the marker would stand says why there is none.
void drawNoPositionNote(eng::Group& screen) {
    auto note = eng::Text::create(noPositionNote, boldStyle("defaultFontSize25", whiteColour));
    note->setAnchor(0.5f, 0.5f);
    const float middle = mapArea.y + mapArea.h / 2;
    note->setPosition(eng::canvasWidth / 2, middle);

    // The plate is sized from the measured text, so the text has to exist first: a note 300 wide
    // gets a plate of 300 + 2 * 24 = 348.
    auto plate = eng::RectShape::create(note->measuredWidth() + 2 * notePlatePad, notePlateHeight,
                                        notePlateHeight / 2);
    plate->fill = notePlateColour;
    plate->setAnchor(0.5f, 0.5f);
    plate->setPosition(eng::canvasWidth / 2, middle);
    // The plate goes in before the note so that the words lie over it.
    screen.insert(plate);
    screen.insert(note);
}

void drawMap(eng::Group& screen) {
    const estate::EstateRecord record = estate::currentEstate();
    const std::optional<MapPoint> point = mapPointOf(record.mapPosition);

    eng::MapView::Options options;
    options.area = mapArea;
    options.type = eng::MapType::Standard;
    // Without a point, latitude and longitude keep the defaults of the options.
    if (point) {
        options.latitude = point->latitude;
        options.longitude = point->longitude;
    }
    auto map = eng::MapView::create(std::move(options));
    screen.insert(map);
    if (point) {
        map->setMarker(estateMarker(record, *point));
        return;
    }
    eng::console("no map position");
    drawNoPositionNote(screen);
}

} // namespace

// The scope stays unnamed because no state or request has to be tied to it.
eng::GroupRef create(eng::Scope&) {
    eng::GroupRef screen = newTabScreen(screenType);
    getAptHeader(*screen);
    drawMap(*screen);
    return screen;
}

} // namespace app::page_apt_mappa
