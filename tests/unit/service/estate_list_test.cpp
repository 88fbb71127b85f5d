/*
 * Posts searches to the list page and compares the estates found, and their order, with what the
 * seed data leads one to expect. The fixture's list method turns each answer into rows and keeps
 * the raw body for checks on the "listEmpty" marker. Most searches use dates far from the seeded
 * bookings, so that only the filter under test can remove an estate. The booking and past-date
 * tests rely on the service's pinned day instead, and the last test ties the list price to the
 * quote worked out by hand for the detail page.
 */
#include "service/seed/seed_data.h"
#include "tests/unit/service/service_test_support.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace svctest {
namespace {

constexpr const char* kListPage{"/webservice/rnt_estateListSearch.aspx"};

// The price is held in whole cents, so sorting and equality checks are exact.
struct Row {
    int id{0};
    std::string title{};
    int rating{0};
    std::string thumbnail{};
    std::string zone{};
    long cents{0};
};

// "801,15" gives 801 * 100 + 15 = 80115. The text needs a comma and exactly two decimals, since
// "801,5" would count as 5 cents, and no thousands separator, where stol would stop reading.
long parseMoney(const std::string& text) {
    const std::size_t comma{text.find(',')};
    return std::stol(text.substr(0, comma)) * 100 + std::stol(text.substr(comma + 1));
}

class EstateListTest : public ServiceTest {
protected:
    // Parses the answer as language 2, so callers have to search in that language;
    // ZoneNamesFollowTheLanguage posts by itself for this reason.
    std::vector<Row> list(const Fields& fields) {
        const Answer answer{post(kListPage, fields)};
        EXPECT_EQ(answer.status, 200);
        // Replaced by each call, so a check on the raw body has to follow the search it is about.
        lastBody_ = answer.body;
        const pugi::xml_document document{parse(answer, 2)};
        const pugi::xml_node root{document.document_element()};
        std::vector<Row> rows{};
        for (int i = 1; i <= childCount(root); ++i) {
            const pugi::xml_node estate{childAt(root, i)};
            // The rows below read up to the seventh child, and stoi throws on an empty text.
            EXPECT_GE(childCount(estate), 7);
            rows.push_back({std::stoi(childAt(estate, 1).text().get()), childAt(estate, 2).text().get(),
                            std::stoi(childAt(estate, 3).text().get()), childAt(estate, 4).text().get(),
                            childAt(estate, 6).text().get(), parseMoney(childAt(estate, 7).text().get())});
        }
        // The -1 stands in for a missing attribute, which would otherwise read as 0 and pass for
        // an empty list.
        EXPECT_EQ(root.attribute("pagesTotalCount").as_int(-1), static_cast<int>(rows.size()));
        return rows;
    }

    static std::vector<int> ids(const std::vector<Row>& rows) {
        std::vector<int> out{};
        for (const auto& row : rows) {
            out.push_back(row.id);
        }
        return out;
    }

