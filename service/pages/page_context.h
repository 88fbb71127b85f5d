#pragma once

#include "service/civil_date.h"
#include "service/pages/accounts_gate.h"
#include "service/pages/login_throttle.h"
#include "service/service_settings.h"
#include "service/store.h"

#include <algorithm>
#include <semaphore>
#include <string>
#include <thread>

namespace svc {

// What every page handler needs; one per running service, alive as long as its server.
struct PageContext {
    Store& store;
    const ServiceSettings& settings;
    std::string publicUrl{}; // scheme, host and port as the app reaches the service, no "/" at the end
    std::string photoDir{};
    std::string videoDir{};
    CivilDate today{}; // the first day that can still be booked
    // Checked when a login names no account, so that a wrong name costs as long as a wrong password.
    // Written before accountsReady opens, read only after.
    std::string dummyPasswordHash{};
    AccountsGate accountsReady{};
    LoginThrottle loginThrottle{};
    // Password hashes (a deliberately slow computation each) are computed this many at a time, so
    // a run of logins leaves cores for the other pages.
    std::counting_semaphore<> passwordWork{
        static_cast<std::ptrdiff_t>(std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u))};
};

// Holds one of the password-work places while it lives.
class PasswordWorkPlace {
public:
    explicit PasswordWorkPlace(PageContext& context) : semaphore_{context.passwordWork} {
        semaphore_.acquire();
    }
    ~PasswordWorkPlace() { semaphore_.release(); }
    PasswordWorkPlace(const PasswordWorkPlace&) = delete;
    PasswordWorkPlace& operator=(const PasswordWorkPlace&) = delete;

private:
    std::counting_semaphore<>& semaphore_;
};

} // namespace svc
