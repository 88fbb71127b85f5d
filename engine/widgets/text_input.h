#pragma once
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/input/stage.h"

#include <functional>
#include <string>

namespace eng {

// A native-style text field: single-line, secure (shows bullets, never exposes its text in dump or console) or
// multi-line. Focus raises the keyboard (desktop: SDL text input with IME composition and paste); return submits.
// Any UTF-8 is accepted; backspace removes one whole character. Removing the field releases the focus.
class TextInput : public Group, public TextInputTarget {
public:
    enum class Kind { SingleLine, Secure, MultiLine };
    struct Options {
        Kind kind{Kind::SingleLine};
        float width{540};
        float height{36};
        float fontSize{16};
        std::string text;
        Color textColor{51, 51, 102, 255};
        Color background{255, 255, 255, 255};
        std::function<void(const std::string&)> onSubmit; // return pressed (single-line and secure)
        std::function<void(const std::string&)> onChange;
    };
    static std::shared_ptr<TextInput> create(Options options);
    ~TextInput() override;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    void focus();   // takes the keyboard focus
    void blur();    // gives it up
    bool focused() const;
    std::string shownText() const; // what the field shows: bullets for a secure field

    std::string kind() const override { return "input"; }
    std::string label() const override { return shownText(); }

    void onTextInput(const std::string& utf8) override;
    void onTextEditing(const std::string& utf8) override;
    void onKey(Key key) override;
    void onFocusLost() override;

protected:
    explicit TextInput(Options options);

private:
    Options options_;
    std::string text_;
    std::string composing_;
    RectShapeRef bg_;
    TextRef shown_;
    RectShapeRef caret_;
    void refresh();
};

using TextInputRef = std::shared_ptr<TextInput>;

// Removes the last UTF-8 character of a text (never leaves a broken sequence).
void popUtf8Char(std::string& text);

} // namespace eng
