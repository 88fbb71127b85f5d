/*
 * Edits UTF-8 text with a caret, input method composition and scrolling. text_ holds the committed
 * text, caret_ a byte offset in it, and composing_ the text still being composed, which is not
 * part of text_. Changes to these end in refresh(), which rebuilds layout_ for drawing, keys and
 * touches to read. Offsets in layout_ refer to the shown text, which holds bullets in a secure
 * field, so shownOffset() and textOffset() convert between the two. Focus is both a flag here and
 * a reference held by the stage; onFrame() brings the flag back in line with the stage.
 */
#include "engine/widgets/text_input.h"

#include "engine/engine.h"
#include "engine/render/render_context.h"
#include "engine/text/utf8.h"
#include "engine/widgets/text_caret.h"
#include "engine/widgets/touch_forwarding.h"
#include "engine/widgets/widget_palette.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kPadX = 10;
constexpr float kPadY = 8; // multi-line: above the first line and below the last
constexpr float kClipInset = 2;
constexpr float kCornerRadius = 6;
constexpr float kFrameWidth = 2;
constexpr float kCaretWidth = 2;
// One full cycle: 530 ms on, then 530 ms off.
constexpr double kBlinkPeriodMs = 1060;
// Limits count bytes, not characters, and apply when the options leave maxBytes at 0.
constexpr size_t kSingleLineMaxBytes = 4096;
constexpr size_t kMultiLineMaxBytes = 65536;
constexpr Color kFrame{204, 200, 194, 255};
constexpr Color kFrameFocused = widgetAccent;
constexpr Color kCaret = widgetAccent;
// Both at least 4.5:1 on the field's white, as any text must be.
constexpr Color kPlaceholder{118, 116, 114, 255};
constexpr Color kComposition{100, 100, 112, 255};

double nowMs() {
    return Engine::exists() ? Engine::current().clock().nowMs() : 0.0;
}

} // namespace

TextInput::TextInput(Options options) : options_{std::move(options)} {
    // Cleaning comes before truncating, so the limit applies to the text that is kept.
    text_ = utf8::clean(options_.text, lineBreaks());
    utf8::truncate(text_, maxBytes());
    options_.text.clear(); // the one copy of a secure text is text_
    caret_ = text_.size();
}

std::shared_ptr<TextInput> TextInput::create(Options options) {
    auto field = makeShared<TextInput>(std::move(options));
    // The sample has a capital and a descender. If measuring gives nothing, a font size of 20
    // yields a line height of 25.
    const float measured = Text::create("Ag", field->textStyle())->measuredHeight();
    field->lineHeight_ = measured > 0 ? measured : field->options_.fontSize * 1.25f;
    // Needs lineHeight_, which the vertical scrolling uses, and must run before any key or touch,
    // because those index into layout_.lines.
    field->refresh();
    forwardTouches(*field, field, &TextInput::handleTouch);
    // A strong pointer in the listener would keep the field alive for as long as the listener
    // exists.
    std::weak_ptr<TextInput> weak = field;
    if (Engine::exists()) {
        field->frame_ = Engine::current().addFrameListener([weak] {
            if (auto self = weak.lock()) {
                self->onFrame();
            }
        });
    }
    return field;
}

TextInput::~TextInput() {
    // A field dropped right after its removal, before a frame could notice, still gives the keyboard back.
    // (At engine teardown nothing is marked removed, and the stage is not touched.)
    if (focused_ && removed() && Engine::exists()) {
        Stage& stage = Engine::current().stage();
        // A focus that is still set belongs to another field and must be left alone.
        if (!stage.keyboardFocus()) {
            stage.clearKeyboardFocus();
        }
    }
}

size_t TextInput::maxBytes() const {
    if (options_.maxBytes > 0) {
        return options_.maxBytes;
    }
    return multiLine() ? kMultiLineMaxBytes : kSingleLineMaxBytes;
}

TextStyle TextInput::textStyle() const {
    TextStyle style;
    style.fontSize = options_.fontSize;
    style.color = options_.textColor;
    return style;
}

