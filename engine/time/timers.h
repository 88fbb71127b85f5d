#pragma once
#include "engine/scene/scope.h"
#include "engine/time/clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Timer : public Cancellable {
public:
    void cancel() override { cancelled_ = true; }
    bool over() const override { return !pending(); }
    bool cancelled() const { return cancelled_; }
    bool finished() const { return finished_; }
    bool pending() const { return !cancelled_ && !finished_; }

private:
    friend class Timers;
    double dueMs_{0};
    double periodMs_{0};
    int remaining_{1}; // 0 = endless
    uint64_t seq_{0};  // creation order breaks ties between timers due at the same moment
    bool cancelled_{false};
    bool finished_{false};
    std::function<void()> fn_;
};
using TimerRef = std::shared_ptr<Timer>;

// One-shot and repeating timers on the Clock. Callbacks run from update(), on the app's thread, in due order.
class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(clock) {}
    // Fires once after delayMs (0 = on the next update).
    TimerRef after(double delayMs, std::function<void()> fn);
    // Fires every periodMs, `iterations` times (0 = until cancelled).
    TimerRef every(double periodMs, std::function<void()> fn, int iterations = 0);
    // The same, owned by a scope: cancelled when it ends, so the callback never runs after that.
    TimerRef after(double delayMs, std::function<void()> fn, Scope& owner);
    TimerRef every(double periodMs, std::function<void()> fn, int iterations, Scope& owner);
    void update();
    // When the next timer is due (clock time), if any is pending.
    std::optional<double> nextDueMs() const;
    size_t pendingCount() const; // finite timers not yet fired or cancelled (automation `idle`)
    void cancelAll();

private:
    const Clock& clock_;
    std::vector<TimerRef> timers_;
    uint64_t nextSeq_{0};
};

} // namespace eng
