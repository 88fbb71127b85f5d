/*
 * Runs the label pass through changeLang and gives it a callback that draws a panel with a button;
 * releasing the button starts the same pass again. The loop closes through runPassWithRetry, so a
 * second failure builds a new panel with new captures. The callbacks hold the screen and the panel
 * by weak pointer, so neither keeps a screen alive after it is left.
 */
#include "app/pass_retry.h"

#include "app/loading.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/widgets/text_button.h"

#include <memory>

namespace app {
namespace {

constexpr float panelTop = 660;
constexpr float panelWidth = 520;
constexpr float panelHeight = 200;
constexpr float retryWidth = 240;
constexpr float retryHeight = 70;

void showRetryPanel(const std::weak_ptr<eng::Group>& weakScreen, bool hadIndicator) {
    const auto screen = weakScreen.lock();
    // The callback can come after the screen is gone or removed; nothing is drawn then and
    // hideLoading isn't reached.
    if (!screen || screen->removed()) {
        return;
    }
    hideLoading();
    auto panel = eng::Group::create();
    // Centres the panel on x = 320: 320 - 520 / 2 = 60, so it spans 60 to 580.
    panel->setPosition(320 - panelWidth / 2, panelTop);
    screen->insert(panel);

    auto backing = eng::RectShape::create(panelWidth, panelHeight, 18);
    backing->fill = eng::Color{255, 250, 240, 235};
    backing->stroke = accentColour;
    backing->strokeWidth = 2;
    panel->insert(backing);

    eng::TextStyle style = boldStyle("defaultFontSize27", labelColour);
    style.align = eng::TextAlign::Center;
    style.wrapWidth = panelWidth - 40;
    auto message = eng::Text::create(passFailedMessage, style);
    message->setAnchor(0.5f, 0.5f);
    message->setPosition(panelWidth / 2, 52);
    panel->insert(message);

    eng::TextButton::Options options;
    options.label = passRetryCaption;
    options.width = retryWidth;
    options.height = retryHeight;
    options.fontSize = cssFontSize("defaultFontSize30");
    // Weak, because the panel holds the button and the button holds this handler: a strong
    // reference would close a cycle.
    std::weak_ptr<eng::Group> weakPanel = panel;
    options.onRelease = [weakScreen, weakPanel, hadIndicator] {
        if (auto shown = weakPanel.lock()) {
            shown->removeSelf();
        }
        if (auto current = weakScreen.lock()) {
            // The indicator must be back before the pass restarts, since runPassWithRetry reads
            // loadingShown() again for the next round.
            if (hadIndicator) {
                showLoading(*current);
            }
            runPassWithRetry(current);
        }
    };
    auto retry = eng::TextButton::create(std::move(options));
    // The button's origin is its top left corner.
    retry->setPosition((panelWidth - retryWidth) / 2, panelHeight - retryHeight - 26);
    panel->insert(retry);
}

} // namespace

void runPassWithRetry(const eng::GroupRef& screen) {
    std::weak_ptr<eng::Group> weakScreen = screen;
    // Read before the pass starts, because showRetryPanel hides the indicator.
    const bool hadIndicator = loadingShown();
    changeLang([weakScreen, hadIndicator] { showRetryPanel(weakScreen, hadIndicator); });
}

} // namespace app