// Width of `s` in the field's font. The caret, the line breaks, the hits and the runs in draw()
// all use this one measure, so they agree on where a character lies.
float TextInput::measure(std::string_view s) const {
    if (s.empty()) {
        return 0;
    }
    if (s.back() != ' ') {
        return Text::measure(std::string(s), options_.fontSize, FontWeight::Regular);
    }
    // Text measuring leaves trailing spaces out; in a field they move the caret, so they count.
    static constexpr const char* kStop = "x";
    // "ab " is measured as "ab x" less the width of "x", so the space is no longer trailing.
    return Text::measure(std::string(s) + kStop, options_.fontSize, FontWeight::Regular) -
           Text::measure(kStop, options_.fontSize, FontWeight::Regular);
}

// Gives one bullet per character, not per byte, so an accented letter of two bytes shows as one
// bullet.
std::string TextInput::masked(std::string_view s) const {
    std::string out;
    const size_t n = utf8::countCharacters(s);
    out.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        out += kBullet;
    }
    return out;
}

std::string TextInput::shownText() const {
    return secure() ? masked(text_) : text_;
}

// Turns an offset in text_ into one in the shown text. If a bullet takes 3 bytes, a caret after
// two characters is at 6, however many bytes those characters take.
size_t TextInput::shownOffset(size_t offset) const {
    if (!secure()) {
        return offset;
    }
    return utf8::countCharacters(std::string_view(text_).substr(0, offset)) *
           std::char_traits<char>::length(kBullet);
}

// The reverse of shownOffset(). It knows nothing of a composition, so it is right only for a
// layout built without one; callers make sure that composing_ is empty first. An offset inside a
// bullet rounds down, and one past the end stops at the end of the text.
size_t TextInput::textOffset(size_t offset) const {
    if (!secure()) {
        return offset;
    }
    const size_t chars = offset / std::char_traits<char>::length(kBullet);
    size_t p = 0;
    for (size_t i = 0; i < chars && p < text_.size(); ++i) {
        p = utf8::nextBoundary(text_, p);
    }
    return p;
}

// Replaces the text from code: the caret goes to the end and a composition is dropped. Unlike
// typing, this does not call onChange.
void TextInput::setText(std::string t) {
    text_ = utf8::clean(t, lineBreaks());
    utf8::truncate(text_, maxBytes());
    caret_ = text_.size();
    composing_.clear();
    refresh();
}

bool TextInput::focused() const {
    if (!focused_ || !Engine::exists()) {
        return false;
    }
    // The flag alone can be out of date, so the stage has the last word. The cast makes both sides
    // pointers to the same base class.
    return Engine::current().stage().keyboardFocus().get() == static_cast<const TextInputTarget*>(this);
}

void TextInput::focus() {
    if (!Engine::exists() || removed()) {
        return;
    }
    auto self = std::static_pointer_cast<TextInput>(shared_from_this());
    Engine::current().stage().setKeyboardFocus(std::weak_ptr<TextInputTarget>(self));
    // Set after the stage call, so an onFocusLost() arriving during that call cannot leave the
    // flag false.
    focused_ = true;
    blinkStartMs_ = nowMs();
    refresh();
}

void TextInput::blur() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    composing_.clear();
    if (Engine::exists()) {
        Stage& stage = Engine::current().stage();
        // Clears the stage's focus only if this field still holds it; otherwise another field
        // would lose the keyboard.
        if (stage.keyboardFocus().get() == static_cast<TextInputTarget*>(this)) {
            stage.clearKeyboardFocus();
        }
    }
    refresh();
}

// The focus has already gone, so this only tidies the field's own state and makes no call to the
// stage.
void TextInput::onFocusLost() {
    focused_ = false;
    composing_.clear();
    tracker_.reset();
    refresh();
}

