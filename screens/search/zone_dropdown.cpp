/*
 * Builds the panel of zones and folds it open and shut by animating its vertical scale and opacity
 * while the zone button turns. ZoneMenu ties the functions together: building fills in the panel
 * and title handles, and opening, closing and marking work through them. The handles are weak, so
 * the calls do nothing for objects that are gone. The build must come first, and the button handle
 * has to be set by the caller, as nothing here assigns it.
 */
#include "screens/search/zone_dropdown.h"

#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "screens/search/form_parts.h"

namespace app::search_ui {
namespace {

constexpr float panelWidth{600};
constexpr float panelPadding{14};
constexpr float itemWidth{560};
constexpr float itemHeight{42};
constexpr float itemGap{10};
constexpr float foldedScale{0.01f};
constexpr double motionMs{300};
// Panel and button have separate tween names because opening or closing sets both in motion at
// once.
constexpr const char* panelTween = "zonePanel";
constexpr const char* buttonTween = "zoneButton";

void turnButton(ZoneMenu& menu, float degrees) {
    const auto button = menu.button.lock();
    if (!button) {
        return;
    }
    eng::TweenSpec motion;
    motion.to = {{eng::Prop::Rotation, degrees}};
    motion.durationMs = motionMs;
    motion.easing = eng::Easing::InCirc;
    restartTween(buttonTween, button, std::move(motion));
}

eng::ImageButtonRef zoneItem(float centreY, std::function<void()> onRelease) {
    eng::ImageButton::Options options;
    options.normal = "img_voce_tendina.png";
    options.pressed = "img_voce_tendina_hov.png";
    options.width = itemWidth;
    options.height = itemHeight;
    options.onRelease = std::move(onRelease);
    auto item = eng::ImageButton::create(std::move(options));
    item->setAnchor(0.5f, 0.5f);
    item->setPosition(panelWidth / 2, centreY);
    return item;
}

} // namespace

float zonePanelHeight(size_t count) {
    const float items = static_cast<float>(count);
    // Three items need 28 + 126 + 20 = 174 units. The test for zero matters because an empty list
    // would otherwise count a gap of -10; it gives just the padding, 28.
    return 2 * panelPadding + items * itemHeight + (count > 0 ? (items - 1) * itemGap : 0);
}

eng::GroupRef buildZonePanel(ZoneMenu& menu, const std::vector<ZoneEntry>& zones, eng::Vec2 topLeft,
                             size_t chosenIndex, std::function<void(size_t)> onChoose) {
    eng::GroupRef panel = eng::Group::create();
    panel->setPosition(topLeft.x, topLeft.y);

    // The background claims touches between the items, so nothing under the open panel reacts.
    const float height = zonePanelHeight(zones.size());
    eng::ImageButton::Options background;
    background.normal = "img_bg_tendina.png";
    background.width = panelWidth;
    background.height = height;
    background.inert = true;
    auto backgroundButton = eng::ImageButton::create(std::move(background));
    panel->insert(backgroundButton);

    // Old handles are dropped so that titles[i] belongs to zones[i], which markChosenZone relies
    // on after a rebuild.
    menu.titles.clear();
    for (size_t i = 0; i < zones.size(); ++i) {
        // Centres start at 14 + 21 = 35 and advance by 52, so the second item sits at 87.
        const float centreY = panelPadding + itemHeight / 2 + static_cast<float>(i) * (itemHeight + itemGap);
        panel->insert(zoneItem(centreY, [onChoose, i] { onChoose(i); }));

        auto title = eng::Text::create(zones[i].title, boldStyle("defaultFontSize25", labelColour));
        title->setAnchor(0.5f, 0.5f);
        title->setPosition(panelWidth / 2, centreY);
        squeezeToWidth(*title, itemWidth - 40);
        panel->insert(title);
        menu.titles.push_back(title);
    }
    markChosenZone(menu, chosenIndex);

    // Folded and hidden until opened: a closed panel takes no touches.
    panel->yScale = foldedScale;
    panel->alpha = 0;
    panel->isVisible = false;
    // The menu doesn't own the panel. The caller has to keep the returned reference alive, or
    // opening will find nothing to show.
    menu.panel = panel;
    menu.open = false;
    return panel;
}

void openZoneMenu(ZoneMenu& menu) {
    const auto panel = menu.panel.lock();
    if (!panel) {
        return;
    }
    // Made visible before the motion starts, because a closed panel is hidden and its unfolding
    // would not be seen.
    panel->isVisible = true;
    eng::TweenSpec motion;
    motion.to = {{eng::Prop::YScale, 1}, {eng::Prop::Alpha, 1}};
    motion.durationMs = motionMs;
    motion.easing = eng::Easing::OutCubic;
    restartTween(panelTween, panel, std::move(motion));
    turnButton(menu, 180);
    menu.open = true;
}

void closeZoneMenu(ZoneMenu& menu) {
    const auto panel = menu.panel.lock();
    if (!panel) {
        return;
    }
    eng::TweenSpec motion;
    motion.to = {{eng::Prop::YScale, foldedScale}, {eng::Prop::Alpha, 0}};
    motion.durationMs = motionMs;
    motion.easing = eng::Easing::InCubic;
    std::weak_ptr<eng::Group> weakPanel = panel;
    // The panel is hidden only once it has folded, so the motion stays visible. This must not run
    // after the menu has been opened again, or the open panel would vanish. The weak handle keeps
    // the tween from prolonging the panel's life.
    motion.onComplete = [weakPanel] {
        if (const auto folded = weakPanel.lock()) {
            folded->isVisible = false;
        }
    };
    restartTween(panelTween, panel, std::move(motion));
    turnButton(menu, 0);
    // The flag changes at once, not when the motion ends, so a toggle during folding opens the
    // menu again.
    menu.open = false;
}

void toggleZoneMenu(ZoneMenu& menu) {
    if (menu.open) {
        closeZoneMenu(menu);
    } else {
        openZoneMenu(menu);
    }
}

// Every title is recoloured, which clears the previous choice without having to remember it. An
// index past the end leaves no title marked.
void markChosenZone(ZoneMenu& menu, size_t index) {
    for (size_t i = 0; i < menu.titles.size(); ++i) {
        if (const auto title = menu.titles[i].lock()) {
            title->setColor(i == index ? accentColour : labelColour);
        }
    }
}

} // namespace app::search_ui
