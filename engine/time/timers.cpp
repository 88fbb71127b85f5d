#include "engine/time/timers.h"

#include <algorithm>

namespace eng {

TimerRef Timers::after(double delayMs, std::function<void()> fn) {
    auto timer = std::make_shared<Timer>();
    timer->dueMs_ = clock_.nowMs() + std::max(0.0, delayMs);
    timer->periodMs_ = std::max(0.0, delayMs);
    timer->remaining_ = 1;
    timer->fn_ = std::move(fn);
    timer->seq_ = nextSeq_++;
    timers_.push_back(timer);
    return timer;
}

TimerRef Timers::every(double periodMs, std::function<void()> fn, int iterations) {
    auto timer = std::make_shared<Timer>();
    // A period of 0 would fire without end inside one update; one frame's worth of time is the least.
    timer->periodMs_ = std::max(1.0, periodMs);
    timer->dueMs_ = clock_.nowMs() + timer->periodMs_;
    timer->remaining_ = std::max(0, iterations);
    timer->fn_ = std::move(fn);
    timer->seq_ = nextSeq_++;
    timers_.push_back(timer);
    return timer;
}

TimerRef Timers::after(double delayMs, std::function<void()> fn, Scope& owner) {
    TimerRef timer = after(delayMs, std::move(fn));
    owner.own(timer);
    return timer;
}

TimerRef Timers::every(double periodMs, std::function<void()> fn, int iterations, Scope& owner) {
    TimerRef timer = every(periodMs, std::move(fn), iterations);
    owner.own(timer);
    return timer;
}

void Timers::update() {
    const double now = clock_.nowMs();
    // Only timers that existed when the update began may fire in it: one started by a callback with delay 0
    // fires on the next update, as documented.
    std::vector<TimerRef> due;
    for (const TimerRef& t : timers_) {
        if (t->pending() && t->dueMs_ <= now) {
            due.push_back(t);
        }
    }
    std::sort(due.begin(), due.end(), [](const TimerRef& a, const TimerRef& b) {
        return a->dueMs_ != b->dueMs_ ? a->dueMs_ < b->dueMs_ : a->seq_ < b->seq_;
    });
    for (const TimerRef& t : due) {
        if (!t->pending()) {
            continue; // cancelled by an earlier callback
        }
        if (t->remaining_ == 1) {
            t->finished_ = true;
        } else {
            if (t->remaining_ > 1) {
                --t->remaining_;
            }
            t->dueMs_ += t->periodMs_;
        }
        // Copy: the callback may cancel or drop the last outside reference to its own timer.
        const TimerRef keep = t;
        const std::function<void()> fn = t->fn_;
        if (fn) {
            fn();
        }
        if (t->finished_) {
            t->fn_ = nullptr; // releases what the callback captured
        }
    }
    std::erase_if(timers_, [](const TimerRef& t) {
        if (!t->pending()) {
            t->fn_ = nullptr;
            return true;
        }
        return false;
    });
}

std::optional<double> Timers::nextDueMs() const {
    std::optional<double> next;
    for (const TimerRef& t : timers_) {
        if (t->pending() && (!next || t->dueMs_ < *next)) {
            next = t->dueMs_;
        }
    }
    return next;
}

size_t Timers::pendingCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const TimerRef& t) {
        return t->pending() && t->remaining_ != 0;
    }));
}

void Timers::cancelAll() {
    for (const TimerRef& t : timers_) {
        t->cancel();
        t->fn_ = nullptr;
    }
    timers_.clear();
}

} // namespace eng
