/*
 * Translates SDL events into calls on the stage's dispatch methods, with pointer positions first
 * mapped to canvas units by the renderer. The start position is kept from press to release, so
 * each phase of a touch carries it. Nothing is queued: the stage's handlers run inside handle(),
 * before it returns.
 */
#include "engine/input/sdl_input.h"

#include "engine/render/renderer.h"

#include <optional>

namespace eng {
namespace {

// Keys with no case here give nullopt, which keyDown() drops; typed characters arrive through
// SDL_TEXTINPUT instead.
std::optional<Key> keyOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_TAB:
        return Key::Tab;
    default:
        return std::nullopt;
    }
}

} // namespace

bool SdlInput::handle(const SDL_Event& e, Stage& stage, const Renderer& renderer) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. Handling those too
        // would report one touch twice, as id 0 and as a finger.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
            return true; // touches arrive as finger events of their own
        }
        mousePos_ = renderer.windowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown_ = true;
            mouseStart_ = mousePos_;
            stage.dispatchTouch({TouchPhase::Began, mousePos_, mouseStart_, 0});
        } else if (mouseDown_) {
            // A release without a press seen here is dropped, so no Ended goes out for id 0
            // without its Began.
            mouseDown_ = false;
            stage.dispatchTouch({TouchPhase::Ended, mousePos_, mouseStart_, 0});
        }
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        mousePos_ = renderer.windowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        if (mouseDown_) {
            stage.dispatchTouch({TouchPhase::Moved, mousePos_, mouseStart_, 0});
        }
        return true;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        // preciseY keeps fractions of a notch: 0.25 becomes 15 canvas units.
        float dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dy = -dy;
        }
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        stage.dispatchWheel(renderer.windowToCanvas({static_cast<float>(mx), static_cast<float>(my)}),
                            dy * wheelStep);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger, e.type, stage, renderer);
        return true;
    case SDL_TEXTINPUT:
        stage.dispatchText(e.text.text);
        return true;
    case SDL_TEXTEDITING:
        stage.dispatchEditing(e.edit.text);
        return true;
    case SDL_KEYDOWN:
        keyDown(e.key, stage);
        return true;
    default:
        return false;
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& f, Uint32 type, Stage& stage, const Renderer& renderer) {
    const Vec2 pos = renderer.normalisedToCanvas({f.x, f.y});
    if (type == SDL_FINGERDOWN) {
        Finger& fin = fingers_[f.fingerId];
        // SDL may use a fingerId again after the finger lifts, so each touch takes a new number:
        // the first is 1, the next 2, even when they do not overlap.
        fin.id = nextFinger_++;
        fin.start = pos;
        stage.dispatchTouch({TouchPhase::Began, pos, pos, fin.id});
        return;
    }
    auto it = fingers_.find(f.fingerId);
    if (it == fingers_.end()) {
        return;
    }
    // A copy, because the erase below destroys the entry while its start and id are still needed.
    const Finger fin = it->second;
    if (type == SDL_FINGERUP) {
        fingers_.erase(it);
        stage.dispatchTouch({TouchPhase::Ended, pos, fin.start, fin.id});
    } else {
        stage.dispatchTouch({TouchPhase::Moved, pos, fin.start, fin.id});
    }
}

void SdlInput::keyDown(const SDL_KeyboardEvent& k, Stage& stage) {
    const bool ctrl = (k.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (ctrl && k.keysym.sym == SDLK_v) {
        // The clipboard text goes in as if typed. SDL allocates the string, so it is freed even
        // when it is empty.
        if (char* clip = SDL_GetClipboardText()) {
            if (*clip != '\0') {
                stage.dispatchText(clip);
            }
            SDL_free(clip);
        }
        return;
    }
    const std::optional<Key> key = keyOf(k.keysym.sym);
    // Shift is the only modifier passed on: Ctrl+Left reaches the stage as a plain Left.
    if (key) {
        stage.dispatchKey(KeyPress{*key, (k.keysym.mod & KMOD_SHIFT) != 0});
    }
}

} // namespace eng
