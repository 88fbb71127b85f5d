#pragma once
#include "engine/input/stage.h"

#include <SDL.h>

#include <map>

namespace eng {

class Renderer;

// Turns SDL mouse, touch, wheel, keyboard and text events of the window into stage events in canvas units.
// The mouse is finger 0 (moves count only while the left button is down); touch fingers get ids from 1.
class SdlInput {
public:
    // False when the event is not input (window events, quit...).
    bool handle(const SDL_Event& e, Stage& stage, const Renderer& renderer);
    // Pixels of wheel travel per notch, in canvas units.
    static constexpr float wheelStep = 60;

private:
    struct Finger {
        int id{0};
        Vec2 start;
    };
    bool mouseDown_{false};
    Vec2 mouseStart_;
    Vec2 mousePos_;
    std::map<SDL_FingerID, Finger> fingers_;
    int nextFinger_{1};
    void keyDown(const SDL_KeyboardEvent& k, Stage& stage);
    void finger(const SDL_TouchFingerEvent& f, Uint32 type, Stage& stage, const Renderer& renderer);
};

} // namespace eng
