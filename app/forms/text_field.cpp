/*
 * Draws a form field as a white face, clipped text and a frame on top, and leaves all typing to
 * the input overlay. A touch on the face opens the overlay for this field, and a commit comes back
 * through setText and placeText. The value is kept as given; masking is applied just to what is
 * drawn. The tree walk that lists a screen's visible fields gives Tab its order.
 */
#include "app/forms/text_field.h"

#include "app/app_context.h"
#include "app/forms/input_overlay.h"
#include "engine/text/utf8.h"

namespace app {
namespace {

constexpr eng::Color fieldFill{255, 255, 255, 255};
constexpr eng::Color frameGrey{198, 187, 171, 255};
constexpr eng::Color fieldTextColour{51, 51, 102, 255};
constexpr const char* bullet = "\xE2\x80\xA2";

} // namespace

namespace {

// Walks the tree depth first in child order. A hidden or removed group ends the walk there, so
// fields inside it are left out even if they are visible themselves.
void collectFields(const eng::DisplayObjectRef& object, std::vector<FormTextFieldRef>& out) {
    if (!object->isVisible || object->removed()) {
        return;
    }
    if (auto field = std::dynamic_pointer_cast<FormTextField>(object)) {
        out.push_back(std::move(field));
        return;
    }
    if (const auto* group = dynamic_cast<const eng::Group*>(object.get())) {
        for (const eng::DisplayObjectRef& child : group->children()) {
            collectFields(child, out);
        }
    }
}

} // namespace

std::vector<FormTextFieldRef> formFieldsOf(const eng::Group& screen) {
    std::vector<FormTextFieldRef> fields;
    for (const eng::DisplayObjectRef& child : screen.children()) {
        collectFields(child, fields);
    }
    return fields;
}

std::string maskedText(std::string_view text) {
    std::string out;
    // The call to next moves pos past one whole character, so a two-byte letter such as é takes
    // pos from 0 to 2 and adds one bullet.
    for (size_t pos = 0; pos < text.size();) {
        eng::utf8::next(text, pos);
        out += bullet;
    }
    return out;
}

// The text is copied from options_, not from the parameter, which has been moved from by then;
// this relies on options_ being declared before text_.
FormTextField::FormTextField(Options options) : options_{std::move(options)}, text_{options_.text} {}

std::shared_ptr<FormTextField> FormTextField::create(Options options) {
    auto field = makeShared<FormTextField>(std::move(options));
    // build needs shared_from_this, which works only once a shared_ptr owns the field, so it
    // cannot run in the constructor.
    field->build();
    return field;
}

void FormTextField::build() {
    auto face = eng::RectShape::create(options_.width, options_.height, cornerRadius);
    face->fill = fieldFill;
    std::weak_ptr<FormTextField> weak = std::static_pointer_cast<FormTextField>(shared_from_this());
    face->setTouchHandler([weak](const eng::TouchEvent& event) {
        const auto self = weak.lock();
        return self && self->handleTouch(event);
    });
    // Its touch opens the input overlay, whose input takes the keyboard focus once it has slid in.
    face->setKeyboardOnTouch(options_.masked ? eng::TouchKeyboard::Secure : eng::TouchKeyboard::Text);
    insert(face);
    // Desktop: Tab with no field open starts at the form's first field (Shift+Tab at its last).
    setKeyHandler([weak](const eng::KeyPress& press) {
        const auto self = weak.lock();
        return press.key == eng::Key::Tab && self && inputOverlay::showFormEnd(*self, press.shift);
    });

    // The text is confined to a box 5 units narrower and 2 units lower than the frame, from its own corner.
    auto clip = eng::Group::create();
    // For the default 300 by 36 frame this is 295 by 34 from (5, 2), ending at the frame's right
    // and bottom edges.
    clip->setMask(
        eng::Rect{textInsetX, textInsetY, options_.width - textInsetX, options_.height - textInsetY});
    eng::TextStyle style;
    style.fontSize = static_cast<float>(ctx().css.num("FKB_fakeInputFontSize"));
    style.color = fieldTextColour;
    shown_ = eng::Text::create(shownText(), style);
    shown_->setPosition(textInsetX, textInsetY);
    clip->insert(shown_);
    insert(clip);

    // The frame is drawn over the text, so a long text runs under it rather than over it.
    auto frame = eng::RectShape::create(options_.width, options_.height, cornerRadius);
    frame->fill.reset();
    frame->stroke = frameGrey;
    frame->strokeWidth = frameStroke;
    insert(frame);
}

void FormTextField::setText(std::string text) {
    text_ = std::move(text);
    if (shown_) {
        shown_->setText(shownText());
    }
}

std::string FormTextField::shownText() const {
    return options_.masked ? maskedText(text_) : text_;
}

// The text sits in the field's own units, so the field's position is taken off: with the field at
// (20, 100), the point (25, 102) becomes (5, 2).
void FormTextField::placeText(eng::Vec2 place) {
    if (shown_) {
        shown_->setPosition(place.x - x, place.y - y);
    }
}

bool FormTextField::handleTouch(const eng::TouchEvent& event) {
    // Only the start of a touch opens the overlay, but every phase is claimed by the return below.
    if (event.phase == eng::TouchPhase::Began) {
        inputOverlay::show(std::static_pointer_cast<FormTextField>(shared_from_this()), options_.title,
                           options_.onEdit, options_.multiLine, options_.masked, textPlace());
    }
    return true;
}

FormTextFieldRef addFormTextField(float x, float y, float width, float height, const std::string& text,
                                  eng::Group& parent, const std::string& title, FormEditCallback onEdit,
                                  bool multiLine, bool masked) {
    FormTextField::Options options;
    options.width = width;
    options.height = height;
    options.text = text;
    options.title = title;
    options.onEdit = std::move(onEdit);
    options.multiLine = multiLine;
    options.masked = masked;
    auto field = FormTextField::create(std::move(options));
    field->setPosition(x, y);
    parent.insert(field);
    return field;
}

} // namespace app
