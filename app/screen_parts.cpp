/*
 * Builds the parts that screens have in common and, for the strip and the back button, inserts
 * them into the caller's group. Dates, labels and the sort order are read from the shared ctx() at
 * the moment of the call, so a strip already drawn keeps its text when the configuration changes
 * later. newScreenWithHeader also writes to that context, and the screen it returns is the
 * caller's to fill.
 */
#include "app/screen_parts.h"

#include "app/app_context.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"

namespace app {
namespace {

constexpr const char* defaultSortIcon = "img_ico_ordina_default.png";
constexpr float stripTextLeft{20};
constexpr float stripTextMaxWidth{600};

} // namespace

eng::ImageButtonRef centredImageButton(const std::string& normal, const std::string& pressed, eng::Vec2 size,
                                       eng::Vec2 centre, std::function<void()> onRelease) {
    eng::ImageButton::Options options;
    options.normal = normal;
    options.pressed = pressed;
    options.width = size.x;
    options.height = size.y;
    options.onRelease = std::move(onRelease);
    return centredImageButton(std::move(options), centre);
}

eng::ImageButtonRef centredImageButton(eng::ImageButton::Options options, eng::Vec2 centre) {
    auto button = eng::ImageButton::create(std::move(options));
    button->setAnchor(0.5f, 0.5f);
    button->setPosition(centre.x, centre.y);
    return button;
}

eng::GroupRef newScreenWithHeader(const std::string& type) {
    // Set before the header and strip are drawn, so whatever they run already finds the new type
    // in the context.
    ctx().currPageType = type;
    eng::GroupRef screen = eng::Group::create();
    getMainMenu(screen);
    getLastSearchDates(*screen);
    return screen;
}

std::string slashDate(const CalDate& date) {
    return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" + std::to_string(date.year);
}

std::string getDatesPaxTxt() {
    const ClConfig& config = ctx().clConfig;
    return ctx().label("mobileDateFrom") + " " + slashDate(config.dataCheckin) + " " +
           ctx().label("mobileDateTo") + " " + slashDate(config.dataCheckout) + " " +
           ctx().label("mobileFor") + " " + std::to_string(config.guestsNum) + " pax";
}

void getLastSearchDates(eng::Group& screen) {
    // 648 wide and centred on 320, the bar runs from -4 to 644.
    auto bar = eng::Image::create("img_datebg.png", 648, dateStripHeight);
    bar->setAnchor(0.5f, 0);
    bar->setPosition(320, dateStripTop);
    screen.insert(bar);

    auto text = eng::Text::create(getDatesPaxTxt(), boldStyle("defaultFontSize25", whiteColour));
    text->setAnchor(0, 0.5f);
    // The vertical middle of the strip, 166 + 62 / 2 = 197, matches the text's anchor of 0, 0.5:
    // left edge at 20, centred in height.
    text->setPosition(stripTextLeft, dateStripTop + dateStripHeight / 2);
    // The labels' length varies, so a long text is narrowed to 600 and ends by x = 620.
    squeezeToWidth(*text, stripTextMaxWidth);
    screen.insert(text);
}

void getBackBtn(eng::Group& screen, const std::string& target, eng::Effect effect, float x, float y) {
    // The handlers keep their own copies of target and effect, as they run long after this call
    // has returned.
    screen.insert(centredImageButton("img_btnbackdet.png", "img_btnbackdethov.png", {85, 85}, {x, y},
                                     [target, effect] { standardScreenChange(target, effect); }));
    // Desktop: Escape is the back button. On the screen itself, so whatever is open above it (the language
    // picker, a drop-down, the input overlay) takes Escape first.
    screen.setKeyHandler([target, effect](const eng::KeyPress& press) {
        // Returning false leaves other keys unclaimed.
        if (press.key != eng::Key::Escape) {
            return false;
        }
        standardScreenChange(target, effect);
        return true;
    });
}

eng::GroupRef greyButton(const std::string& text, float width, float height, eng::TouchHandler handler) {
    eng::GroupRef group = eng::Group::create();

    eng::ImageButton::Options options;
    options.normal = "img_btn_griggio.png";
    options.pressed = "img_btn_griggio_hov.png";
    options.width = width;
    options.height = height;
    // With no handler, onEvent stays unset rather than wrapping an empty function, which would
    // throw when called. The wrapper drops the handler's bool, so its answer doesn't decide
    // whether the touch is claimed.
    if (handler) {
        options.onEvent = [handler = std::move(handler)](const eng::TouchEvent& event) { handler(event); };
    }
    auto button = eng::ImageButton::create(std::move(options));
    group->insert(button);

    auto caption = eng::Text::create(text, boldStyle("defaultFontSize25", labelColour));
    caption->setAnchor(0.5f, 0.5f);
    caption->setPosition(width / 2, height / 2);
    group->insert(caption);
    return group;
}

std::string orderByGetImg() {
    const ClConfig& config = ctx().clConfig;
    for (const SortKey& key : ctx().ordinaList) {
        // The empty test matters when a key has an empty orderBy itself: without it, that key
        // would match although no sort is chosen.
        if (config.orderBy.empty() || key.orderBy != config.orderBy) {
            continue;
        }
        if (config.orderHow == "asc") {
            return key.img_asc;
        }
        if (config.orderHow == "desc") {
            return key.img_desc;
        }
        // The first key with the right orderBy settles the search; an orderHow other than exactly
        // "asc" or "desc" gives the default icon, even if a later key has the same orderBy.
        break;
    }
    return defaultSortIcon;
}

bool returnFalseEvent(const eng::TouchEvent& /*event*/) {
    return false;
}

} // namespace app
