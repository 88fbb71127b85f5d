#pragma once
#include "engine/display/group.h"

#include <memory>

namespace app {

// An empty group that owns a screen's state: put into the screen's group, it makes the state live exactly as
// long as the screen's drawing. Handlers and completions then hold the state weakly and find it gone once the
// screen is.
class StateKeeper : public eng::Group {
public:
    template <class State>
    static std::shared_ptr<State> keep(eng::Group& screen, std::shared_ptr<State> state) {
        auto keeper = makeShared<StateKeeper>();
        keeper->state_ = state;
        keeper->isVisible = false;
        screen.insert(keeper);
        return state;
    }

protected:
    StateKeeper() = default;

private:
    std::shared_ptr<void> state_;
};

} // namespace app