void TextInput::onFrame() {
    if (!focused_) {
        return;
    }
    if (removed()) {
        // The stage already ignores a removed field; forgetting it also lets the keyboard go down for good.
        focused_ = false;
        composing_.clear();
        if (Engine::exists() && !Engine::current().stage().keyboardFocus()) {
            Engine::current().stage().clearKeyboardFocus();
        }
        return;
    }
    if (!focused()) {
        // The stage moved the focus on without telling us.
        focused_ = false;
        composing_.clear();
        refresh();
        return;
    }
    // The caret blinks: the next frame that shows a change is when it next turns on or off.
    const double half = kBlinkPeriodMs / 2;
    const double sinceStart = nowMs() - blinkStartMs_;
    // The next half period boundary: 600 ms after the start, floor(600 / 530) + 1 = 2, so the
    // frame is due at 1060. Exactly on a boundary it picks the following one, so the time asked
    // for lies ahead of the time just read.
    Engine::current().requestFrameAt(blinkStartMs_ + (std::floor(sinceStart / half) + 1) * half);
}

void TextInput::insertText(const std::string& typed) {
    std::string clean = utf8::clean(typed, lineBreaks());
    // The comparison keeps the unsigned subtraction from wrapping. With a limit of 10 and 8 bytes
    // held, at most 2 more go in.
    const size_t room = maxBytes() > text_.size() ? maxBytes() - text_.size() : 0;
    utf8::truncate(clean, room);
    // Typed text takes the place of the composition, which must not stay on screen beside it.
    composing_.clear();
    text_.insert(caret_, clean);
    caret_ += clean.size();
    changed();
}

