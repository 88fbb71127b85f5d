/*
 * Draws the search form and writes each change straight to clConfig, from which the results screen
 * later builds its request. The controls reach the kept SearchForm through withKept and work in
 * two steps: they change clConfig, then refresh the affected texts through the form's weak
 * references. The calendar and search buttons change the screen and end the first visit. create
 * brings the check-out date up to date before it draws, because the rows take their first values
 * from clConfig.
 */
#include "screens/search/page_init_search.h"

#include "app/app_context.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "screens/search/form_parts.h"
#include "screens/search/search_steps.h"
#include "screens/search/zone_dropdown.h"

#include <algorithm>

namespace app::page_init_search {
namespace {

using namespace search_ui;

// Layout, canvas units: the rows from the top, the search button at the bottom.
constexpr float zoneCaptionY{202};
constexpr float zoneFieldY{264};
constexpr float zoneSeparatorY{318};
constexpr float checkinCaptionY{352};
constexpr float checkinFieldY{414};
constexpr float nightsY{510};
constexpr float nightsSeparatorY{557};
constexpr float checkoutY{605};
constexpr float checkoutSeparatorY{653};
constexpr float guestsY{700};
constexpr float searchButtonY{836};
constexpr float fieldTextX{44};
// 620 - 38 = 582, so the 72 unit button spans 546 to 618 and ends 2 units inside the field.
constexpr float roundButtonX{rightMargin - 38};
// Half the field's height of 72 below its centre: the panel hangs from the field's lower edge, at
// 300.
constexpr float zonePanelTop{zoneFieldY + 36};
// 582 - 36 - 12 - 44 = 490, which ends the text 12 units before the round button.
constexpr float fieldTextMaxWidth{roundButtonX - 36 - 12 - fieldTextX};
constexpr float checkoutFieldWidth{300};
// Leaves 12 units free on each side of the centred date.
constexpr float checkoutTextMaxWidth{checkoutFieldWidth - 24};
// 620 - 300 - 32 - 12 = 276: the caption ends at 308, 12 units before the check-out field begins
// at 320.
constexpr float checkoutCaptionMaxWidth{rightMargin - checkoutFieldWidth - captionX - 12};
constexpr float searchCaptionCentreX{360};
constexpr float searchCaptionMaxWidth{460};
constexpr double glowTurnMs{700};

// The screen's own state: what its controls change on screen. Its scope keeps it; the controls hold it
// weakly.
struct SearchForm {
    ZoneMenu zoneMenu;
    // The screen holds these texts; setText skips one that is gone.
    std::weak_ptr<eng::Text> zoneTitle;
    std::weak_ptr<eng::Text> checkinText;
    std::weak_ptr<eng::Text> nightsText;
    std::weak_ptr<eng::Text> checkoutText;
    std::weak_ptr<eng::Text> guestsText;
    // Stays empty when the form is drawn after the first visit has ended.
    std::weak_ptr<eng::DisplayObject> glow;
};
using FormRef = std::shared_ptr<SearchForm>;

eng::ImageButtonRef roundButton(const char* normal, const char* pressed, float y,
                                std::function<void()> action) {
    return centredImageButton(normal, pressed, {72, 72}, {roundButtonX, y}, std::move(action));
}

void addField(eng::Group& screen, float centreY) {
    auto field = eng::Image::create("img_bg_campo.png", rightMargin - leftMargin, 72);
    field->setAnchor(0, 0.5f);
    field->setPosition(leftMargin, centreY);
    screen.insert(field);
}

// Call it after addField for the same row, because later objects are drawn over earlier ones and
// the field would cover the text.
eng::TextRef addFieldText(eng::Group& screen, const std::string& value, float centreY) {
    auto text = eng::Text::create(value, boldStyle("defaultFontSize27", labelColour));
    text->setAnchor(0, 0.5f);
    text->setPosition(fieldTextX, centreY);
    squeezeToWidth(*text, fieldTextMaxWidth);
    screen.insert(text);
    return text;
}

// The swell of a newly chosen zone's title: to 110% and back.
void swellTitle(const SearchForm& form) {
    const auto title = form.zoneTitle.lock();
    if (!title) {
        return;
    }
    eng::TweenSpec up;
    up.to = {{eng::Prop::Scale, 1.1f}};
    up.durationMs = 200;
    up.easing = eng::Easing::OutCubic;
    restartTween("zoneTitleUp", title, std::move(up));

    eng::TweenSpec down;
    down.to = {{eng::Prop::Scale, 1}};
    down.durationMs = 300;
    // The way back waits until the swelling is done, so the whole motion takes 500 ms. Each half
    // has its own name in the stash; a second choice within that time stops both, and an old
    // return cannot cut into the new swell.
    down.delayMs = 200;
    down.easing = eng::Easing::OutCubic;
    restartTween("zoneTitleDown", title, std::move(down));
}

void chooseZone(SearchForm& form, size_t index) {
    if (!form.zoneMenu.open) {
        return; // a closing panel no longer chooses
    }
    const auto& zones = ctx().zoneList();
    // zoneList is read afresh here, so the index is checked against the list as it is now.
    if (index >= zones.size()) {
        return;
    }
    ctx().clConfig.selectedZone = zones[index];
    // Stored counting from 1, while the panel counts from 0: the third zone arrives as 2 and is
    // stored as 3. drawZonePanel turns it back.
    ctx().clConfig.selectedZoneIndex = static_cast<int>(index) + 1;
    setText(form.zoneTitle, zones[index].title, fieldTextMaxWidth);
    markChosenZone(form.zoneMenu, index);
    closeZoneMenu(form.zoneMenu);
    swellTitle(form);
}

void drawZoneRow(eng::Group& screen, const FormRef& form) {
    addCaption(screen, "lblZone", zoneCaptionY);
    addField(screen, zoneFieldY);
    form->zoneTitle = addFieldText(screen, ctx().clConfig.selectedZone.title, zoneFieldY);
    // The panel this button opens is built later by drawZonePanel, but still before create returns
    // the screen.
    auto button = roundButton("img_btn_zona.png", "img_btn_zona_hov.png", zoneFieldY,
                              eng::withKept(form, [](SearchForm& shown) { toggleZoneMenu(shown.zoneMenu); }));
    screen.insert(button);
    form->zoneMenu.button = button;
    addSeparator(screen, zoneSeparatorY);
}

// The first-visit glow: a halo turning behind the calendar button until the form is first left by the
// calendar or search button.
void drawGlow(eng::Group& screen, const FormRef& form) {
    // The halo is 160 units wide and the button 72, so 44 units show on each side.
    auto glow = eng::Image::create("light_cal.png", 160, 160);
    glow->setAnchor(0.5f, 0.5f);
    glow->setPosition(roundButtonX, checkinFieldY);
    screen.insert(glow);
    eng::TweenSpec turn;
    turn.to = {{eng::Prop::Rotation, 360}};
    turn.durationMs = glowTurnMs;
    // At an even speed a full turn ends in the position where the next begins, so the repeats join
    // without a visible jerk.
    turn.easing = eng::Easing::Linear;
    turn.repeat = -1;
    restartTween("calendarGlow", glow, std::move(turn));
    form->glow = glow;
}

// The calendar and search buttons end the first visit: the glow goes for the rest of the run.
void endFirstVisit(const SearchForm& form) {
    // The flag lives in clConfig and not in the form, so it outlasts this screen and a form drawn
    // later has no glow.
    if (!ctx().clConfig.searchFirstAccess) {
        return;
    }
    if (const auto glow = form.glow.lock()) {
        glow->removeSelf();
    }
    ctx().clConfig.searchFirstAccess = false;
}

void drawCheckinRow(eng::Group& screen, const FormRef& form) {
    addCaption(screen, "mobileCheckInDate", checkinCaptionY);
    addField(screen, checkinFieldY);
    form->checkinText = addFieldText(screen, longDate(ctx().clConfig.dataCheckin), checkinFieldY);
    // Drawn between the field and the button, which puts the halo over the one and behind the
    // other.
    if (ctx().clConfig.searchFirstAccess) {
        drawGlow(screen, form);
    }
    screen.insert(roundButton("img_btn_calendario.png", "img_btn_calendario_hov.png", checkinFieldY,
                              eng::withKept(form, [](SearchForm& shown) {
                                  standardScreenChange("select_date", eng::Effect::SlideFromRight);
                                  endFirstVisit(shown);
                              })));
}

// The number of nights and the check-out date belong together, so both are refreshed after a step.
// They are read back from clConfig, so the screen shows what stepNights settled on, even where a
// step changed nothing.
void showNightsAndCheckout(const SearchForm& form) {
    setText(form.nightsText, std::to_string(ctx().clConfig.nightsNum));
    setText(form.checkoutText, longDate(ctx().clConfig.dataCheckout), checkoutTextMaxWidth);
}

void drawNightsRow(eng::Group& screen, const FormRef& form) {
    addCaption(screen, "mobileNumOfNights", nightsY);
    form->nightsText = addStepper(screen, nightsY, std::to_string(ctx().clConfig.nightsNum),
                                  {.minus = eng::withKept(form,
                                                          [](SearchForm& shown) {
                                                              stepNights(ctx().clConfig, -1);
                                                              showNightsAndCheckout(shown);
                                                          }),
                                   .plus = eng::withKept(form, [](SearchForm& shown) {
                                       stepNights(ctx().clConfig, +1);
                                       showNightsAndCheckout(shown);
                                   })});
    addSeparator(screen, nightsSeparatorY);
}

void drawCheckoutRow(eng::Group& screen, const FormRef& form) {
    addCaption(screen, "mobileCheckOutDate", checkoutY, checkoutCaptionMaxWidth);
    auto field = eng::Image::create("img_bg_campo_data.png", checkoutFieldWidth, 72);
    // Anchored at its right edge, the field spans 320 to 620; the date is centred on it at 620 -
    // 150 = 470.
    field->setAnchor(1, 0.5f);
    field->setPosition(rightMargin, checkoutY);
    screen.insert(field);

    auto text =
        eng::Text::create(longDate(ctx().clConfig.dataCheckout), boldStyle("defaultFontSize27", labelColour));
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(rightMargin - checkoutFieldWidth / 2, checkoutY);
    squeezeToWidth(*text, checkoutTextMaxWidth);
    screen.insert(text);
    form->checkoutText = text;
    addSeparator(screen, checkoutSeparatorY);
}

void drawGuestsRow(eng::Group& screen, const FormRef& form) {
    addCaption(screen, "mobileNumOfGuests", guestsY);
    form->guestsText = addStepper(
        screen, guestsY, std::to_string(ctx().clConfig.guestsNum),
        {.minus = eng::withKept(form,
                                [](SearchForm& shown) {
                                    stepGuests(ctx().clConfig, -1);
                                    // The guests affect no other row, so this text alone is
                                    // renewed, from the stored number and not from the step.
                                    setText(shown.guestsText, std::to_string(ctx().clConfig.guestsNum));
                                }),
         .plus = eng::withKept(form, [](SearchForm& shown) {
             stepGuests(ctx().clConfig, +1);
             setText(shown.guestsText, std::to_string(ctx().clConfig.guestsNum));
         })});
}

// No search values are handed over with the screen change, since they are already in clConfig. The
// zeroed lastListPosition makes the results screen skip its scroll back to an earlier row.
void drawSearchButton(eng::Group& screen, const FormRef& form) {
    screen.insert(centredImageButton("img_btn_cerca.png", "img_btn_cerca_hov.png", {600, 110},
                                     {320, searchButtonY}, eng::withKept(form, [](SearchForm& shown) {
                                         // A new search opens the results at the top of the list.
                                         standardScreenChange("lista_search", eng::Effect::CrossFade,
                                                              [] { ctx().clConfig.lastListPosition = 0; });
                                         endFirstVisit(shown);
                                     })));

    // Centred on the part of the button right of its magnifier.
    auto caption = eng::Text::create(ctx().label("mobileSearchAccomodation"),
                                     boldStyle("defaultFontSize35", whiteColour));
    caption->setAnchor(0.5f, 0.5f);
    caption->setPosition(searchCaptionCentreX, searchButtonY);
    // Centred on 360, the caption reaches from 130 to 590 at most, within the button's 20 to 620.
    squeezeToWidth(*caption, searchCaptionMaxWidth);
    screen.insert(caption);
}

void drawZonePanel(eng::Group& screen, const FormRef& form) {
    // Back to counting from 0: a stored 3 gives 2, and a stored 0 or less gives the first row. The
    // limit is applied before the cast, as a negative number would become a huge size_t.
    const size_t chosen = static_cast<size_t>(std::max(1, ctx().clConfig.selectedZoneIndex) - 1);
    auto panel = buildZonePanel(
        form->zoneMenu, ctx().zoneList(), {leftMargin, zonePanelTop}, chosen,
        eng::withKept(form, [](SearchForm& shown, size_t index) { chooseZone(shown, index); }));
    // Desktop: Escape folds the open menu (a folded one is hidden and is offered no keys).
    panel->setKeyHandler(eng::withKept(form, [](SearchForm& shown, const eng::KeyPress& press) {
        // Other keys, and Escape while the menu is folded, are reported as not handled.
        if (press.key != eng::Key::Escape || !shown.zoneMenu.open) {
            return false;
        }
        closeZoneMenu(shown.zoneMenu);
        return true;
    }));
    screen.insert(panel);
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    ctx().currPageType = "init_search";
    eng::GroupRef screen = eng::Group::create();
    getMainMenu(screen);

    // A check-in date changed on the date screen moves the check-out date with it.
    recomputeCheckout(ctx().clConfig);

    // The scope is the lasting owner. The controls hold the form weakly, so without it the form
    // would be freed when create returns and the buttons would do nothing.
    auto form = scope.keep(std::make_shared<SearchForm>());
    drawZoneRow(*screen, form);
    drawCheckinRow(*screen, form);
    drawNightsRow(*screen, form);
    drawCheckoutRow(*screen, form);
    drawGuestsRow(*screen, form);
    drawSearchButton(*screen, form);
    // Last, so the open panel lies over every row.
    drawZonePanel(*screen, form);
    return screen;
}

} // namespace app::page_init_search
