/*
 * Draws what the screens of one estate have in common and wires up the releases. getAptHeader and
 * getAptFooter fetch the current estate on each call and insert finished objects into the screen;
 * footerTabs picks the tabs, and its sibling functions give a tab its image, position and screen
 * name. getAptAddToFav searches the screen for the date line, so it must run after that line is
 * drawn. Its release handler works through ctx(): it stops the bob kept in gtStash, sends arrow
 * and button away and adds currEstateID to the favourites.
 */
#include "app/estate_chrome.h"

#include "app/app_context.h"
#include "app/estate_request.h"
#include "app/favourites.h"
#include "app/navigation.h"
#include "app/rating.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/widgets/image_button.h"

#include <algorithm>

namespace app {
namespace {

constexpr float zoneTop{aptHeaderTop + 44};
// The room for the zone name: 326 - 280 - 2 = 44 units, ending 2 above the separator.
constexpr float zoneMaxHeight{aptSeparatorTop - zoneTop - 2};
constexpr float starsWidth{130};
constexpr float starsHeight{28};
constexpr float starsRight{620};
constexpr float separatorWidth{654};
constexpr float separatorHeight{12};
constexpr float bookNowCentreY{eng::canvasHeight - aptBookNowHeight / 2};
constexpr float bookNowCaptionMaxWidth{560};

// The add-to-favourites control: the button sits on the right end of the date strip, the arrow just above it
// points down at it.
constexpr float stripCentreY{dateStripTop + dateStripHeight / 2};
constexpr float arrowWidth{41};
constexpr float arrowHeight{52};
constexpr float arrowBob{5};
constexpr double arrowBobMs{300};
constexpr float arrowLeaveY{100};
constexpr double arrowLeaveMs{500};
constexpr float buttonLeaveX{1200};
// Equal to arrowLeaveMs, so the button sets off just as the arrow has faded; the exit lasts 500 +
// 900 = 1400 ms in all.
constexpr double buttonLeaveDelayMs{500};
constexpr double buttonLeaveMs{900};
// Key of the bob in gtStash: startArrowBob stores the tween under it and addToFavourites finds it
// there to cancel it.
constexpr const char* arrowBobTween = "aptAddToFavArrow";
constexpr float dateLineGap{10};

// The header's heart swells when an estate lands in the favourites, so the eye follows it there.
constexpr float swellScale{1.3f};
constexpr double swellUpMs{200};
constexpr double swellDownMs{300};

// The measures from which getAptAddToFav places the button: small is centred at 630 - 40 = 590
// with its left edge at 550, large at 632 - 56 = 576 with its left edge at 520.
struct FavControlSize {
    float width;
    float height;
    float rightEdge;
};
constexpr FavControlSize smallControl{80, 67, 630};
constexpr FavControlSize largeControl{112, 95, 632};

eng::ImageButtonRef tabButton(const std::string& normal, const std::string& pressed, bool inert, float left) {
    auto button = centredImageButton(normal, pressed, {aptTabWidth, aptTabHeight},
                                     {left + aptTabWidth / 2, aptTabsCentreY});
    button->setInert(inert);
    return button;
}

// The screen names for extra info, prices and guestbook have to match footerTabScreen, or a tab
// would not be recognised as the open screen's own.
std::function<void()> tabAction(FooterTab tab, const estate::EstateRecord& record) {
    switch (tab) {
    case FooterTab::ExtraInfo:
        return [] { standardScreenChange("apt_extrainfo", eng::Effect::SlideFromRight); };
    case FooterTab::Prices:
        return [] { standardScreenChange("apt_price", eng::Effect::SlideFromRight); };
    case FooterTab::Photos:
        return [] { standardScreenChange("apt_gallery", eng::Effect::SlideFromRight); };
    case FooterTab::Map:
        return [] { standardScreenChange("apt_mappa", eng::Effect::SlideFromRight); };
    case FooterTab::Video:
        // The address is copied into the handler because record belongs to the caller,
        // getAptFooter, and is gone by the time the tab is released.
        return [address = record.videoAddress] { eng::Engine::current().device().playVideo(address); };
    case FooterTab::Guestbook:
        return [] { standardScreenChange("apt_guestbook", eng::Effect::SlideFromRight); };
    }
    return {};
}

void drawBookNow(eng::Group& screen) {
    screen.insert(centredImageButton("btn_big.png", "btn_big_hov.png", {aptBookNowWidth, aptBookNowHeight},
                                     {eng::canvasWidth / 2, bookNowCentreY},
                                     [] { standardScreenChange("apt_book", eng::Effect::CrossFade); }));

    auto caption = eng::Text::create("BOOK NOW!", boldStyle("defaultFontSize50", whiteColour));
    caption->setAnchor(0.5f, 0.5f);
    caption->setPosition(eng::canvasWidth / 2, bookNowCentreY);
    squeezeToWidth(*caption, bookNowCaptionMaxWidth);
    screen.insert(caption);
}

// Two tweens share the Scale property without overlapping: the first grows to 1.3 in 200 ms, the
// second waits those 200 ms and returns to 1 in 300 ms. The end value is absolute, so the target
// is expected to rest at scale 1. The name prefix keeps heart and badge apart.
void swell(const std::string& name, const eng::DisplayObjectRef& target) {
    eng::TweenSpec up;
    up.to = {{eng::Prop::Scale, swellScale}};
    up.durationMs = swellUpMs;
    up.easing = eng::Easing::OutCubic;
    stashTween(name + "SwellUp", target, std::move(up));

    eng::TweenSpec down;
    down.to = {{eng::Prop::Scale, 1}};
    down.durationMs = swellDownMs;
    down.delayMs = swellUpMs;
    down.easing = eng::Easing::OutCubic;
    stashTween(name + "SwellDown", target, std::move(down));
}

// The heart and its count swell together.
void swellHeaderHeart() {
    if (const auto heart = ctx().header.favouritesButton.lock(); heart && !heart->removed()) {
        swell("headerHeart", heart);
    }
    if (const auto badge = ctx().header.favouritesBadge.lock(); badge && !badge->removed()) {
        swell("headerBadge", badge);
    }
}

// The arrow reaches up into the header bar, where the language picker's panel slides down when opened: the
// control goes over everything drawn so far, and the header's panel (when it is on this screen) is raised
// over it again, so the open panel covers the arrow.
void insertUnderLanguagePicker(eng::Group& screen, const eng::GroupRef& control) {
    // The control goes in first: raising the panel before this insert would leave the arrow on top
    // of it.
    screen.insert(control);
    if (const auto panel = ctx().header.languagePanel.lock();
        panel && !panel->removed() && panel->parent() == &screen) {
        panel->toFront();
    }
}

// The button lies on the right end of the date strip: a long date line is squeezed to end before it rather
// than run under it.
void keepDateLineClearOf(eng::Group& screen, float buttonLeft) {
    // The line is found by its wording among the screen's direct children. If the dates text has
    // changed since it was drawn, nothing matches and nothing is squeezed.
    const std::string dateLine = getDatesPaxTxt();
    const float limit = buttonLeft - dateLineGap;
    for (const eng::DisplayObjectRef& child : screen.children()) {
        if (child->kind() != "text" || child->label() != dateLine) {
            continue;
        }
        const eng::Rect bounds = child->canvasBounds();
        // A line from x 20 that is 600 wide ends at 620; before the small button the limit is 550
        // - 10 = 540, so xScale is multiplied by 520 / 600, about 0.87. A line starting at or
        // beyond the limit is left alone, as its factor would be zero or negative.
        if (bounds.x + bounds.w > limit && bounds.w > 0 && limit > bounds.x) {
            child->xScale *= (limit - bounds.x) / bounds.w;
        }
    }
}

// Takes the arrow's present y as the low end of the movement, so the arrow must be in position
// before this is called.
void startArrowBob(const eng::DisplayObjectRef& arrow) {
    eng::TweenSpec bob;
    bob.to = {{eng::Prop::Y, arrow->y - arrowBob}};
    bob.durationMs = arrowBobMs;
    bob.easing = eng::Easing::Linear;
    bob.repeat = -1;
    bob.reflect = true;
    stashTween(arrowBobTween, arrow, std::move(bob));
}

// The release: the arrow stops bobbing and floats away, the button slides off the canvas, and the estate
// joins the favourites.
void addToFavourites(const std::weak_ptr<eng::Image>& weakArrow,
                     const std::weak_ptr<eng::ImageButton>& weakButton) {
    // The bob has to stop before the arrow leaves: both tweens drive Y, and a running bob would
    // pull against the departure. Erasing the entry keeps the cancelled tween out of the stash.
    if (const auto bob = ctx().gtStash.find(arrowBobTween); bob != ctx().gtStash.end()) {
        if (bob->second) {
            bob->second->cancel();
        }
        ctx().gtStash.erase(bob);
    }
    // Arrow and button are each looked up separately: if one no longer exists its animation is
    // skipped, and the estate is still added below.
    if (const auto arrow = weakArrow.lock()) {
        eng::TweenSpec leave;
        leave.to = {{eng::Prop::Alpha, 0}, {eng::Prop::Y, arrowLeaveY}};
        leave.durationMs = arrowLeaveMs;
        leave.easing = eng::Easing::Linear;
        stashTransition("aptAddToFavArrowLeave", arrow, std::move(leave));
    }
    if (const auto button = weakButton.lock()) {
        button->setInert(true); // added once: a second press has nothing to add
        eng::TweenSpec leave;
        leave.to = {{eng::Prop::X, buttonLeaveX}};
        leave.durationMs = buttonLeaveMs;
        leave.delayMs = buttonLeaveDelayMs;
        leave.easing = eng::Easing::InCubic;
        stashTransition("aptAddToFavButtonLeave", button, std::move(leave));
    }
    // The id is read at the moment of release, not when the control was drawn.
    if (selectedEstatesAddNew(ctx().clConfig.currEstateID)) {
        swellHeaderHeart();
    }
}

} // namespace

void getAptHeader(eng::Group& screen) {
    const estate::EstateRecord record = estate::currentEstate();

    auto name = eng::Text::create(record.estateName, boldStyle("defaultFontSize35", accentColour));
    name->setPosition(aptHeaderLeft, aptHeaderTop);
    squeezeToWidth(*name, aptNameMaxWidth);
    screen.insert(name);

    eng::TextStyle zoneStyle = boldStyle("defaultFontSize30", labelColour);
    // Wrapping ends the zone at 118 + 300 = 418, clear of the stars, which begin at 620 - 130 =
    // 490.
    zoneStyle.wrapWidth = aptZoneWrapWidth;
    auto zone = eng::Text::create(record.zoneName, zoneStyle);
    zone->setPosition(aptHeaderLeft, zoneTop);
    // A zone name that wraps to more lines than the header has room for shrinks evenly rather than run into
    // the separator.
    fitToHeight(*zone, zoneMaxHeight);
    screen.insert(zone);

    auto stars = eng::Image::create(ratingImageName(record.rating), starsWidth, starsHeight);
    stars->setAnchor(1, 0.5f);
    // The anchor is the middle of the right edge, so the stars are centred 0.6 of the font size
    // below the zone's top: a size of 30 gives 280 + 18 = 298.
    stars->setPosition(starsRight, zoneTop + static_cast<float>(ctx().css.num("defaultFontSize30")) * 0.6f);
    screen.insert(stars);

    auto separator = eng::Image::create("img_lineazone.png", separatorWidth, separatorHeight);
    separator->setAnchor(0.5f, 0);
    separator->setPosition(eng::canvasWidth / 2, aptSeparatorTop);
    screen.insert(separator);
}

std::vector<FooterTab> footerTabs(const estate::EstateRecord& record, std::string_view pageType,
                                  std::string_view platformName) {
    std::vector<FooterTab> tabs{FooterTab::ExtraInfo, FooterTab::Prices, FooterTab::Photos};
    if (platformName == "iPhone OS") {
        tabs.push_back(FooterTab::Map);
    }
    if (record.hasVideo()) {
        tabs.push_back(FooterTab::Video);
    }
    // The first test keeps the guestbook screen's own tab in the row even when the record's flag
    // is not "1".
    if (pageType == footerTabScreen(FooterTab::Guestbook) || record.hasGuestbook()) {
        tabs.push_back(FooterTab::Guestbook);
    }
    return tabs;
}

std::string_view footerTabScreen(FooterTab tab) {
    switch (tab) {
    case FooterTab::ExtraInfo:
        return "apt_extrainfo";
    case FooterTab::Prices:
        return "apt_price";
    case FooterTab::Guestbook:
        return "apt_guestbook";
    case FooterTab::Photos:
    case FooterTab::Map:
    case FooterTab::Video:
        break;
    }
    return "";
}

std::string footerTabImage(FooterTab tab, bool pressed) {
    const char* name = "info";
    switch (tab) {
    case FooterTab::ExtraInfo:
        name = "info";
        break;
    case FooterTab::Prices:
        name = "prices";
        break;
    case FooterTab::Photos:
        name = "photos";
        break;
    case FooterTab::Map:
        name = "map";
        break;
    case FooterTab::Video:
        name = "video";
        break;
    case FooterTab::Guestbook:
        name = "guestbook";
        break;
    }
    return std::string{"img_apt_btn_"} + name + (pressed ? "_hov.png" : ".png");
}

float footerTabLeft(std::size_t index, std::size_t count) {
    // count is unsigned, so for an empty row count - 1 would wrap round to a huge number.
    if (count == 0) {
        return eng::canvasWidth / 2;
    }
    // Three tabs take 3 * 88 + 2 * 15 = 294 units, so on the 640-unit canvas they start at 173,
    // 276 and 379; six take 603 and start at 18.5.
    const float rowWidth =
        static_cast<float>(count) * aptTabWidth + static_cast<float>(count - 1) * aptTabGap;
    return (eng::canvasWidth - rowWidth) / 2 + static_cast<float>(index) * (aptTabWidth + aptTabGap);
}

void getAptFooter(eng::Group& screen) {
    const estate::EstateRecord record = estate::currentEstate();
    const std::string pageType = ctx().currPageType;
    const std::vector<FooterTab> tabs =
        footerTabs(record, pageType, eng::Engine::current().device().info().platformName);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const FooterTab tab = tabs[i];
        // Photos, map and video have "" as their screen; without the empty check an empty page
        // type would equal it and turn those tabs inert.
        const bool own = !footerTabScreen(tab).empty() && footerTabScreen(tab) == pageType;
        const std::string pressed = footerTabImage(tab, true);
        auto button = tabButton(own ? pressed : footerTabImage(tab, false), pressed, own,
                                footerTabLeft(i, tabs.size()));
        if (!own) {
            button->setOnRelease(tabAction(tab, record));
        }
        screen.insert(button);
    }
    drawBookNow(screen);
}