void TextInput::eraseBefore() {
    if (caret_ == 0) {
        return;
    }
    // Steps back a whole character, so a letter of several bytes is never cut in half.
    const size_t from = utf8::previousBoundary(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    changed();
}

void TextInput::eraseAfter() {
    if (caret_ >= text_.size()) {
        return;
    }
    const size_t to = utf8::nextBoundary(text_, caret_);
    text_.erase(caret_, to - caret_);
    changed();
}

// The common end of every edit. Restarting the blink shows the caret at once after a keystroke.
// onChange comes last, when the layout already matches the text, and is called through a copy, so
// the function stays alive while it runs.
void TextInput::changed() {
    blinkStartMs_ = nowMs();
    refresh();
    if (auto onChange = options_.onChange) {
        onChange(text_);
    }
}

void TextInput::onTextInput(const std::string& typed) {
    insertText(typed);
}

// Replaces the whole composition each time; an empty string ends it. text_ and the caret stay as
// they are, and onChange is not called.
void TextInput::onTextEditing(const std::string& composed) {
    composing_ = utf8::clean(composed, utf8::LineBreaks::ToSpace);
    utf8::truncate(composing_, maxBytes());
    blinkStartMs_ = nowMs();
    refresh();
}

// During a composition every key is claimed, including Tab and Escape, which are otherwise
// declined.
bool TextInput::takesKey(const KeyPress& press) const {
    return !composing_.empty() || (press.key != Key::Tab && press.key != Key::Escape);
}

void TextInput::onKey(Key key) {
    if (!composing_.empty() && key != Key::Escape) {
        return; // the input method is editing its own text; the keys are its
    }
    // Home and End act on the line as broken for display, so in wrapped text they go to the ends
    // of that row rather than of the paragraph.
    const LineSpan line = layout_.lines[layout_.caretLine];
    switch (key) {
    case Key::Return:
        if (multiLine()) {
            insertText("\n");
        } else if (auto onSubmit = options_.onSubmit) {
            onSubmit(text_);
        }
        return;
    case Key::Backspace:
        eraseBefore();
        return;
    case Key::Delete:
        eraseAfter();
        return;
    case Key::Left:
        caret_ = utf8::previousBoundary(text_, caret_);
        break;
    case Key::Right:
        caret_ = utf8::nextBoundary(text_, caret_);
        break;
    case Key::Home:
        // The line's offsets refer to the shown text and must be converted for a secure field.
        caret_ = textOffset(line.begin);
        break;
    case Key::End:
        caret_ = textOffset(line.end);
        break;
    case Key::Escape:
        blur();
        return;
    case Key::Tab:
        return;
    }
    // Only the keys that move the caret get here; the edits have already refreshed through
    // changed().
    blinkStartMs_ = nowMs();
    refresh();
}

// The area that text is clipped to. A single line is centred vertically, so it needs only a thin
// inset above and below; a width of 300 leaves 280 inside.
Rect TextInput::innerRect() const {
    if (multiLine()) {
        return {kPadX, kPadY, options_.width - 2 * kPadX, options_.height - 2 * kPadY};
    }
    return {kPadX, kClipInset, options_.width - 2 * kPadX, options_.height - 2 * kClipInset};
}

// Rebuilds the layout with the composition spliced in at the caret. "abcd" with the caret at 2 and
// "xy" being composed is shown as "abxycd", with the composition at 2 to 4 and the caret at 4.
void TextInput::refresh() {
    const std::string shown = shownText();
    const std::string comp = secure() ? masked(composing_) : composing_;
    const size_t at = shownOffset(caret_);
    Layout l;
    l.shown = shown.substr(0, at) + comp + shown.substr(at);
    l.compBegin = at;
    l.compEnd = at + comp.size();
    l.caret = l.compEnd;
    const MeasureFn fn = [this](std::string_view s) { return measure(s); };
    if (multiLine()) {
        // The caret's width is held back so that it still fits after a full line; the minimum of 1
        // guards very narrow fields.
        l.lines = breakLines(l.shown, std::max(1.0f, innerRect().w - kCaretWidth), fn);
    } else {
        l.lines = {LineSpan{0, l.shown.size()}};
    }
    l.caretLine = lineOfCaret(l.lines, l.caret);
    // Relies on at least one line being there, even for empty text.
    const LineSpan& line = l.lines[l.caretLine];
    l.caretX = measure(std::string_view(l.shown).substr(line.begin, l.caret - line.begin));
    layout_ = std::move(l);
    keepCaretInView();
}

void TextInput::keepCaretInView() {
    const Rect inner = innerRect();
    if (multiLine()) {
        const float caretTop = static_cast<float>(layout_.caretLine) * lineHeight_;
        if (caretTop < scrollY_) {
            scrollY_ = caretTop;
        }
        if (caretTop + lineHeight_ > scrollY_ + inner.h) {
            scrollY_ = caretTop + lineHeight_ - inner.h;
        }
        const float total = static_cast<float>(layout_.lines.size()) * lineHeight_;
        // After lines are deleted, this pulls the text back down instead of leaving a gap below
        // it.
        scrollY_ = std::clamp(scrollY_, 0.0f, std::max(0.0f, total - inner.h));
        scrollX_ = 0;
        return;
    }
    const float room = inner.w - kCaretWidth;
    // With an inner width of 280 the room is 278, so a caret at 300 scrolls the text by 22.
    if (layout_.caretX - scrollX_ > room) {
        scrollX_ = layout_.caretX - room;
    }
    if (layout_.caretX < scrollX_) {
        scrollX_ = layout_.caretX;
    }
    // No empty room on the right while there is hidden text on the left (after deleting at the end).
    const float total = measure(layout_.shown);
    scrollX_ = std::clamp(scrollX_, 0.0f, std::max(0.0f, total - room));
    scrollY_ = 0;
}

bool TextInput::hitTest(Vec2 canvasPoint) const {
    return DisplayObject::hitTest(canvasPoint);
}

void TextInput::placeCaretAt(Vec2 canvasPoint) {
    // The shown text contains the composition here, so its offsets would not map back to text_.
    if (!composing_.empty()) {
        return;
    }
    const Vec2 local = canvasToLocal(canvasPoint);
    const Rect inner = innerRect();
    // Must match the first line's top in draw(), or touches would land on the wrong row.
    const float firstTop = multiLine() ? inner.y : (options_.height - lineHeight_) / 2;
    size_t lineIndex = 0;
    if (multiLine() && lineHeight_ > 0) {
        const float row = std::floor((local.y - firstTop + scrollY_) / lineHeight_);
        lineIndex = static_cast<size_t>(std::clamp(row, 0.0f, static_cast<float>(layout_.lines.size() - 1)));
    }
    const LineSpan& line = layout_.lines[lineIndex];
    const MeasureFn fn = [this](std::string_view s) { return measure(s); };
    // Adding the scroll turns the touch's x into a distance from the start of the line.
    const size_t at = boundaryNearest(layout_.shown, line.begin, line.end, local.x - inner.x + scrollX_, fn);
    caret_ = textOffset(at);
    blinkStartMs_ = nowMs();
    refresh();
}

bool TextInput::handleTouch(const TouchEvent& e) {
    const auto step = tracker_.track(e, hitTest(e.pos));
    // Focus is taken on release, not on first contact; other touches are claimed without effect.
    if (step && step->outcome == PressTracker::Outcome::Released) {
        focus();
        placeCaretAt(e.pos);
    }
    return true;
}

void TextInput::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    const float w = options_.width;
    const float h = options_.height;
    const bool hasFocus = focused();
    ctx.fillRoundRect(t, w, h, kCornerRadius, options_.background, a);
    ctx.strokeRoundRect(t, w, h, kCornerRadius, kFrameWidth, hasFocus ? kFrameFocused : kFrame, a);

    const Rect inner = innerRect();
    ctx.pushClip(transformedBounds(t, inner));
    const float firstTop = multiLine() ? inner.y : (h - lineHeight_) / 2;
    const TextStyle style = textStyle();

    // Tests the shown text rather than text_, so the placeholder also gives way to a composition.
    if (layout_.shown.empty() && !options_.placeholder.empty()) {
        TextStyle ph = style;
        ph.color = kPlaceholder;
        ctx.drawText(options_.placeholder, ph, t * Affine::translate(inner.x, firstTop), a);
    }
    TextStyle compStyle = style;
    compStyle.color = kComposition;
    const std::string_view shown = layout_.shown;
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        const float top = firstTop + static_cast<float>(i) * lineHeight_ - scrollY_;
        // Rows wholly above or below the field are skipped, which saves measuring and drawing
        // them.
        if (top + lineHeight_ < 0 || top > h) {
            continue;
        }
        const LineSpan& line = layout_.lines[i];
        const float left = inner.x - scrollX_;
        // Up to three runs: before, inside and after the composition.
        const size_t cuts[] = {line.begin, std::clamp(layout_.compBegin, line.begin, line.end),
                               std::clamp(layout_.compEnd, line.begin, line.end), line.end};
        // For a line from 0 to 6 with a composition at 2 to 4, the cuts are 0, 2, 4 and 6. On a
        // line the composition does not touch, the clamps make the middle run empty, and empty
        // runs are skipped.
        for (int run = 0; run < 3; ++run) {
            const size_t from = cuts[run];
            const size_t to = cuts[run + 1];
            if (from >= to) {
                continue;
            }
            const float x =
                left + (from == line.begin ? 0.0f : measure(shown.substr(line.begin, from - line.begin)));
            const bool comp = run == 1;
            ctx.drawText(std::string(shown.substr(from, to - from)), comp ? compStyle : style,
                         t * Affine::translate(x, top), a);
            if (comp) {
                const float width = measure(shown.substr(from, to - from));
                const float under = top + lineHeight_ - 2;
                ctx.drawLine(t, {x, under}, {x + width, under}, 1.5f, kComposition, a);
            }
        }
    }
    // On during the first 530 ms of each cycle, which matches the change times onFrame() asks for.
    const bool blinkOn = std::fmod(nowMs() - blinkStartMs_, kBlinkPeriodMs) < kBlinkPeriodMs / 2;
    if (hasFocus && blinkOn) {
        const float cx = inner.x - scrollX_ + layout_.caretX;
        const float cy = firstTop + static_cast<float>(layout_.caretLine) * lineHeight_ - scrollY_;
        // The caret stops 2 units short of the line at both ends: 21 high in a line of 25.
        ctx.fillRoundRect(t * Affine::translate(cx, cy + 2), kCaretWidth, lineHeight_ - 4, 0, kCaret, a);
    }
    ctx.popClip();
    endDraw(ctx);
}

} // namespace eng
