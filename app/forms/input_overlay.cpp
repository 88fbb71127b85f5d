/*
 * Edits one form field at a time in a layer laid over the field's screen. Opening builds the
 * dimming layer, the panel and the native input, the last two 900 units too low, and keeps weak
 * references in the shared context; one timer then slides them up and a second focuses the input.
 * The close icon, a single-line submit and Tab all commit, which copies the input's text to the
 * field before closing, while Escape closes without the copy. Closing empties the references and
 * leaves the callback to a later timer.
 */
#include "app/forms/input_overlay.h"

#include "app/app_context.h"
#include "app/navigation.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/widgets/image_button.h"

#include <algorithm>
#include <vector>

namespace app {
namespace {

constexpr const char* dimImage = "img_bg_oscura.png";
constexpr const char* panelImage = "img_bg_input.png";
constexpr const char* closeImage = "img_btn_chiudi.png";
constexpr const char* closePressedImage = "img_btn_chiudi_hov.png";
constexpr eng::Color titleColour{51, 51, 102, 255};
constexpr eng::Color inputTextColour{51, 51, 102, 255};
constexpr float titleTop{22};
// The title is centred, so the room the icon needs on the right is kept on the left as well: 46 +
// 30 = 76 units a side. The icon takes 56 of them (10 of margin, 46 of width), leaving a gap of
// 20.
constexpr float titleMaxWidth{eng::canvasWidth - 2 * (inputOverlay::closeIconSize + 30)};
constexpr float closeIconRight{eng::canvasWidth - 10};
constexpr float closeIconTop{16};

OverlayRefs& slots() {
    return ctx().overlay;
}

void cancelTimer(const std::weak_ptr<eng::Timer>& weak) {
    if (const auto timer = weak.lock()) {
        timer->cancel();
    }
}

eng::ImageRef dimmingLayer() {
    auto dim = eng::Image::create(dimImage, eng::canvasWidth, eng::canvasHeight);
    dim->alpha = inputOverlay::dimAlpha;
    // Every touch stops here: nothing under the overlay reacts while it is open.
    dim->setTouchHandler([](const eng::TouchEvent&) { return true; });
    return dim;
}

// Commit: the field takes the input's text, keeps its text's anchor, and the overlay closes with the
// callback.
void commit(const std::weak_ptr<FormTextField>& weakField, eng::Vec2 textPlace,
            const FormEditCallback& onEdit) {
    // Once the overlay has closed the slot is empty, so a second commit stops here and the
    // callback is not scheduled twice.
    const auto input = slots().txt.lock();
    if (!input) {
        return;
    }
    if (const auto field = weakField.lock()) {
        field->setText(input->text());
        field->placeText(textPlace);
    }
    inputOverlay::close(onEdit);
}

eng::GroupRef buildPanel(const std::string& title, std::function<void()> onClose) {
    auto panel = eng::Group::create();
    const auto height = static_cast<float>(ctx().css.num("FKB_txtBgHeigth"));
    auto background = eng::Image::create(panelImage, eng::canvasWidth, height);
    background->setPosition(0, inputOverlay::panelImageOffsetY);
    panel->insert(background);

    auto caption = eng::Text::create(title, boldStyle("defaultFontSize30", titleColour));
    caption->setAnchor(0.5f, 0);
    caption->setPosition(eng::canvasWidth / 2, titleTop);
    squeezeToWidth(*caption, titleMaxWidth);
    panel->insert(caption);

    eng::ImageButton::Options close;
    close.normal = closeImage;
    close.pressed = closePressedImage;
    close.width = inputOverlay::closeIconSize;
    close.height = inputOverlay::closeIconSize;
    // A touch that began on the icon commits when it ends, wherever the finger is then: the overlay offers
    // no way to close without committing.
    close.onEvent = [onClose = std::move(onClose)](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended && onClose) {
            onClose();
        }
    };
    auto icon = eng::ImageButton::create(std::move(close));
    icon->setAnchor(1, 0);
    icon->setPosition(closeIconRight, closeIconTop);
    panel->insert(icon);
    return panel;
}

eng::TextInputRef buildInput(const std::string& text, bool multiLine, bool masked,
                             std::function<void(const std::string&)> onSubmit) {
    eng::TextInput::Options options;
    options.kind = multiLine ? eng::TextInput::Kind::MultiLine
                             : (masked ? eng::TextInput::Kind::Secure : eng::TextInput::Kind::SingleLine);
    options.width = eng::canvasWidth - 2 * inputOverlay::inputSideMargin;
    options.height = static_cast<float>(ctx().css.num(multiLine ? "FKB_txtBoxHeigth" : "FKB_txtHeigth"));
    options.fontSize = static_cast<float>(ctx().css.num("FKB_txtFontSize"));
    options.text = text;
    options.textColor = inputTextColour;
    // A multi-line input gets no submit handler, so it is committed by the close icon or by Tab.
    if (!multiLine) {
        options.onSubmit = std::move(onSubmit);
    }
    return eng::TextInput::create(std::move(options));
}

// The form field before or after this one on its screen, wrapping round; null when it is the only one.
FormTextFieldRef neighbourField(const eng::Group& screen, const FormTextField& field, bool backwards) {
    const std::vector<FormTextFieldRef> fields = formFieldsOf(screen);
    const auto at =
        std::find_if(fields.begin(), fields.end(), [&field](const auto& f) { return f.get() == &field; });
    if (at == fields.end() || fields.size() < 2) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(at - fields.begin());
    const size_t count = fields.size();
    // Adding the count before subtracting keeps the unsigned index from going below zero. With
    // three fields, backwards from 0 gives (0 + 3 - 1) % 3 = 2 and forwards from 2 gives 3 % 3 =
    // 0.
    return fields[backwards ? (index + count - 1) % count : (index + 1) % count];
}

// Desktop keys while the overlay is open (the focused input keeps the editing keys and Return): Escape closes
// it leaving the field as it was; Tab and Shift+Tab commit and open the next or previous field of the form,
// in place and focused at once. Every other key stops here, as touches do.
bool overlayKey(const eng::KeyPress& press, const std::weak_ptr<FormTextField>& weakField,
                eng::Vec2 textPlace, const FormEditCallback& onEdit,
                const std::weak_ptr<eng::Group>& weakScreen) {
    if (press.key == eng::Key::Escape) {
        inputOverlay::close();
    } else if (press.key == eng::Key::Tab) {
        const auto screen = weakScreen.lock();
        const auto field = weakField.lock();
        const FormTextFieldRef next =
            screen && field ? neighbourField(*screen, *field, press.shift) : nullptr;
        std::weak_ptr<FormTextField> weakNext = next;
        // The next field opens from the commit's callback because commit reads and closes whatever
        // overlay is open: opened any earlier, the new overlay would be the one it closed.
        commit(weakField, textPlace, [onEdit, weakNext] {
            if (onEdit) {
                onEdit();
            }
            // The form's own callback has run by now and may have changed the screen, so a next
            // field that is gone or removed is not opened.
            if (const auto shown = weakNext.lock(); shown && !shown->removed()) {
                inputOverlay::showInPlace(shown);
            }
        });
    }
    return true;
}

// The target is relative to where the object stands now: built at its place + 900, it ends at its
// place. An object already in place would be sent 900 units above it.
eng::TweenSpec slideUpFrom(float y) {
    eng::TweenSpec spec;
    spec.to = {{eng::Prop::Y, y - inputOverlay::slideDistance}};
    spec.durationMs = inputOverlay::slideMs;
    spec.easing = eng::Easing::OutCubic;
    return spec;
}

} // namespace

