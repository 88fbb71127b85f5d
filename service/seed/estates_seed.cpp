/*
 * Turns a compact table of estates into full seed records. The table holds what is particular to
 * an estate, such as name, address, zone and base prices; the rest is derived in estateSeeds,
 * which walks the rows once and passes the row's position to small helpers that choose pictures,
 * amenities, offers, discounts and reviews by remainders. No random source is involved, so
 * repeated runs give the same data. Because most choices hang on the position and not on the id,
 * inserting or moving a row changes the content of the estates after it, while appending one
 * leaves the others as they are.
 */
#include "service/seed/estate_texts.h"
#include "service/seed/seed_data.h"

#include <cmath>

namespace svc::seed {
namespace {

// One table row, filled by position. Four ints follow each other from maxGuests to feeEuro, so two
// swapped values compile without complaint and only show up as wrong prices.
struct EstateRow {
    int id{};
    // In row 17 the literal is split after \x9c because a hex escape takes in every hex digit that
    // follows, and the A of "Aurea" is one.
    const char* name{};
    int zoneId{};
    // nullptr and "" are different: nullptr leaves the seed's locality unset, while "" stores an
    // empty string.
    const char* locality{}; // only for the "other zones" estates; "" leaves the zone name empty
    // From 0 to 10 in the table.
    int rating{};
    const char* address{};
    // Also sets the number of rows in the price grid and the beds that are listed.
    int maxGuests{};
    int baseEuro{};     // one guest, low season, one night
    int perGuestEuro{}; // each further guest
    int feeEuro{};
    EstateKind kind{};
    // 0 is the ground floor; from 3 upwards the estate is described as having a lift.
    int floor{};
};

// clang-format off
constexpr EstateRow kRows[]{
    {1,  "Casa della Fontana",              6,  nullptr,     9, "Vicolo del Forno 14",          4, 80,  15, 25, EstateKind::Apartment, 2},
    {2,  "Attico dei Crociferi",            6,  nullptr,     8, "Via dei Crociferi 31",         2, 110, 20, 40, EstateKind::Attic,     5},
    {3,  "Loft Acqua Vergine",              6,  nullptr,     7, "Via delle Muratte 8",          3, 90,  15, 0,  EstateKind::Loft,      1},
    {4,  "Residenza Lupa & Gemelli",        6,  nullptr,    10, "Via della Panetteria 22",      6, 120, 18, 40, EstateKind::Apartment, 3},
    {5,  "Dimora dei Quattro Fiumi",        2,  nullptr,     9, "Via di Tor Millina 5",         5, 105, 16, 25, EstateKind::Apartment, 2},
    {6,  "Appartamento Pasquino",           2,  nullptr,     6, "Via del Governo Vecchio 47",   4, 85,  14, 0,  EstateKind::Apartment, 1},
    {7,  "Casa della Sirena",               2,  nullptr,     8, "Vicolo della Pace 3",          2, 75,  15, 25, EstateKind::Studio,    0},
    {8,  "Studio Piazza Madama",            2,  nullptr,     5, "Via dei Canestrari 12",        2, 65,  12, 40, EstateKind::Studio,    4},
    {9,  "Terrazza della Barcaccia",        5,  nullptr,    10, "Via della Croce 60",           4, 150, 20, 25, EstateKind::Attic,     6},
    {10, "Suite Trinità",                   5,  nullptr,     9, "Via dei Lampioni 19",            2, 130, 25, 0,  EstateKind::Apartment, 3},
    {11, "Casa Margutta Verde",             5,  nullptr,     7, "Vicolo del Babuino 9",         3, 95,  15, 40, EstateKind::Loft,      1},
    {12, "Stanze del Caffè",                5,  nullptr,     6, "Via delle Carrozze 41",        4, 100, 15, 25, EstateKind::Apartment, 2},
    {13, "Casa del Borgo",                  1,  nullptr,     8, "Borgo Vittorio 77",            5, 70,  12, 0,  EstateKind::Apartment, 2},
    {14, "Residenza Cupolone",              1,  nullptr,     9, "Via dei Corridori 16",         6, 95,  14, 40, EstateKind::Apartment, 4},
    {15, "Appartamento Porta Angelica",     1,  nullptr,     4, "Via di Porta Angelica 28",     3, 60,  10, 25, EstateKind::Apartment, 1},
    {16, "Studio dei Pellegrini",           1,  nullptr,     3, "Vicolo del Campanile 4",       2, 50,  10, 0,  EstateKind::Studio,    0},
    {17, "Domus \xe2\x80\x9c" "Aurea\xe2\x80\x9d Suite", 4, nullptr, 10, "Via del Fagutale 2", 4, 140, 20, 40, EstateKind::Attic,     5},
    {18, "Casa dei Gladiatori",             4,  nullptr,     8, "Via Capo d'Africa 33",         6, 90,  12, 25, EstateKind::Apartment, 2},
    {19, "Attico Celio",                    4,  nullptr,     7, "Via dei Santi Quattro 51",     3, 100, 18, 0,  EstateKind::Attic,     4},
    {20, "Appartamento Ludus Magnus",       4,  nullptr,     2, "Via Labicana 112",             4, 70,  12, 40, EstateKind::Apartment, 3},
    {21, "Casa del Cortile Fiorito",        3,  nullptr,     9, "Vicolo dell'Atleta 6",         4, 85,  14, 25, EstateKind::House,     0},
    {22, "Loft del Gianicolo",              3,  nullptr,     8, "Via delle Fornaci Alte 24",             3, 90,  15, 0,  EstateKind::Loft,      2},
    {23, "Appartamento Vicolo del Cinque",  3,  nullptr,     7, "Vicolo del Cinque 18",         5, 80,  13, 40, EstateKind::Apartment, 1},
    {24, "Nido di Trastevere",              3,  nullptr,     1, "Via della Lungaretta 90",      2, 55,  10, 25, EstateKind::Studio,    3},
    {25, "Villa dei Pini Parioli",          17, nullptr,     9, "Via dei Pini Romani 10",       8, 160, 15, 0,  EstateKind::House,     0},
    {26, "Residenza Villa Glori",           17, nullptr,     6, "Viale dei Colli 45",           6, 110, 15, 40, EstateKind::Apartment, 2},
    {27, "Appartamento delle Magnolie",     17, nullptr,     5, "Via delle Magnolie 7",         4, 75,  12, 25, EstateKind::Apartment, 1},
    {28, "Studio Piazza Euclide",           17, nullptr,     0, "Via dei Platani 3",               2, 45,  10, 0,  EstateKind::Studio,    2},
    {29, "Casa della Stazione",             18, nullptr,     6, "Via Marsalina 58",             4, 60,  10, 40, EstateKind::Apartment, 3},
    {30, "Appartamento Esquilino Blu",      18, nullptr,     5, "Via del Viminale Basso 20",         5, 65,  11, 25, EstateKind::Apartment, 4},
    {31, "Studio delle Terme",              18, nullptr,     7, "Via delle Terme Antiche 9",    2, 55,  10, 0,  EstateKind::Studio,    1},
    {32, "Residenza Porta Pia",             18, nullptr,     8, "Via dei Mille Passi 30",       6, 85,  12, 40, EstateKind::Apartment, 2},
    {33, "Casa del Mercato",                16, nullptr,     9, "Via dei Cappellari 44",        4, 95,  15, 25, EstateKind::Apartment, 2},
    {34, "Attico dei Fiori",                16, nullptr,    10, "Via del Pellegrino 101",       3, 125, 20, 0,  EstateKind::Attic,     5},
    {35, "Appartamento dei Baullari",       16, nullptr,     7, "Via dei Baullari 15",          5, 90,  14, 40, EstateKind::Apartment, 3},
    {36, "Studio Vicolo del Gallo",         16, nullptr,     4, "Vicolo del Gallo 11",          2, 60,  12, 25, EstateKind::Studio,    1},
    {37, "Casa dell'Olmata",                9,  nullptr,     8, "Via dell'Olmata 36",           4, 80,  13, 0,  EstateKind::Apartment, 2},
    {38, "Appartamento delle Colonne",      9,  nullptr,     6, "Via delle Colonnette 5",       6, 85,  12, 40, EstateKind::Apartment, 3},
    {39, "Studio Monti Antichi",            9,  nullptr,     9, "Via dei Serpentari 27",        2, 70,  12, 25, EstateKind::Studio,    1},
    {40, "Residenza Esquilino Alto",        9,  nullptr,     5, "Via Merulanella 63",           5, 75,  11, 0,  EstateKind::Loft,      4},
    {41, "Casa Testaccio Rossa",            19, "Testaccio", 8, "Via del Monte dei Cocci 19",   4, 70,  12, 40, EstateKind::House,     0},
    {42, "Loft Ostiense Industriale",       19, "Ostiense",  7, "Via dei Gazometri 8",          3, 65,  12, 25, EstateKind::Loft,      2},
    {43, "Appartamento Prati Eleganti",     19, "Prati",     6, "Via dei Giardini Alti 52",     5, 90,  14, 0,  EstateKind::Apartment, 5},
    {44, "Villino dell'Aventino",           19, "",          9, "Clivo degli Aranci 4",         6, 135, 15, 40, EstateKind::House,     0},
};
// clang-format on

constexpr int kPictureCount{36};
// Percent of the low-season price, indexed by season: low, mid, high. priceGrid writes its three
// columns in the same order.
constexpr std::array<int, 3> kSeasonPercent{100, 120, 145};

// Rounds half up to whole euros: nightly prices are always round amounts.
long nightlyCents(int baseEuro, int perGuestEuro, int guests, int season) {
    // The base price already covers the first guest, so guests must be at least 1. Estate 1 with
    // two guests: 80 + 15 * 1 = 95 euros.
    const int euros{baseEuro + perGuestEuro * (guests - 1)};
    // Adding 50 before the integer division does the rounding. In high season 50 euros give (50 *
    // 145 + 50) / 100 = 73, from 72.5. The season must be 0, 1 or 2, as the index is not checked.
    const long scaled{(static_cast<long>(euros) * kSeasonPercent[static_cast<std::size_t>(season)] + 50) /
                      100};
    // Scaling back to cents comes last; done before the rounding, it would leave odd cents in the
    // price.
    return scaled * 100;
}

// Row n - 1 holds the prices for n guests, one column per season, and there are exactly maxGuests
// rows. For estate 1 the first row is 8000, 9600, 11600 cents and the fourth, from 125 euros, is
// 12500, 15000, 18100.
std::vector<std::array<long, 3>> priceGrid(const EstateRow& row) {
    std::vector<std::array<long, 3>> grid{};
    for (int guests = 1; guests <= row.maxGuests; ++guests) {
        grid.push_back({nightlyCents(row.baseEuro, row.perGuestEuro, guests, 0),
                        nightlyCents(row.baseEuro, row.perGuestEuro, guests, 1),
                        nightlyCents(row.baseEuro, row.perGuestEuro, guests, 2)});
    }
    return grid;
}

// 3 to 12 distinct pictures: stepping by 11 through 36 pictures never repeats one.
std::vector<int> pictures(int index) {
    // The remainder runs from 0 to 9, which gives the 3 to 12: index 0 gets 3 pictures and index
    // 7, with 49 % 10 = 9, gets 12.
    const int count{3 + (index * 7) % 10};
    std::vector<int> out{};
    for (int k = 0; k < count; ++k) {
        // Numbers run from 1 to 36, hence the + 1 after the modulo. Index 0 gives 1, 12, 23. The
        // absence of repeats rests on 11 and 36 having no common factor, so check it again when
        // kPictureCount changes.
        out.push_back((index * 5 + k * 11) % kPictureCount + 1);
    }
    return out;
}

// Estate 9 shows the largest set (15 icons, three rows in the app); the others 4 to 14.
std::vector<AmenitySeed> amenities(int id, int index) {
    const auto& catalogue = amenityCatalogue();
    // The exception tests the id, not the position, so it stays with estate 9 if the rows are
    // reordered.
    const int count{id == 9 ? 15 : 4 + (index * 5) % 11};
    std::vector<AmenitySeed> out{};
    for (int k = 0; k < count; ++k) {
        // Takes neighbouring entries from index * 3 on and wraps at the end. The catalogue must
        // not be empty, because its size is the divisor, and it needs at least 15 entries for
        // estate 9 to show no icon twice.
        out.push_back(catalogue[static_cast<std::size_t>(index * 3 + k) % catalogue.size()]);
    }
    return out;
}

// The three tests are independent and their offers add up: index 1 gets none, index 9 the first
// and the third, and index 30 all three. Whoever gets the second also gets the first, since a
// multiple of 6 is a multiple of 3.
std::vector<SpecialOffer> offers(int index) {
    std::vector<SpecialOffer> out{};
    if (index % 3 == 0) {
        out.push_back({1105, 1130, 15});
    }
    if (index % 6 == 0) {
        out.push_back({115, 210, 10});
    }
    if (index % 7 == 2) {
        out.push_back({301, 320, 20});
    }
    return out;
}

std::vector<LongStayDiscount> longStays(int index) {
    if (index % 2 == 0) {
        return {{7, 5}, {14, 10}};
    }
    // Only odd positions get this far, so 1, 5, 9 have a single step and 3, 7, 11 have none.
    if (index % 4 == 1) {
        return {{28, 15}};
    }
    return {};
}

std::vector<GuestbookSeed> guestbook(int index) {
    // Every fourth estate has no reviews, which provides the empty case. These are the same
    // positions that longStays leaves without discounts.
    if (index % 4 == 3) {
        return {};
    }
    const auto& pool = guestbookPool();
    std::vector<GuestbookSeed> out{};
    // With remainder 3 already handled, this gives 1 to 3 reviews.
    const int count{1 + index % 4};
    for (int k = 0; k < count; ++k) {
        // Index 2 takes three reviews, at 10, 17 % 12 = 5 and 24 % 12 = 0. They are distinct
        // because 7 and the pool size of 12 share no factor.
        out.push_back(pool[static_cast<std::size_t>(index * 5 + k * 7) % pool.size()]);
    }
    return out;
}

// A small deterministic spread around the zone's centre (about +-200 m).
double jitter(int id, int salt) {
    // The sine stays between -1 and 1, so the offset never exceeds 0.0018 degrees. The salt keeps
    // latitude and longitude from moving by the same amount, which would put the estates on a
    // diagonal.
    return 0.0018 * std::sin(static_cast<double>(id * 37 + salt * 101));
}

} // namespace

std::vector<EstateSeed> estateSeeds() {
    std::vector<ZoneSeed> zones{zoneSeeds()};
    std::vector<EstateSeed> estates{};
    // Position in the table from 0, the input of most helpers. It goes up at the end of the loop
    // body, so everything in one pass sees the same value.
    int index{0};
    for (const auto& row : kRows) {
        EstateSeed estate{};
        estate.id = row.id;
        estate.listOrder = index + 1;
        estate.name = row.name;
        estate.zoneId = row.zoneId;
        if (row.locality != nullptr) {
            estate.locality = std::string{row.locality};
        }
        estate.rating = row.rating;
        estate.address = row.address;
        // If no zone has the row's id, the coordinates keep their default values, so a new zone id
        // in the table also needs an entry in zoneSeeds.
        for (const auto& zone : zones) {
            if (zone.id == row.zoneId) {
                estate.lat = zone.lat + jitter(row.id, 1);
                estate.lng = zone.lng + jitter(row.id, 2);
            }
        }
        estate.maxGuests = row.maxGuests;
        // Positions 0, 5, 10 and so on get a video, named after the id and not the position:
        // estates 1, 6, 11 up to 41.
        if (index % 5 == 0) {
            estate.videoPath = "/video/estate_" + std::to_string(row.id) + ".mp4";
        }
        estate.agencyFeeCents = static_cast<long>(row.feeEuro) * 100;
        // Estates 3, 8, 13 and so on ask for 20 percent, the others for 30.
        estate.depositPercent = index % 5 == 2 ? 20 : 30;
        // Every sixth estate, from number 6 on, keeps the default description, so the data
        // includes estates without one.
        if (index % 6 != 5) {
            estate.description = composeDescription(row.kind, row.zoneId, index);
        }
        estate.sleepsTitle = sleepsTitle(row.maxGuests);
        estate.sleeps = sleepsLines(row.maxGuests, row.kind);
        // The lift is not in the table; it follows from the floor, so floors 1 and 2 read "no
        // lift".
        estate.extraInfo = extraInfoLines(row.floor, row.floor >= 3, index);
        estate.pictures = pictures(index);
        estate.amenities = amenities(row.id, index);
        estate.nightlyCents = priceGrid(row);
        estate.offers = offers(index);
        estate.longStays = longStays(index);
        estate.guestbook = guestbook(index);
        // The record is moved to avoid copying its lists; it is not used afterwards, and the next
        // pass starts with a fresh one.
        estates.push_back(std::move(estate));
        ++index;
    }
    return estates;
}

} // namespace svc::seed
