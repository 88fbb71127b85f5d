/*
 * Draws the sort button with its drop-down and reports the picked key and direction to the owner's
 * callback. Presses go through toggle, open and close, which set open_ and leave the motion to
 * animatePanel; a pick goes through choose, which closes the panel before calling out. The control
 * does not store the sort in force: the owner writes it to clConfig and then calls
 * showCurrentIcon, which renews the icon and the ring. Display objects are held weakly, so once
 * the screen is gone the methods find nothing to change.
 */
#include "screens/lists/sort_control.h"

#include "app/app_context.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"

namespace app::lists {
namespace {

constexpr float panelWidth = 420;
constexpr float panelHeight = 250;
// Closed, the panel is squashed to a hundredth of its height, 2.5 of 250 units, and not to zero.
constexpr float closedScale = 0.01f;
constexpr double panelMs = 300;
constexpr float choiceSize = 64;
constexpr float choicePressedSize = 56;
constexpr float choiceRowsTop = 18;
constexpr float choiceRowGap = 7;
constexpr float choiceLabelX = 28;
constexpr float ascendingX = 290;
constexpr float descendingX = 368;
constexpr float buttonLabelX = 24;
constexpr eng::Vec2 iconCentre{350, 40};
constexpr float iconSize = 64;
constexpr double swellMs = 200;
constexpr double settleMs = 300;
constexpr float ringSize = 76;
constexpr float ringWidth = 3;

eng::ImageButtonRef choiceButton(const std::string& image, eng::Vec2 centre,
                                 std::function<void()> onRelease) {
    eng::ImageButton::Options options;
    options.normal = image;
    options.width = choiceSize;
    options.height = choiceSize;
    options.pressedWidth = choicePressedSize;
    options.pressedHeight = choicePressedSize;
    options.onRelease = std::move(onRelease);
    return centredImageButton(std::move(options), centre);
}

} // namespace

std::shared_ptr<SortControl> SortControl::create(eng::Group& screen, Chosen chosen) {
    // make_shared cannot reach the private constructor, but a class local to a member function
    // can, and its own implicit constructor is public.
    struct Made final : SortControl {};
    std::shared_ptr<SortControl> control = std::make_shared<Made>();
    control->chosen_ = std::move(chosen);
    // The build methods call weak_from_this, which gives an empty pointer unless a shared_ptr
    // already owns the control, so they cannot move into the constructor.
    control->buildPanel(screen);
    control->buildButton(screen);
    return control;
}

void SortControl::buildPanel(eng::Group& screen) {
    auto panel = eng::Group::create();
    panel->setPosition(buttonArea.x, panelTop);

    auto sheet = eng::Image::create("img_bg_ordina_tendina.png", panelWidth, panelHeight);
    // The sheet holds every touch, so nothing of the list beneath reacts to one between the buttons.
    sheet->setTouchHandler([](const eng::TouchEvent&) { return true; });
    panel->insert(sheet);

    std::weak_ptr<SortControl> weak = weak_from_this();
    // Row centres are 64 + 7 = 71 units apart: 50, 121, 192. The third row ends at 192 + 32 = 224,
    // within the sheet's 250; a fourth would end at 295 and stick out.
    float rowCentre = choiceRowsTop + choiceSize / 2;
    for (const SortKey& key : ctx().ordinaList) {
        auto label = eng::Text::create(ctx().label(key.lbl), boldStyle("defaultFontSize27", labelColour));
        label->setAnchor(0, 0.5f);
        label->setPosition(choiceLabelX, rowCentre);
        // Leaves 8 units before the ascending button: 290 - 32 - 28 - 8 = 222.
        squeezeToWidth(*label, ascendingX - choiceSize / 2 - choiceLabelX - 8);
        panel->insert(label);
        // Makes the release action for one direction. It copies the sort key, since the action
        // outlives this loop, while how points to a literal that lasts for the whole run. The
        // open_ test ignores presses on a panel that is still visible while it folds.
        const auto pick = [weak, orderBy = key.orderBy](const char* how) {
            return [weak, orderBy, how] {
                if (const auto self = weak.lock(); self && self->open_) {
                    self->choose(orderBy, how);
                }
            };
        };
        panel->insert(choiceButton(key.img_asc, {ascendingX, rowCentre}, pick("asc")));
        panel->insert(choiceButton(key.img_desc, {descendingX, rowCentre}, pick("desc")));
        // These strings must have the form markCurrentChoice builds from clConfig, with the same
        // "asc" and "desc" that pick passes on, or the ring finds no button.
        choiceCentres_.push_back({key.orderBy + "/asc", {ascendingX, rowCentre}});
        choiceCentres_.push_back({key.orderBy + "/desc", {descendingX, rowCentre}});
        rowCentre += choiceSize + choiceRowGap;
    }

    // A corner radius of half the size makes the shape a circle, and without a fill the button
    // shows through. At 76 units it stands 6 outside the 64 unit button on each side.
    auto ring = eng::RectShape::create(ringSize, ringSize, ringSize / 2);
    ring->fill.reset();
    ring->stroke = accentColour;
    ring->strokeWidth = ringWidth;
    ring->setAnchor(0.5f, 0.5f);
    panel->insert(ring);
    currentRing_ = ring;

    // The same values as the end of a closing motion, so the first opening starts from where later
    // ones do.
    panel->yScale = closedScale;
    panel->alpha = 0;
    panel->isVisible = false;
    // Desktop: Escape closes the open drop-down (a closed one is hidden and is offered no keys).
    panel->setKeyHandler([weak = weak_from_this()](const eng::KeyPress& press) {
        const auto control = weak.lock();
        if (press.key != eng::Key::Escape || !control || !control->open_) {
            return false;
        }
        control->close();
        return true;
    });
    screen.insert(panel);
    panel_ = panel;
    // Has to follow the loop above, which fills choiceCentres_.
    markCurrentChoice();
}

void SortControl::markCurrentChoice() {
    const auto ring = currentRing_.lock();
    if (!ring) {
        return;
    }
    const std::string current = ctx().clConfig.orderBy + "/" + ctx().clConfig.orderHow;
    // Hidden first, so an order that matches no button leaves no ring behind.
    ring->isVisible = false;
    for (const auto& [choice, centre] : choiceCentres_) {
        if (choice == current) {
            ring->setPosition(centre.x, centre.y);
            ring->isVisible = true;
        }
    }
}

void SortControl::buildButton(eng::Group& screen) {
    auto group = eng::Group::create();
    group->setPosition(buttonArea.x, buttonArea.y);

    std::weak_ptr<SortControl> weak = weak_from_this();
    eng::ImageButton::Options options;
    options.normal = "img_btn_ordina.png";
    options.pressed = "img_btn_ordina_hov.png";
    options.width = buttonArea.w;
    options.height = buttonArea.h;
    options.onRelease = [weak] {
        if (const auto self = weak.lock()) {
            self->toggle();
        }
    };
    auto button = eng::ImageButton::create(std::move(options));
    button->setAnchor(0, 0);
    group->insert(button);

    auto label =
        eng::Text::create(ctx().label("mobileOrderBy") + ":", boldStyle("defaultFontSize27", labelColour));
    label->setAnchor(0, 0.5f);
    label->setPosition(buttonLabelX, buttonArea.h / 2);
    // Ends the label 10 units before the icon: 350 - 32 - 24 - 10 = 284.
    squeezeToWidth(*label, iconCentre.x - iconSize / 2 - buttonLabelX - 10);
    group->insert(label);

    auto icon = eng::Image::create(orderByGetImg(), iconSize, iconSize);
    icon->setAnchor(0.5f, 0.5f);
    icon->setPosition(iconCentre.x, iconCentre.y);
    group->insert(icon);
    icon_ = icon;

    screen.insert(group);
    button_ = group;
}

void SortControl::toggle() {
    if (open_) {
        close();
    } else {
        open();
    }
}

void SortControl::open() {
    // open_ changes at once while the panel needs 300 ms to follow, so a second press midway
    // already turns the motion round.
    open_ = true;
    animatePanel(true);
}

void SortControl::close() {
    open_ = false;
    animatePanel(false);
}

void SortControl::animatePanel(bool opening) {
    const auto panel = panel_.lock();
    if (!panel) {
        return;
    }
    // One motion at a time: a toggle during the previous one takes over from where it is.
    if (const auto running = panelTween_.lock()) {
        // A closing motion left running would hide the newly opened panel when it completes.
        running->cancel();
    }
    eng::TweenSpec motion;
    motion.durationMs = panelMs;
    if (opening) {
        // Shown before the motion starts, or the unfolding would not be seen.
        panel->isVisible = true;
        motion.to = {{eng::Prop::YScale, 1}, {eng::Prop::Alpha, 1}};
        motion.easing = eng::Easing::OutCubic;
    } else {
        motion.to = {{eng::Prop::YScale, closedScale}, {eng::Prop::Alpha, 0}};
        motion.easing = eng::Easing::InCubic;
        std::weak_ptr<eng::Group> weakPanel = panel;
        // Hidden only when the motion has ended, so the panel is seen to fold.
        motion.onComplete = [weakPanel] {
            if (const auto closed = weakPanel.lock()) {
                closed->isVisible = false;
            }
        };
    }
    panelTween_ = stashTween("sortPanel", panel, std::move(motion));
}

void SortControl::choose(const std::string& orderBy, const std::string& orderHow) {
    // Closing first makes open_ false before the owner is called, so another press during the fold
    // chooses nothing.
    close();
    if (chosen_) {
        chosen_(orderBy, orderHow);
    }
}

void SortControl::showCurrentIcon() {
    const auto group = button_.lock();
    if (!group) {
        return;
    }
    if (const auto old = icon_.lock()) {
        old->removeSelf();
    }
    // A new image takes the old one's place, so it starts at its normal size even if the old one
    // was still swelling.
    auto icon = eng::Image::create(orderByGetImg(), iconSize, iconSize);
    icon->setAnchor(0.5f, 0.5f);
    icon->setPosition(iconCentre.x, iconCentre.y);
    group->insert(icon);
    icon_ = icon;
    markCurrentChoice();

    eng::TweenSpec swell;
    swell.to = {{eng::Prop::Scale, 1.5f}};
    swell.durationMs = swellMs;
    swell.easing = eng::Easing::OutCubic;
    stashTween("sortIconSwell", icon, std::move(swell));

    eng::TweenSpec settle;
    settle.to = {{eng::Prop::Scale, 1}};
    settle.durationMs = settleMs;
    // The shrinking waits for the swelling to end: up to 96 units by 200 ms, back to 64 by 500 ms.
    // The two are stashed under different names because both are pending at once.
    settle.delayMs = swellMs;
    settle.easing = eng::Easing::OutCubic;
    stashTween("sortIconSettle", icon, std::move(settle));
}

} // namespace app::lists
