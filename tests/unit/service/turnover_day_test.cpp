#include "tests/unit/service/service_test_support.h"

namespace svctest {
namespace {

constexpr const char* kReservationPage{"/webservice/rnt_reservationNewXml.aspx"};
constexpr const char* kListPage{"/webservice/rnt_estateListSearch.aspx"};
constexpr int kEstate{3};

// The turnover day: a stay may begin on the day another ends and end on the day another begins,
// both in a booking and in the list's availability filter. A stay of 1-5 April is booked first.
class TurnoverDayTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        seeded_ = rows("reservation");
        ASSERT_EQ(book("20300401", "20300405", "prima@posta.example").rfind("<okurl>", 0), 0u);
    }

    std::string book(const std::string& in, const std::string& out, const std::string& email) {
        return post(kReservationPage, guestReservationFields(kEstate, in, out, 2, email)).body;
    }

    bool listed(const std::string& in, const std::string& out) {
        const Answer answer{post(kListPage, listFields(2, in, out, 1, 0))};
        return answer.body.find("<id>" + std::to_string(kEstate) + "</id>") != std::string::npos;
    }

    long long seeded_{0};
};

struct Stay {
    std::string what;
    std::string in;
    std::string out;
    bool free;
};

const std::vector<Stay>& stays() {
    static const std::vector<Stay> cases{
        {"begins on its departure day", "20300405", "20300408", true},
        {"ends on its arrival day", "20300328", "20300401", true},
        {"begins a day before its departure", "20300404", "20300407", false},
        {"ends a day after its arrival", "20300329", "20300402", false},
        {"holds it inside", "20300330", "20300406", false},
    };
    return cases;
}

TEST_F(TurnoverDayTest, TheListOffersTheDaysAroundAStayAndNotItsNights) {
    for (const auto& stay : stays()) {
        EXPECT_EQ(listed(stay.in, stay.out), stay.free) << stay.what;
    }
}

TEST_F(TurnoverDayTest, AStayMayBeBookedOnEitherTurnoverDay) {
    for (const auto& stay : stays()) {
        if (!stay.free) {
            EXPECT_EQ(book(stay.in, stay.out, "altra@posta.example"), "<error>NotAvailable</error>")
                << stay.what;
        }
    }
    // Both free stays at once, so the estate turns over twice: the nights 28 March to 8 April are all taken.
    EXPECT_EQ(book("20300405", "20300408", "dopo@posta.example").rfind("<okurl>", 0), 0u);
    EXPECT_EQ(book("20300328", "20300401", "prima2@posta.example").rfind("<okurl>", 0), 0u);
    EXPECT_EQ(rows("reservation"), seeded_ + 3);
    EXPECT_FALSE(listed("20300407", "20300409"));
    EXPECT_TRUE(listed("20300408", "20300410"));
}

} // namespace
} // namespace svctest
