#pragma once
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/input/stage.h"
#include "engine/text/line_breaker.h"
#include "engine/text/utf8.h"
#include "engine/widgets/press_tracker.h"
#include "engine/widgets/widget_palette.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

// A native-style text field: single-line, secure (shows bullets, never exposes its text in dump or console)
// or multi-line. Focus raises the keyboard (desktop: SDL text input with IME composition and paste); return
// submits. Any UTF-8 is accepted; backspace removes one whole character. Removing the field releases the
// focus. The field draws itself (frame, text, composition, caret), so automation sees it as one "input"
// object.
class TextInput : public Group, public TextInputTarget {
public:
    enum class Kind { SingleLine, Secure, MultiLine };
    struct Options {
        Kind kind{Kind::SingleLine};
        float width{540};
        float height{36};
        float fontSize{16};
        std::string text;
        std::string placeholder; // shown in grey while the field is empty
        Color textColor{widgetInk};
        Color background{255, 255, 255, 255};
        size_t maxBytes{0}; // 0 = 4096 (single-line, secure) or 65536 (multi-line)
        std::function<void(const std::string&)> onSubmit; // return pressed (single-line and secure)
        std::function<void(const std::string&)> onChange;
    };
    static std::shared_ptr<TextInput> create(Options options);
    ~TextInput() override;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    void focus(); // takes the keyboard focus
    void blur();  // gives it up
    bool focused() const;
    std::string shownText() const;          // what the field shows: bullets for a secure field
    size_t caret() const { return caret_; } // byte offset in text()
    const std::string& composition() const { return composing_; }

    std::string kind() const override { return "input"; }
    std::string label() const override { return shownText(); }
    Vec2 size() const override { return {options_.width, options_.height}; }
    Rect localBounds() const override { return {0, 0, options_.width, options_.height}; }
    Rect drawnBounds() const override { return localBounds(); } // it draws its own box, not only children
    bool hitTest(Vec2 canvasPoint) const override;
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

    void onTextInput(const std::string& typed) override;
    void onTextEditing(const std::string& composed) override;
    void onKey(Key key) override;
    bool secureEntry() const override { return secure(); }
    void onFocusLost() override;
    // Tab and Escape are the screen's (moving between fields, closing), except while an input method
    // composes.
    bool takesKey(const KeyPress& press) const override;

    static constexpr const char* kBullet = "\xE2\x80\xA2"; // U+2022

protected:
    explicit TextInput(Options options);

private:
    // What is drawn, recomputed after every change: the shown text with the composition at the caret.
    struct Layout {
        std::string shown;
        size_t compBegin{0};
        size_t compEnd{0};
        size_t caret{0};
        std::vector<LineSpan> lines;
        size_t caretLine{0};
        float caretX{0};
    };
    Options options_;
    std::string text_;
    std::string composing_;
    size_t caret_{0};
    bool focused_{false};
    double blinkStartMs_{0};
    float lineHeight_{0};
    float scrollX_{0};
    float scrollY_{0};
    Layout layout_;
    PressTracker tracker_;
    std::shared_ptr<void> frame_;

    bool secure() const { return options_.kind == Kind::Secure; }
    bool multiLine() const { return options_.kind == Kind::MultiLine; }
    // A line break stays in a multi-line field and becomes a space in a one-line one.
    utf8::LineBreaks lineBreaks() const {
        return multiLine() ? utf8::LineBreaks::Keep : utf8::LineBreaks::ToSpace;
    }
    size_t maxBytes() const;
    TextStyle textStyle() const;
    float measure(std::string_view s) const;
    std::string masked(std::string_view s) const;
    size_t shownOffset(size_t textOffset) const;
    size_t textOffset(size_t shownOffset) const;
    void insertText(const std::string& typed);
    void eraseBefore();
    void eraseAfter();
    void changed();
    void refresh();
    void keepCaretInView();
    void placeCaretAt(Vec2 canvasPoint);
    bool handleTouch(const TouchEvent& e);
    void onFrame();
    Rect innerRect() const;
};

using TextInputRef = std::shared_ptr<TextInput>;

} // namespace eng
