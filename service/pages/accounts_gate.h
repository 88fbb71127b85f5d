#pragma once

#include <condition_variable>
#include <mutex>

namespace svc {

// The demo accounts are brought up to date (a slow password hash each) while the service already
// answers; the pages that read accounts wait here until that is done.
class AccountsGate {
public:
    void open() {
        {
            std::scoped_lock lock{mutex_};
            open_ = true;
        }
        changed_.notify_all();
    }

    void wait() {
        std::unique_lock lock{mutex_};
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_{};
    std::condition_variable changed_{};
    bool open_{false};
};

} // namespace svc
