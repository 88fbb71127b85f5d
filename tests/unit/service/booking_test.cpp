/*
 * Drives the reservation page from request to stored row and checks what it refuses. Tests post
 * the fields of a booking, read the outcome from the body (an okurl element or an error element),
 * and then look into the database to see whether reservation and outbox changed as they should.
 * BookingTest adds the helpers for this on top of ServiceTest. Refusal tests count the rows before
 * and after, so a request that is refused but still stored is noticed.
 */
#include "tests/unit/service/service_test_support.h"

#include <atomic>
#include <thread>

namespace svctest {
namespace {

constexpr const char* kReservationPage{"/webservice/rnt_reservationNewXml.aspx"};
constexpr const char* kListPage{"/webservice/rnt_estateListSearch.aspx"};

class BookingTest : public ServiceTest {
protected:
    // Returns the text between the tags, or an empty string if the body is anything else, such as
    // an error element. The length is checked before the subtraction in the last condition: a body
    // of just "<okurl>" has 7 characters, and 7 minus the 8 of the closing tag would wrap around
    // and make substr throw.
    std::string okUrl(const Answer& answer) {
        const std::string open{"<okurl>"};
        const std::string close{"</okurl>"};
        if (answer.body.rfind(open, 0) != 0 || answer.body.size() < open.size() + close.size() ||
            answer.body.substr(answer.body.size() - close.size()) != close) {
            return {};
        }
        return answer.body.substr(open.size(), answer.body.size() - open.size() - close.size());
    }

    // Tells whether a search for these days offers the estate. The id is matched with its tags, so
    // looking for 3 does not hit 13.
    bool listed(int id, const std::string& in, const std::string& out) {
        const Answer answer{post(kListPage, listFields(2, in, out, 1, 0))};
        return answer.body.find("<id>" + std::to_string(id) + "</id>") != std::string::npos;
    }

