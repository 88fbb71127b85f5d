/*
 * Reads the dates and head counts of a stay and refuses the whole set if one is missing, out of
 * range or inconsistent.
 */
#include "service/pages/stay_fields.h"

namespace svc {

std::optional<StayFields> readStayFields(const FormFields& fields) {
    const auto checkIn = fields.date("dtS");
    const auto checkOut = fields.date("dtE");
    const auto adults = fields.number("numPers_adult", 1, 99);
    const auto childrenOver = fields.number("numPers_childOver", 0, 99);
    const auto childrenUnder = fields.number("numPers_childMin", 0, 99);
    if (!checkIn || !checkOut || !adults || !childrenOver || !childrenUnder) {
        return std::nullopt;
    }
    // Counts nights, not days: 10 to 13 June is 3. Equal dates give 0 and reversed ones a negative
    // number, and both are refused.
    const long nights{dayNumber(*checkOut) - dayNumber(*checkIn)};
    if (nights < 1 || nights > kMaxRequestNights) {
        return std::nullopt;
    }
    StayFields out{};
    out.stay = Stay{*checkIn, *checkOut, *adults + *childrenOver + *childrenUnder};
    out.adults = *adults;
    out.childrenOver = *childrenOver;
    out.childrenUnder = *childrenUnder;
    return out;
}

} // namespace svc
