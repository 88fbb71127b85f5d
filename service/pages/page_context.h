#pragma once

#include "service/civil_date.h"
#include "service/pages/accounts_gate.h"
#include "service/service_settings.h"
#include "service/store.h"

#include <string>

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
};

} // namespace svc