    std::string lastBody_{};
};

// Far from every seeded booking: all estates that hold the guests are free.
constexpr const char* kFreeIn{"20300301"};
constexpr const char* kFreeOut{"20300304"};

TEST_F(EstateListTest, AllZonesListsEveryEstateInTheAgencysOrder) {
    // Zone 0 means all zones, and without a sort key the estates come in the order of the seed.
    const auto rows = list(listFields(2, kFreeIn, kFreeOut, 1, 0));
    std::vector<int> expected{};
    for (const auto& estate : svc::seed::estateSeeds()) {
        expected.push_back(estate.id);
    }
    EXPECT_GE(expected.size(), 40u);
    EXPECT_EQ(ids(rows), expected);
    for (const auto& row : rows) {
        EXPECT_EQ(row.thumbnail.rfind(service_->baseUrl() + "/cache/185x95/photo_", 0), 0u) << row.thumbnail;
    }
    EXPECT_EQ(lastBody_.find("listEmpty"), std::string::npos);
}

TEST_F(EstateListTest, EachZoneListsExactlyItsEstates) {
    std::map<int, std::set<int>> expected{};
    for (const auto& estate : svc::seed::estateSeeds()) {
        expected[estate.zoneId].insert(estate.id);
    }
    // Counts the zones that have at least one estate, so a seed that leaves a zone empty is
    // noticed here.
    ASSERT_EQ(expected.size(), 11u);
    for (const auto& zone : svc::seed::zoneSeeds()) {
        const auto rows = list(listFields(2, kFreeIn, kFreeOut, 1, zone.id));
        const auto found = ids(rows);
        EXPECT_EQ(std::set<int>(found.begin(), found.end()), expected[zone.id]) << zone.id;
        for (const auto& row : rows) {
            // For zone 19 only the ids are compared, not the zone name in the rows.
            if (zone.id != 19) {
                EXPECT_EQ(row.zone, zone.titleEn);
            }
        }
    }
}

TEST_F(EstateListTest, ZoneNamesFollowTheLanguage) {
    const Answer italian{post(kListPage, listFields(1, kFreeIn, kFreeOut, 1, 4))};
    const pugi::xml_document document{parse(italian, 1)};
    EXPECT_STREQ(childAt(childAt(document.document_element(), 1), 6).text().get(), "Colosseo");
}

TEST_F(EstateListTest, GuestsKeepOnlyEstatesLargeEnough) {
    for (const int guests : {1, 4, 6, 8}) {
        // Built from the seed with the rule the page has to follow: an estate stays if it holds at
        // least that many guests.
        std::set<int> expected{};
        for (const auto& estate : svc::seed::estateSeeds()) {
            if (estate.maxGuests >= guests) {
                expected.insert(estate.id);
            }
        }
        const auto found = ids(list(listFields(2, kFreeIn, kFreeOut, guests, 0)));
        EXPECT_EQ(std::set<int>(found.begin(), found.end()), expected) << guests;
    }
}

TEST_F(EstateListTest, ChildrenCountAsGuests) {
    Fields fields{listFields(2, kFreeIn, kFreeOut, 6, 0)};
    const auto adultsOnly = ids(list(fields));
    for (auto& [name, value] : fields) {
        // Two children on top of six adults make eight guests. The check needs seeded estates that
        // hold six or seven but not eight, and at least one that holds eight.
        if (name == "numPers_childMin") {
            value = "2";
        }
    }
    const auto withChildren = ids(list(fields));
    EXPECT_LT(withChildren.size(), adultsOnly.size());
    EXPECT_FALSE(withChildren.empty());
}

TEST_F(EstateListTest, BookedEstatesAreLeftOutForOverlappingDatesOnly) {
    // The seed books estates 1, 5, 9, 18 and 29 over 17-20 January (a week from the pinned today).
    const auto booked = ids(list(listFields(2, "20300117", "20300120", 1, 0)));
    for (const int id : {1, 5, 9, 18, 29}) {
        EXPECT_EQ(std::count(booked.begin(), booked.end(), id), 0) << id;
    }
    // Exactly five fewer than all, so the booking filter removed no other estate.
    EXPECT_EQ(booked.size(), svc::seed::estateSeeds().size() - 5);
    // Estate 1 is booked 15-22 January: leaving on the 15th or arriving on the 22nd is fine.
    for (const auto& [in, out] : {std::pair{"20300112", "20300115"}, std::pair{"20300122", "20300125"}}) {
        // A booking takes up its nights but not its last day, so one guest can arrive on the day
        // another leaves. Zone 6 is the one that holds estate 1.
        const auto found = ids(list(listFields(2, in, out, 1, 6)));
        EXPECT_EQ(std::count(found.begin(), found.end(), 1), 1) << in;
    }
}

TEST_F(EstateListTest, PastCheckInDatesFindNothing) {
    // 17 January is a week after the pinned day, which makes that day the 10th; a check-in on the
    // 5th is therefore over.
    EXPECT_TRUE(list(listFields(2, "20300105", "20300108", 1, 0)).empty());
    EXPECT_NE(lastBody_.find("listEmpty"), std::string::npos);
}

TEST_F(EstateListTest, FavouritesListsOnlyThoseInTheirOrder) {
    Fields fields{listFields(2, kFreeIn, kFreeOut, 1, 0)};
    fields.insert(fields.begin() + 9, {"preflist", "7|3|9"});
    // The expected order is neither by id nor that of the seed, so it can only come from the
    // request.
    EXPECT_EQ(ids(list(fields)), (std::vector<int>{7, 3, 9}));
    // A favourite that no longer exists is simply not found.
    fields[9].second = "12|999999|4";
    // The unknown id drops out and the other two keep their places.
    EXPECT_EQ(ids(list(fields)), (std::vector<int>{12, 4}));
}

TEST_F(EstateListTest, FavouritesFollowTheSortKeyWhenOneIsGiven) {
    Fields fields{listFields(2, kFreeIn, kFreeOut, 1, 0, "vote", "desc")};
    // The list is given as 16, 4, 6, so estate 4 can come first only if the sort key wins over the
    // order of the favourites.
    fields.insert(fields.begin() + 9, {"preflist", "16|4|6"});
    const auto rows = list(fields);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].rating >= rows[1].rating && rows[1].rating >= rows[2].rating);
    EXPECT_EQ(ids(rows).front(), 4); // rating 10
}