eng::GroupRef getAptAddToFav(eng::Group& screen, AddToFavSize size) {
    // Leaves before anything is drawn, so for a favourite the date line also keeps its full width.
    if (selectedEstatesContains(ctx().clConfig.currEstateID)) {
        return nullptr;
    }
    const FavControlSize& dims = size == AddToFavSize::Large ? largeControl : smallControl;
    auto control = eng::Group::create();

    const float centreX = dims.rightEdge - dims.width / 2;
    auto button = centredImageButton("img_btnaddtofav.png", "img_btnaddtofavhov.png",
                                     {dims.width, dims.height}, {centreX, stripCentreY});
    control->insert(button);

    auto arrow = eng::Image::create("img_frecciaaddfav.png", arrowWidth, arrowHeight);
    arrow->setAnchor(0.5f, 1);
    // The arrow's tip (a few units above its lower edge) just touches the button's top.
    arrow->setPosition(centreX, stripCentreY - dims.height / 2 + 4);
    control->insert(arrow);
    startArrowBob(arrow);

    // The handler is stored in the button itself; a strong reference to the button in it would
    // form a cycle that keeps the button alive for good.
    std::weak_ptr<eng::Image> weakArrow = arrow;
    std::weak_ptr<eng::ImageButton> weakButton = button;
    button->setOnRelease([weakArrow, weakButton] { addToFavourites(weakArrow, weakButton); });
    keepDateLineClearOf(screen, centreX - dims.width / 2);
    insertUnderLanguagePicker(screen, control);
    return control;
}

} // namespace app
