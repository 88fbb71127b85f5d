/*
 * Formats whole cents as text and takes percentages of them, using integers only.
 */
#include "service/money.h"

#include <cstdio>
#include <cstdlib>

namespace svc {

std::string formatMoney(long cents) {
    // The sign is written separately because -5 / 100 is 0 and would lose it; -5 gives "-0,05".
    const long magnitude{std::labs(cents)};
    char buffer[32]{};
    std::snprintf(buffer, sizeof buffer, "%s%ld,%02ld", cents < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return buffer;
}

// Adding 50 rounds the division: 3 percent of 1250 is (3750 + 50) / 100 = 38.
long percentOf(long cents, int percent) {
    return (cents * percent + 50) / 100;
}

} // namespace svc