TEST_F(EstateListTest, EmptyResultCarriesTheMarkerAndNoEstates) {
    const Answer answer{post(kListPage, listFields(2, kFreeIn, kFreeOut, 40, 0))};
    EXPECT_EQ(answer.status, 200);
    // The marker shows in the raw body while the root counts no children, so a reader that loops
    // over the children finds no estates.
    EXPECT_NE(answer.body.find("listEmpty"), std::string::npos);
    const pugi::xml_document document{parse(answer, 2)};
    EXPECT_EQ(childCount(document.document_element()), 0);
    EXPECT_EQ(document.document_element().attribute("pagesTotalCount").as_int(-1), 0);
}

std::string lowered(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which
    // accented bytes can be. It works byte by byte, so in the default C locale only plain ASCII
    // letters change.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct SortCase {
    const char* key;
    const char* how;
};

TEST_F(EstateListTest, EverySortKeyBothWays) {
    const std::vector<SortCase> cases{{"title", "asc"},  {"title", "desc"}, {"price", "asc"},
                                      {"price", "desc"}, {"vote", "asc"},   {"vote", "desc"}};
    for (const auto& sortCase : cases) {
        const auto rows = list(listFields(2, kFreeIn, kFreeOut, 2, 0, sortCase.key, sortCase.how));
        ASSERT_GT(rows.size(), 30u);
        const bool descending{std::string{sortCase.how} == "desc"};
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // Swapping the neighbours for a descending sort lets one comparison serve both ways:
            // ratings 10, 9 become a = 9 and b = 10. Equal values pass in either direction.
            const Row& a{descending ? rows[i] : rows[i - 1]};
            const Row& b{descending ? rows[i - 1] : rows[i]};
            if (std::string{sortCase.key} == "title") {
                EXPECT_LE(lowered(a.title), lowered(b.title)) << sortCase.how << " at " << i;
            } else if (std::string{sortCase.key} == "price") {
                EXPECT_LE(a.cents, b.cents) << sortCase.how << " at " << i;
            } else {
                EXPECT_LE(a.rating, b.rating) << sortCase.how << " at " << i;
            }
        }
        // Both directions really differ (the first of one is not the first of the other).
        const auto reversed =
            list(listFields(2, kFreeIn, kFreeOut, 2, 0, sortCase.key, descending ? "asc" : "desc"));
        EXPECT_NE(rows.front().id, reversed.front().id) << sortCase.key;
    }
}

TEST_F(EstateListTest, ListPriceIsTheStayQuoteTotal) {
    const auto rows = list(listFields(2, "20300310", "20300318", 2, 6));
    const auto first = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.id == 1; });
    // Checked before first is read, since an estate that was not found would leave it at the end
    // of the rows.
    ASSERT_NE(first, rows.end());
    // Worked out by hand in EstateDetailTest.QuoteMatchesTheSeedByHand.
    EXPECT_EQ(first->cents, 80115);
}

} // namespace
} // namespace svctest