// A reference held elsewhere can outlive the overlay's removal from the screen, so a removed group
// counts as closed too.
eng::GroupRef inputOverlay::group() {
    auto group = slots().gr.lock();
    return group && !group->removed() ? group : nullptr;
}

eng::GroupRef inputOverlay::panel() {
    return inputOverlay::group() ? slots().inputBg.lock() : nullptr;
}

eng::TextInputRef inputOverlay::input() {
    auto input = slots().txt.lock();
    return input && !input->removed() ? input : nullptr;
}

void inputOverlay::show(const FormTextFieldRef& field, const std::string& title, FormEditCallback onEdit,
                        bool multiLine, bool masked, eng::Vec2 textPlace) {
    // This runs before the checks, so a call with a null field, or one on no screen, still closes
    // the open overlay without saving its text.
    inputOverlay::destroy();
    if (!field) {
        return;
    }
    const eng::GroupRef screen = screenOf(*field);
    if (!screen) {
        return;
    }
    std::weak_ptr<FormTextField> weakField = field;
    auto commitEdit = [weakField, textPlace, onEdit] { commit(weakField, textPlace, onEdit); };

    auto overlay = eng::Group::create();
    overlay->name = "FKB_gr";
    overlay->insert(dimmingLayer());

    const auto panelTop = static_cast<float>(ctx().css.num("FKB_txtBgY"));
    auto panel = buildPanel(title, commitEdit);
    panel->setPosition(0, panelTop + inputOverlay::slideDistance);
    overlay->insert(panel);

    // The input is the panel's sibling, not its child, so its position has to include the panel's
    // top, and each later move has to be made on both.
    auto input =
        buildInput(field->text(), multiLine, masked, [commitEdit](const std::string&) { commitEdit(); });
    input->setPosition(inputOverlay::inputSideMargin,
                       panelTop + inputOverlay::inputOffsetY + inputOverlay::slideDistance);
    overlay->insert(input);

    // The screen holds the overlay and the overlay holds this handler; a strong reference back
    // would be a cycle that keeps them alive.
    std::weak_ptr<eng::Group> weakScreen = screen;
    overlay->setKeyHandler([weakField, textPlace, onEdit, weakScreen](const eng::KeyPress& press) {
        return overlayKey(press, weakField, textPlace, onEdit, weakScreen);
    });

    screen->insert(overlay);
    OverlayRefs& overlaySlots = slots();
    overlaySlots.gr = overlay;
    overlaySlots.inputBg = panel;
    overlaySlots.txt = input;
    std::weak_ptr<eng::Group> weakOverlay = overlay;
    overlaySlots.slideTimer = stashTimer("FKB_slideUp", inputOverlay::slideDelayMs, [weakOverlay] {
        // If another overlay has opened since, the two differ and its own timer does the sliding.
        // If none is open both are null and equal, and slideUp returns at its own check.
        if (weakOverlay.lock() == inputOverlay::group()) {
            inputOverlay::slideUp();
        }
    });
}

