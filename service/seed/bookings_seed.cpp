#include "service/seed/seed_data.h"

namespace svc::seed {
namespace {

CivilDate daysAfter(const CivilDate& day, int count) {
    return fromDayNumber(dayNumber(day) + count);
}

} // namespace

// Stays already booked by earlier guests. The app's default search starts a week from today for
// three nights, so the first group hides five estates from it.
std::vector<BookingSeed> bookingSeeds(const CivilDate& today) {
    struct Offset {
        int estateId{};
        int from{};
        int to{};
        const char* name{};
        const char* email{};
    };
    constexpr Offset offsets[]{
        {1, 5, 12, "Aurelio Brancato", "a.brancato@posta.example"},
        {5, 6, 9, "Cornelia Viscardi", "cornelia.v@posta.example"},
        {9, 4, 11, "Tiberio Lanza", "tlanza@posta.example"},
        {18, 7, 10, "Flavia Orsolini", "flavia.orsolini@posta.example"},
        {29, 2, 14, "Settimio Raggi", "s.raggi@posta.example"},
        {2, 20, 27, "Lucilla Ferrante", "lucilla@posta.example"},
        {13, 30, 37, "Ottavio Mancuso", "o.mancuso@posta.example"},
    };
    std::vector<BookingSeed> bookings{};
    for (const auto& offset : offsets) {
        bookings.push_back({offset.estateId, daysAfter(today, offset.from), daysAfter(today, offset.to), 2,
                            offset.name, offset.email});
    }
    return bookings;
}

} // namespace svc::seed
