#pragma once

#include "service/seed/seed_data.h"

// Texts of the estates, composed from parts so that forty-odd estates read differently.
namespace svc::seed {

enum class EstateKind { Studio, Apartment, Attic, Loft, House };

LocalText composeDescription(EstateKind kind, int zoneId, int variant);
LocalText sleepsTitle(int maxGuests);
std::vector<LocalText> sleepsLines(int maxGuests, EstateKind kind);
std::vector<LocalText> extraInfoLines(int floor, bool lift, int variant);
const std::vector<GuestbookSeed>& guestbookPool();

} // namespace svc::seed
