#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace svc {

// Failed logins slow down the next tries, counted per login name and per peer address: a few
// mistakes cost nothing, a guessing run waits longer at every try. A try counts as failed from
// its start until it succeeds, so tries sent all at once are counted all the same.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int freeNameFailures{5};
        // Every client of a demo on one machine shares the loopback address.
        int freePeerFailures{20};
        Clock::duration firstDelay{std::chrono::milliseconds{250}};
        Clock::duration maxDelay{std::chrono::seconds{4}};
        Clock::duration forgetAfter{std::chrono::minutes{15}};
    };

    LoginThrottle() = default;
    explicit LoginThrottle(Policy policy) : policy_{policy} {}

    // Counts a try and answers how long it waits before its password is checked.
    Clock::duration begin(std::string_view login, std::string_view peer, Clock::time_point now);
    // The try was right: the name starts afresh and the peer's count takes this try back.
    void succeeded(std::string_view login, std::string_view peer);

private:
    struct Record {
        int failures{0};
        Clock::time_point last{};
    };

    Clock::duration delayAfter(int failures, int free) const;
    Record& recordFor(std::unordered_map<std::string, Record>& records, const std::string& key,
                      Clock::time_point now);

    Policy policy_{};
    std::mutex mutex_{};
    std::unordered_map<std::string, Record> names_{};
    std::unordered_map<std::string, Record> peers_{};
};

} // namespace svc
