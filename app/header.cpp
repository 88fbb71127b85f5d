#include "app/header.h"

#include "app/app_context.h"
#include "app/favourites.h"
#include "app/labels.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/widgets/image_button.h"

#include <algorithm>

namespace app {
namespace {

constexpr const char* favouritesScreen = "lista_favoriti";
constexpr const char* contactScreen = "contactus";
constexpr const char* loginScreen = "cl_login";
constexpr const char* panelTween = "langPanel";

// Header layout, canvas units. The three buttons stand in a row along the lower part of the bar, the
// favourites button at the right edge (the contact highlight runs down from it); the language tab hangs from
// the top right corner above them; the welcome line sits above the row, ending left of the favourites
// button's column.
constexpr eng::Vec2 logoTopLeft{6, 16};
constexpr eng::Vec2 favouritesCentre{594, 118};
constexpr eng::Vec2 favouritesSize{76, 73};
constexpr eng::Vec2 contactCentre{503, 118};
constexpr eng::Vec2 loginCentre{420, 116};
constexpr eng::Vec2 langButtonCentre{595, 25};
constexpr float welcomeRight{langButtonCentre.x - 45 - 12};
constexpr float welcomeTop{8};
constexpr float welcomeMaxWidth{240};
constexpr float highlightWidth{92};
constexpr float highlightHeight{270};

// The picker panel's own layout (its group's origin is the panel's top left corner on the canvas).
constexpr float panelWidth{633};
constexpr float panelHeight{164};
constexpr float flagColumnStep{112};
constexpr float firstFlagColumn{320 - 2 * flagColumnStep - 12};
constexpr float flagRowY[2]{40, 114};
constexpr eng::Vec2 closeCentre{606, 126};
constexpr size_t flagsShown{10};
constexpr size_t flagsPerRow{5};

std::string flagImage(const std::string& code) {
    return "img_flag_" + code + ".png";
}

void drawBackground(eng::Group& screen) {
    auto background = eng::Image::create("img_bg_main.png", 722, 962);
    background->setAnchor(0.5f, 0.5f);
    background->setPosition(320, 480);
    // A tap anywhere on the background closes the on-screen keyboard.
    background->setTapHandler([](eng::Vec2) {
        eng::Engine::current().stage().clearKeyboardFocus();
        return true;
    });
    screen.insert(background);

    screen.insert(eng::Image::create("img_bg_head.png", 640, headerHeight));
}

void drawLogo(eng::Group& screen) {
    auto logo = eng::Image::create("img_head_logo.png", 287, 133);
    logo->setPosition(logoTopLeft.x, logoTopLeft.y);
    std::weak_ptr<eng::DisplayObject> weakLogo = logo;
    logo->setTouchHandler([weakLogo](const eng::TouchEvent& event) {
        const auto self = weakLogo.lock();
        if (self && event.phase == eng::TouchPhase::Ended && self->hitTest(event.pos)) {
            gotoScreenNow("init_search", eng::Effect::Flip);
        }
        return true;
    });
    screen.insert(logo);
}

void drawWelcome(eng::Group& screen) {
    const ClConfig& config = ctx().clConfig;
    if (!config.loggedIn()) {
        return;
    }
    auto greeting =
        eng::Text::create(ctx().label("mobileWelcome") + ",", boldStyle("defaultFontSize22", whiteColour));
    greeting->setAnchor(1, 0);
    greeting->setPosition(welcomeRight, welcomeTop);
    squeezeToWidth(*greeting, welcomeMaxWidth);
    screen.insert(greeting);

    auto name = eng::Text::create(*config.clDett.name_full, boldStyle("defaultFontSize27", accentColour));
    name->setAnchor(1, 0);
    name->setPosition(welcomeRight, welcomeTop + greeting->measuredHeight());
    squeezeToWidth(*name, welcomeMaxWidth);
    screen.insert(name);
}

void drawFavourites(eng::Group& screen) {
    const std::string& page = ctx().currPageType;
    const bool haveFavourites = !ctx().clConfig.selectedEstates.empty();
    const bool onFavourites = page == favouritesScreen;
    const bool highlighted = page == contactScreen && haveFavourites;

    const char* image =
        onFavourites || highlighted ? "img_head_favoriteadd_active.png" : "img_head_favoriteadd.png";
    auto button = centredImageButton(image, image, favouritesSize, favouritesCentre);
    if (!onFavourites && haveFavourites) {
        button->setOnRelease([] { selectedEstatesOpen(); });
    } else {
        // Armed later by selectedEstatesAddNew when the first favourite is added on this screen.
        button->setInert(true);
    }
    screen.insert(button);

    if (highlighted) {
        auto band = eng::Image::create("img_evidenzia_contatti.png", highlightWidth, highlightHeight);
        band->setAnchor(1, 0);
        band->setPosition(640, favouritesCentre.y - favouritesSize.y / 2 - 6);
        screen.insert(band);
    }

    const size_t count = ctx().clConfig.selectedEstates.size();
    auto badge = eng::Text::create(std::to_string(count), boldStyle("defaultFontSize22", accentColour));
    badge->setAnchor(0.5f, 0.5f);
    badge->setPosition(favouritesCentre.x, favouritesCentre.y - 7);
    badge->isVisible = count > 0;
    screen.insert(badge);

    ctx().header.favouritesButton = button;
    ctx().header.favouritesBadge = badge;
}

// A header button that leads to its screen, or shows its active image and does nothing on that screen.
void drawScreenButton(eng::Group& screen, const char* target, const char* normal, const char* active,
                      eng::Vec2 size, eng::Vec2 centre) {
    const bool here = ctx().currPageType == target;
    auto button = centredImageButton(here ? active : normal, here ? active : normal, size, centre);
    if (here) {
        button->setInert(true);
    } else {
        const std::string type = target;
        button->setOnRelease([type] { standardScreenChange(type, eng::Effect::SlideFromRight); });
    }
    screen.insert(button);
}

// Moves the picker panel; a slide still running is stopped first so two never pull at the panel at once.
void slidePanel(const std::weak_ptr<eng::Group>& weakPanel, float toY, double durationMs) {
    const auto panel = weakPanel.lock();
    if (!panel || panel->removed()) {
        return;
    }
    if (const auto running = ctx().gtStash.find(panelTween);
        running != ctx().gtStash.end() && running->second) {
        running->second->cancel();
    }
    eng::TweenSpec motion;
    motion.to = {{eng::Prop::Y, toY}};
    motion.durationMs = durationMs;
    motion.delayMs = 200;
    motion.easing = eng::Easing::OutCubic;
    stashTween(panelTween, panel, std::move(motion));
}

void drawCurrentLanguage(eng::Group& screen, const std::weak_ptr<eng::Group>& panel) {
    auto button = centredImageButton("lang_sel_bg.png", "lang_sel_bg_hov.png", {90, 50}, langButtonCentre);
    button->setOnRelease([panel] { slidePanel(panel, langPanelShownY, 500); });
    screen.insert(button);

    // The flag has no listener: touches on it reach the button beneath.
    auto flag = eng::Image::create(flagImage(ctx().clConfig.langCode), 55, 40);
    flag->setAnchor(0.5f, 0.5f);
    flag->setPosition(langButtonCentre.x, langButtonCentre.y);
    screen.insert(flag);
}

eng::Vec2 flagCentre(size_t index) {
    return {firstFlagColumn + static_cast<float>(index % flagsPerRow) * flagColumnStep,
            flagRowY[index / flagsPerRow]};
}

// A soft frame behind the flag of the language in use.
void markCurrentLanguage(eng::Group& panel, eng::Vec2 centre) {
    auto frame = eng::RectShape::create(85, 66, 10);
    frame->fill = eng::Color{accentColour.r, accentColour.g, accentColour.b, 40};
    frame->stroke = accentColour;
    frame->strokeWidth = 2;
    frame->setAnchor(0.5f, 0.5f);
    frame->setPosition(centre.x, centre.y);
    panel.insert(frame);
}

void drawFlags(eng::Group& panel, const std::weak_ptr<eng::Group>& weakPanel) {
    const auto& languages = ctx().langTBL;
    const size_t shown = std::min(languages.size(), flagsShown);
    for (size_t i = 0; i < shown; ++i) {
        const LangEntry entry = languages[i];
        if (entry.code == ctx().clConfig.langCode) {
            markCurrentLanguage(panel, flagCentre(i));
        }
        eng::ImageButton::Options options;
        options.normal = flagImage(entry.code);
        options.pressed = options.normal;
        options.width = 71;
        options.height = 52;
        options.pressedWidth = 60;
        options.pressedHeight = 44;
        options.onRelease = [id = entry.id, weakPanel] {
            setLang(id);
            slidePanel(weakPanel, langPanelChosenY, 800);
        };
        panel.insert(centredImageButton(std::move(options), flagCentre(i)));
    }
}

void drawLanguagePicker(eng::Group& screen) {
    eng::GroupRef panel = eng::Group::create();
    panel->setPosition((640 - panelWidth) / 2, langPanelRestY);
    std::weak_ptr<eng::Group> weakPanel = panel;

    drawCurrentLanguage(screen, weakPanel);

    // The panel's background claims its touches, so nothing beneath reacts to them.
    auto background = centredImageButton("langs_bg.png", "langs_bg.png", {panelWidth, panelHeight},
                                         {panelWidth / 2, panelHeight / 2});
    background->setInert(true);
    panel->insert(background);

    eng::ImageButton::Options closeOptions;
    closeOptions.normal = "lang_close.png";
    closeOptions.pressed = "lang_close.png";
    closeOptions.width = 38;
    closeOptions.height = 37;
    closeOptions.pressedWidth = 33;
    closeOptions.pressedHeight = 32;
    closeOptions.onRelease = [weakPanel] { slidePanel(weakPanel, langPanelRestY, 800); };
    panel->insert(centredImageButton(std::move(closeOptions), closeCentre));

    drawFlags(*panel, weakPanel);
    // Desktop: Escape closes the picker while it is out (shown, or on its way there), like its close button.
    panel->setKeyHandler([weakPanel](const eng::KeyPress& press) {
        const auto shown = weakPanel.lock();
        if (press.key != eng::Key::Escape || !shown || shown->y <= langPanelChosenY) {
            return false;
        }
        slidePanel(weakPanel, langPanelRestY, 800);
        return true;
    });
    screen.insert(panel);
    ctx().header.languagePanel = panel;
}

} // namespace

void getMainMenu(const eng::GroupRef& screen) {
    if (!screen) {
        return;
    }
    drawBackground(*screen);
    drawLogo(*screen);
    drawWelcome(*screen);
    drawFavourites(*screen);
    drawScreenButton(*screen, contactScreen, "img_head_mail.png", "img_head_mail_active.png", {81, 59},
                     contactCentre);
    drawScreenButton(*screen, loginScreen, "img_head_omino1.png", "img_head_login_active.png", {67, 79},
                     loginCentre);
    drawLanguagePicker(*screen);
}

} // namespace app