void inputOverlay::showInPlace(const FormTextFieldRef& field) {
    if (!field) {
        return;
    }
    inputOverlay::show(field, field->title(), field->onEdit(), field->multiLine(), field->masked(),
                       field->textPlace());
    const auto panel = inputOverlay::panel();
    const auto input = inputOverlay::input();
    if (!panel || !input) {
        return;
    }
    // The call to show has already scheduled the slide; left pending, it would lift the panel and
    // input another 900 units past their place.
    cancelTimer(slots().slideTimer);
    panel->y -= inputOverlay::slideDistance;
    input->y -= inputOverlay::slideDistance;
    inputOverlay::setFocus();
}

bool inputOverlay::showFormEnd(const FormTextField& anyField, bool last) {
    const eng::GroupRef screen = screenOf(anyField);
    const std::vector<FormTextFieldRef> fields =
        screen ? formFieldsOf(*screen) : std::vector<FormTextFieldRef>{};
    if (fields.empty()) {
        return false;
    }
    inputOverlay::showInPlace(last ? fields.back() : fields.front());
    return true;
}

void inputOverlay::slideUp() {
    const auto panel = inputOverlay::panel();
    const auto input = inputOverlay::input();
    if (!panel || !input) {
        return;
    }
    // Both get the same distance, time and easing, so the input stays 70 units below the panel's
    // top all the way up.
    stashTween("FKB_slideInput", input, slideUpFrom(input->y));
    stashTween("FKB_slidePanel", panel, slideUpFrom(panel->y));
    std::weak_ptr<eng::TextInput> weakInput = input;
    // The slide lasts 500 ms, so 600 leaves 100 ms after it before the input takes the focus.
    slots().focusTimer = stashTimer("FKB_setFocus", inputOverlay::focusAfterSlideMs, [weakInput] {
        if (weakInput.lock() == inputOverlay::input()) {
            inputOverlay::setFocus();
        }
    });
}

void inputOverlay::setFocus() {
    if (const auto input = inputOverlay::input()) {
        input->focus();
    }
}

void inputOverlay::close(FormEditCallback onEdit) {
    // The blur comes before destroy, which empties the slot the input is found through.
    if (const auto input = inputOverlay::input()) {
        input->blur();
    }
    inputOverlay::destroy();
    if (onEdit) {
        // This timer is not kept in the slots, so destroy does not cancel it as it does the slide
        // and focus timers.
        stashTimer("FKB_callback", inputOverlay::callbackDelayMs, std::move(onEdit));
    }
}

// The timers are cancelled first so that neither is left to fire for an overlay that is gone. With
// nothing open the weak references fail to lock and the call changes nothing.
void inputOverlay::destroy() {
    OverlayRefs& overlaySlots = slots();
    cancelTimer(overlaySlots.slideTimer);
    cancelTimer(overlaySlots.focusTimer);
    if (const auto input = overlaySlots.txt.lock()) {
        input->removeSelf();
    }
    if (const auto overlay = overlaySlots.gr.lock()) {
        overlay->removeSelf();
    }
    overlaySlots = {};
}

} // namespace app
