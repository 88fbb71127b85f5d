#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// Something a scope ends with it: a timer, a tween, a request in flight.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void cancel() = 0;
    // Fired, finished, answered or cancelled: nothing more can come of it.
    virtual bool over() const = 0;
};

// The lifetime of a part of the app, a screen above all: what it starts (timers, tweens, requests) is made
// with the scope as owner, and its state is kept in it. Ending the scope cancels all of it at once, so no
// callback of the part runs again and nothing started for it asks whether it is still wanted. Something made
// with a scope that has already ended is cancelled at once.
class Scope {
public:
    Scope() : token_{std::make_shared<const int>(0)}, weakToken_{token_} {}
    ~Scope() { end(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool ended() const { return ended_; }
    // Cancels everything owned, then drops the kept state. Once only; later calls do nothing.
    void end();

    // Cancelled when the scope ends (at once when it has).
    void own(const std::shared_ptr<Cancellable>& thing);
    // Kept as long as the scope lasts; handlers hold it weakly and find it gone once the scope has ended.
    template <class State> std::shared_ptr<State> keep(std::shared_ptr<State> state) {
        if (!ended_) {
            kept_.push_back(state);
        }
        return state;
    }
    // Expires when the scope ends: for completions that are dropped unrun once their owner has gone.
    // Never an empty weak_ptr (that would mean "no owner"), also once the scope has ended.
    std::weak_ptr<const void> token() const { return weakToken_; }
    // The handler, run only while the scope lasts (a button's tap, a scroll view's rest): one whose scope has
    // ended does nothing (and answers a default value, `false` for "not handled").
    template <class Fn> auto guard(Fn fn) const {
        return [alive = token(), fn = std::move(fn)](auto&&... args) {
            using Result = decltype(fn(std::forward<decltype(args)>(args)...));
            if (alive.expired()) {
                return Result();
            }
            return fn(std::forward<decltype(args)>(args)...);
        };
    }
    std::size_t ownedCount() const; // owned and not over yet (tests)

private:
    void prune();

    std::shared_ptr<const int> token_;
    std::weak_ptr<const void> weakToken_;
    std::vector<std::weak_ptr<Cancellable>> owned_;
    std::vector<std::shared_ptr<void>> kept_;
    std::size_t pruneAt_{64};
    bool ended_{false};
};
using ScopeRef = std::shared_ptr<Scope>;

// A handler on state that a scope keeps: fn(state, args...) runs while the state is there, that is while the
// scope lasts. It holds the state weakly, so the control that carries the handler never keeps its screen's
// state alive (nor the state the control). Once the state has gone it answers a default value.
template <class State, class Fn> auto withKept(const std::shared_ptr<State>& state, Fn fn) {
    return [weak = std::weak_ptr<State>{state}, fn = std::move(fn)](auto&&... args) {
        using Result = decltype(fn(std::declval<State&>(), std::forward<decltype(args)>(args)...));
        const std::shared_ptr<State> self = weak.lock();
        if (!self) {
            return Result();
        }
        return fn(*self, std::forward<decltype(args)>(args)...);
    };
}

} // namespace eng