    // Looked up by login, so the tests do not rely on a fixed id. std::stoi throws if the query
    // yields no number.
    int demoClientId() { return std::stoi(queryText("SELECT id FROM client WHERE login = 'demo'")); }
};

TEST_F(BookingTest, AGuestReservationIsStoredAndSurvivesARestart) {
    // Shows the estate is free beforehand; without this, its absence from the list at the end
    // would prove nothing.
    ASSERT_TRUE(listed(3, "20300401", "20300405"));
    const Answer answer{
        post(kReservationPage, guestReservationFields(3, "20300401", "20300405", 2, "anna@posta.example"))};
    EXPECT_EQ(answer.status, 200);
    const std::string url{okUrl(answer)};
    ASSERT_EQ(url.rfind(service_->baseUrl() + "/reservationarea/?code=SOG-", 0), 0u) << answer.body;
    // The code is everything after "code=" (5 characters), so it has to be the last parameter of
    // the address.
    const std::string code{url.substr(url.find("code=") + 5)};
    EXPECT_EQ(
        queryText(
            "SELECT estate_id || ' ' || check_in || ' ' || check_out || ' ' || name_full || ' ' || email "
            "FROM reservation WHERE code = '" +
            code + "'"),
        "3 2030-04-01 2030-04-05 Anna Rossi anna@posta.example");
    EXPECT_EQ(
        queryText(
            "SELECT count(*) FROM outbox WHERE kind = 'reservation' AND recipient = 'anna@posta.example'"),
        "1");

    // After the restart the reservation can only be found if it was written to the database and
    // not just held in memory.
    restartService();
    EXPECT_EQ(queryText("SELECT count(*) FROM reservation WHERE code = '" + code + "'"), "1");
    const Answer area{get("/reservationarea/?code=" + code)};
    EXPECT_EQ(area.status, 200);
    EXPECT_NE(area.body.find("Loft Acqua Vergine"), std::string::npos);
    EXPECT_NE(area.body.find("01/04/2030"), std::string::npos);
    // The booked days are now taken, the days around them are not.
    EXPECT_FALSE(listed(3, "20300403", "20300407"));
    // Check-out day is free for the next check-in: the stay ends on 5 April and another may begin
    // on that day.
    EXPECT_TRUE(listed(3, "20300405", "20300408"));
}

TEST_F(BookingTest, TheSameDaysCannotBeBookedTwice) {
    ASSERT_FALSE(
        okUrl(post(kReservationPage, guestReservationFields(3, "20300401", "20300405", 2, "a@posta.example")))
            .empty());
    // Counted after the first booking, so only a row added by the second request would change it.
    const long long before{rows("reservation")};
    // 2 to 3 April lies wholly inside the booked 1 to 5 April. A different email is used, so the
    // overlap of days is what differs from a normal booking.
    const Answer second{
        post(kReservationPage, guestReservationFields(3, "20300402", "20300403", 1, "b@posta.example"))};
    EXPECT_EQ(second.body, "<error>NotAvailable</error>");
    EXPECT_EQ(rows("reservation"), before);
}

TEST_F(BookingTest, NotAvailableCoversSeededBookingsGuestsAndThePast) {
    const long long before{rows("reservation")};
    // Three separate reasons for refusal, each of which gives the same error text, so the body
    // alone does not tell which one applied.
    const std::vector<Fields> refused{
        guestReservationFields(1, "20300117", "20300120", 2, "c@posta.example"), // seeded booking
        guestReservationFields(7, "20300301", "20300304", 3, "c@posta.example"), // sleeps 2
        guestReservationFields(7, "20300101", "20300104", 1, "c@posta.example"), // before today
    };
    for (const auto& fields : refused) {
        EXPECT_EQ(post(kReservationPage, fields).body, "<error>NotAvailable</error>");
    }
    EXPECT_EQ(rows("reservation"), before);
}

TEST_F(BookingTest, AGuestWithAClientsEmailIsSentToLogin) {
    const long long before{rows("reservation")};
    const long long mails{rows("outbox")};
    // The address is in capitals while the client's own is accepted in lower case in the next
    // test, so the comparison has to ignore case.
    const Answer answer{post(kReservationPage, guestReservationFields(3, "20300401", "20300405", 2,
                                                                      "DEMO@soggiorno-roma.example"))};
    EXPECT_EQ(answer.body, "<error>Exists</error>");
    EXPECT_EQ(rows("reservation"), before);
    EXPECT_EQ(rows("outbox"), mails);
}

TEST_F(BookingTest, ALoggedInClientBooksWithIdAndEmail) {
    // The order matters: the second half of the test changes fields by position, with id at index
    // 3, the email last and client_id just before it.
    Fields fields{{"formpost", "true"}, {"mobilexml", "true"}, {"lang", "2"}, {"id", "11"}};
    for (auto& field : stayFields("20300501", "20300503", 2)) {
        fields.push_back(field);
    }
    fields.emplace_back("client_id", std::to_string(demoClientId()));
    fields.emplace_back("client_contact_email", "demo@soggiorno-roma.example");
    const Answer answer{post(kReservationPage, fields)};
    ASSERT_FALSE(okUrl(answer).empty()) << answer.body;
    EXPECT_EQ(queryText("SELECT name_full FROM reservation WHERE estate_id = 11 AND source = 'app'"),
              "Livia Ottaviani");

    const long long before{rows("reservation")};
    fields.back().second = "someone.else@posta.example";
    // Moves on to estate 12, because the days on estate 11 are now taken and could be a reason for
    // refusal themselves.
    fields[3].second = "12";
    EXPECT_EQ(post(kReservationPage, fields).body, "<error>WrongUsernameOrPassword</error>");
    // The right email is put back before the client id is spoiled, so each request has exactly one
    // wrong credential.
    fields.back().second = "demo@soggiorno-roma.example";
    fields[fields.size() - 2].second = "999";
    EXPECT_EQ(post(kReservationPage, fields).body, "<error>WrongUsernameOrPassword</error>");
    EXPECT_EQ(rows("reservation"), before);
}

TEST_F(BookingTest, ConcurrentRequestsForTheSameDaysBookOnce) {
    constexpr int kClients{8};
    std::atomic<int> booked{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> clients{};
    // Read once before the threads start, so they need not touch the fixture.
    const int port{service_->port()};
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value because the loop goes on changing it. The counters are
        // captured by reference, which holds because all threads are joined before they go out of
        // scope.
        clients.emplace_back([&, i] {
            // One client per thread gives each its own connection, so the requests can overlap.
            httplib::Client http{"127.0.0.1", port};
            http.set_read_timeout(30);
            const auto result =
                http.Post(kReservationPage,
                          formEncode(guestReservationFields(20, "20300601", "20300608", 2,
                                                            "ospite" + std::to_string(i) + "@posta.example")),
                          "application/x-www-form-urlencoded");
            // A failed connection or any other body raises neither counter, so the totals of 1 and
            // 7 below also show that all eight requests got one of the two expected answers.
            if (result && result->body.rfind("<okurl>", 0) == 0) {
                ++booked;
            } else if (result && result->body == "<error>NotAvailable</error>") {
                ++refused;
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(booked.load(), 1);
    EXPECT_EQ(refused.load(), kClients - 1);
    EXPECT_EQ(queryText("SELECT count(*) FROM reservation WHERE estate_id = 20 AND source = 'app'"), "1");
}

TEST_F(BookingTest, TheReservationAreaKnowsOnlyRealCodes) {
    EXPECT_EQ(get("/reservationarea/").status, 200);
    // The last entry sends a code parameter with no value, which must give 404, whereas the page
    // without the parameter gives 200. The code with quotes must be treated as plain text that
    // matches no row, and formEncode carries its special characters through the address.
    for (const char* code : {"SOG-000000000000", "SEED1", "SOG-' OR '1'='1", ""}) {
        EXPECT_EQ(get("/reservationarea/?" + formEncode({{"code", code}})).status, 404) << code;
    }
}

} // namespace
} // namespace svctest
