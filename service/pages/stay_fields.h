#pragma once

#include "service/form_fields.h"
#include "service/stay_quote.h"

#include <optional>

namespace svc {

// dtS, dtE, numPers_adult, numPers_childOver, numPers_childMin: the stay that the list, detail,
// reservation and contact requests all describe. Children count as guests.
struct StayFields {
    Stay stay{};
    int adults{1};
    int childrenOver{0};
    int childrenUnder{0};
};

// Longer stays are refused as malformed; up to kMaxStayNights they can also be booked.
inline constexpr int kMaxRequestNights{730};

std::optional<StayFields> readStayFields(const FormFields& fields);

} // namespace svc
