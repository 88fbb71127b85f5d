#pragma once
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What a form screen hands its fields: called (1 ms after the overlay closes) once an edit is committed.
using FormEditCallback = std::function<void()>;

// A form text field: a framed box drawn by the app showing the field's text. It never takes keyboard input
// itself: a touch that begins on it opens the input overlay (inputOverlay::show), whose commit writes the
// text back.
class FormTextField : public eng::Group {
public:
    struct Options {
        float width{300};
        float height{36};
        std::string text;  // the initial value, exactly as given
        std::string title; // the overlay's title
        FormEditCallback onEdit;
        bool multiLine{false};
        bool masked{false}; // shows one bullet per character; the overlay's input is secure
    };
    static std::shared_ptr<FormTextField> create(Options options);

    // The value, exactly as typed: never trimmed or otherwise changed.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // What the box shows: the value, or one bullet per character when masked.
    std::string shownText() const;

    // The top of the field's text in the parent's units: the frame's top plus 2 (where the form check hangs
    // its tooltip from).
    float textTop() const { return y + textInsetY; }
    // Where the text's top-left corner stands, in the parent's units: the frame's corner plus 5 across and 2
    // down.
    eng::Vec2 textPlace() const { return {x + textInsetX, y + textInsetY}; }
    // Places the text's top-left corner at a point in the parent's units (the anchor kept by the overlay).
    void placeText(eng::Vec2 place);

    const std::string& title() const { return options_.title; }
    const FormEditCallback& onEdit() const { return options_.onEdit; }
    bool multiLine() const { return options_.multiLine; }
    bool masked() const { return options_.masked; }
    float frameWidth() const { return options_.width; }
    float frameHeight() const { return options_.height; }

    static constexpr float textInsetX{5};
    static constexpr float textInsetY{2};
    static constexpr float cornerRadius{6};
    static constexpr float frameStroke{2};

protected:
    explicit FormTextField(Options options);

private:
    Options options_;
    std::string text_;
    eng::TextRef shown_;
    void build();
    bool handleTouch(const eng::TouchEvent& event);
};

using FormTextFieldRef = std::shared_ptr<FormTextField>;

// The form text fields shown on a screen, in the order they were built (top to bottom on every form): the
// order Tab walks.
std::vector<FormTextFieldRef> formFieldsOf(const eng::Group& screen);

// One bullet (U+2022) per character of a UTF-8 text; a malformed byte counts as one character.
std::string maskedText(std::string_view text);

// Draws a form text field into the parent at (x, y) and returns it. Every form passes FKB_singleHeigth as the
// height and its formInputCallback as the callback; only the login password is masked.
FormTextFieldRef addFormTextField(float x, float y, float width, float height, const std::string& text,
                                  eng::Group& parent, const std::string& title, FormEditCallback onEdit,
                                  bool multiLine = false, bool masked = false);

} // namespace app
