/*
 * Slows down repeated failed logins, counted both by login name and by peer address. begin treats
 * every try as a failure in advance and returns the wait, which the caller has to sleep itself;
 * succeeded takes that back. One mutex guards both maps.
 */
#include "service/pages/login_throttle.h"

#include <algorithm>
#include <cctype>

namespace svc {
namespace {

constexpr std::size_t kMaxRecords{10000};

std::string nameKey(std::string_view login) {
    std::string key{login};
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

} // namespace

// failures includes the current try. With 3 free, a first delay of 1 s and a maximum of 8 s, tries
// 4 to 7 wait 1, 2, 4 and 8 s, and later ones 8 s. Stopping at the maximum also keeps the doubling
// from overflowing.
LoginThrottle::Clock::duration LoginThrottle::delayAfter(int failures, int free) const {
    if (failures <= free) {
        return Clock::duration::zero();
    }
    Clock::duration delay{policy_.firstDelay};
    for (int step = free + 1; step < failures && delay < policy_.maxDelay; ++step) {
        delay *= 2;
    }
    return std::min(delay, policy_.maxDelay);
}

// Call with mutex_ held. The sweep runs before the insertion, so it cannot erase the record being
// returned.
LoginThrottle::Record& LoginThrottle::recordFor(std::unordered_map<std::string, Record>& records,
                                                const std::string& key, Clock::time_point now) {
    if (records.size() >= kMaxRecords) {
        std::erase_if(records,
                      [&](const auto& entry) { return now - entry.second.last > policy_.forgetAfter; });
    }
    Record& record{records[key]};
    if (now - record.last > policy_.forgetAfter) {
        record.failures = 0;
    }
    return record;
}

LoginThrottle::Clock::duration LoginThrottle::begin(std::string_view login, std::string_view peer,
                                                    Clock::time_point now) {
    std::scoped_lock lock{mutex_};
    Record& name{recordFor(names_, nameKey(login), now)};
    Record& address{recordFor(peers_, std::string{peer}, now)};
    // The free tries are the first ones: this try is number failures + 1.
    const Clock::duration delay{std::max(delayAfter(name.failures + 1, policy_.freeNameFailures),
                                         delayAfter(address.failures + 1, policy_.freePeerFailures))};
    // Counted before the outcome is known, so parallel tries already see each other.
    ++name.failures;
    ++address.failures;
    name.last = now;
    address.last = now;
    return delay;
}

void LoginThrottle::succeeded(std::string_view login, std::string_view peer) {
    std::scoped_lock lock{mutex_};
    names_.erase(nameKey(login));
    const auto found = peers_.find(std::string{peer});
    if (found != peers_.end() && found->second.failures > 0) {
        // Only this try is given back; earlier failures from the address stay. The count may have
        // been reset meanwhile, hence the test for more than 0.
        --found->second.failures;
    }
}

} // namespace svc
