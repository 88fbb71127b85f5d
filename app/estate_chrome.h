#pragma once
#include "app/estate_record.h"
#include "engine/display/group.h"

#include <string_view>
#include <vector>

// What every screen of one estate shares: the estate header (name, zone, stars), the estate footer (the tabs
// between the estate's screens and "BOOK NOW!") and the add-to-favourites control. All three draw into the
// screen group they are given, from the kept estate record, clConfig.currEstateTB, and currEstateID.
namespace app {

// ---- Layout shared with the estate screens (canvas units) ----

// The header: name and zone right of the back button, the stars at the right, the separator under it all.
inline constexpr float aptHeaderTop{236};
inline constexpr float aptHeaderLeft{118};
inline constexpr float aptNameMaxWidth{490}; // the canvas width less 150
inline constexpr float aptZoneWrapWidth{300};
inline constexpr float aptSeparatorTop{326};
inline constexpr float aptHeaderBottom{338}; // the separator's lower edge; estate content starts below

// The footer: a row of tabs above the book-now button, which stands on the bottom edge.
inline constexpr float aptTabWidth{88};
inline constexpr float aptTabHeight{53};
inline constexpr float aptTabGap{15};
inline constexpr float aptTabsCentreY{806};
inline constexpr float aptBookNowWidth{655};
inline constexpr float aptBookNowHeight{121};
inline constexpr float aptFooterTop{aptTabsCentreY - aptTabHeight / 2}; // estate content ends above

// ---- Estate header ----

// estateName (bold, accent colour, squeezed to 490 units when wider), zoneName under it (bold, dark blue,
// wrapped to 300 units), the stars of the rating at the right (130 x 28) and the separator line across.
void getAptHeader(eng::Group& screen);

// ---- Estate footer ----

enum class FooterTab { ExtraInfo, Prices, Photos, Map, Video, Guestbook };

// The tabs present, in order: extra info, prices, photos always; map on platform "iPhone OS"; video with a
// video address; guestbook on its own screen or when the record's guestbookFlag is "1".
std::vector<FooterTab> footerTabs(const estate::EstateRecord& record, std::string_view pageType,
                                  std::string_view platformName);
// The screen type a tab shows as its own ("" for the photos, map and video tabs, which are never drawn on
// a screen of theirs).
std::string_view footerTabScreen(FooterTab tab);
// The tab's image ("img_apt_btn_" + name + ".png") and pressed image ("..._hov.png").
std::string footerTabImage(FooterTab tab, bool pressed);
// The left edge of tab i (from 0) of n, so the row is centred on the canvas whatever its length.
float footerTabLeft(std::size_t index, std::size_t count);

// The tabs centred above "BOOK NOW!" (btn_big.png, 655 x 121, on the bottom edge). A tab on its own screen
// shows its pressed image and does nothing; elsewhere its release leads to its screen (the video tab plays
// the video in the device's player instead). "BOOK NOW!" leads to the booking screen with a cross-fade.
void getAptFooter(eng::Group& screen);

// ---- Add-to-favourites control ----

enum class AddToFavSize {
    Small, // 80 x 67: the detail screen
    Large  // 112 x 95: the extra-info, prices, guestbook and map screens
};

// Nothing when currEstateID is a favourite (returns nullptr). Otherwise the button at the right end of the
// date strip with the bobbing arrow above it, in a group of their own (returned), placed over everything
// drawn so far but under the header's language picker. Draw it after the date strip (getLastSearchDates),
// which it lies on. Releasing the button adds the estate to the favourites at once (the header's badge
// follows and its heart swells), and the arrow and button leave.
eng::GroupRef getAptAddToFav(eng::Group& screen, AddToFavSize size = AddToFavSize::Small);

} // namespace app
