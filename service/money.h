#pragma once

#include <string>

namespace svc {

// Amounts are whole cents inside the service. The agency writes them with two decimals and a
// decimal comma and no thousands separator ("1234,50", "0,00"), which the app shows as received.
std::string formatMoney(long cents);

// percent of cents, rounded half up to a whole cent (amounts are never negative here).
long percentOf(long cents, int percent);

} // namespace svc
