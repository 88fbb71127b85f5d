/*
 * Runs the form screens against a real demo service started in the test process, with a fresh
 * database in a temporary folder. SetUp starts the service, points the app at its address and
 * registers the real screens. Each test then types and taps as a user would, waits for the screen
 * to react, and reads the outcome from the screen, the app context or the database file. Answers
 * take real time here, so the tests wait for a condition before they check anything.
 */
#include "app/favourites.h"
#include "app/startup.h"
#include "service/demo_service.h"
#include "service/sqlite_db.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

// The form screens end to end on the demo service in this process: what the user does on the screens, and
// what the service's database holds afterwards.
namespace app::forms_test {
namespace {

constexpr const char* demoPassword = "benvenuto";
constexpr const char* demoEmail = "demo@soggiorno-roma.example";
// One day in seconds, the unit in which std::time_t is added up here.
constexpr std::time_t dayS{86400};

class DemoFlows : public FormsHarness {
protected:
    // The order matters: the address and the first estate id can only be read once the service is
    // up and its database is filled.
    void SetUp() override {
        FormsHarness::SetUp();
        svc::ServiceSettings settings;
        settings.dbPath = dbFolder_.path() + "/demo.sqlite";
        settings.passwordIterations = 1000; // the hash is still real; only fewer rounds
        service_ = std::make_unique<svc::DemoService>(settings);
        ASSERT_TRUE(service_->start()) << service_->lastError();
        service_->waitUntilReady();
        context().requestHost = service_->baseUrl();
        // The real screens everywhere, and a stay two months ahead, clear of the seeded bookings.
        registerScreens(engine().scenes());
        // Both ends of the stay are check-out dates of configurations built for a later "now", 53
        // and 56 days ahead. The difference, 56 - 53, makes it a stay of three nights.
        const ClConfig later = buildClConfig(std::time(nullptr) + 53 * dayS, context().zoneList());
        context().clConfig.dataCheckin = later.dataCheckout;
        context().clConfig.dataCheckout =
            buildClConfig(std::time(nullptr) + 56 * dayS, context().zoneList()).dataCheckout;
        context().clConfig.currEstateID = firstEstateId();
    }

    // The app side is taken down first, while the service can still answer it; only then does the
    // service stop.
    void TearDown() override {
        FormsHarness::TearDown();
        service_->stop();
    }

    // Reads the id from the database instead of assuming one. The result is empty when there is no
    // estate.
    std::string firstEstateId() {
        svc::sql::Database db;
        EXPECT_TRUE(db.open(service_->dbPath()));
        svc::sql::Statement select{db, "SELECT id FROM estate ORDER BY id LIMIT 1"};
        return select.step() == svc::sql::StepResult::Row ? std::to_string(select.integer(0)) : std::string{};
    }

    // The app's reservations: name, e-mail and client id ("" for a guest), in order.
    struct Booking {
        std::string estate, name, email, client;
    };
    // Opens its own connection to the service's file, so it sees what was really stored. The
    // filter on source leaves out bookings the app did not make, and ordering by id gives the
    // order in which they were added.
    std::vector<Booking> appBookings() {
        svc::sql::Database db;
        EXPECT_TRUE(db.open(service_->dbPath()));
        svc::sql::Statement select{db, "SELECT estate_id, name_full, email, client_id FROM reservation "
                                       "WHERE source = 'app' ORDER BY id"};
        std::vector<Booking> found;
        while (select.step() == svc::sql::StepResult::Row) {
            // A guest's client_id is NULL in the table and becomes an empty string here, so it can
            // be told from any real id.
            found.push_back({std::to_string(select.integer(0)), select.text(1), select.text(2),
                             select.isNull(3) ? std::string{} : std::to_string(select.integer(3))});
        }
        return found;
    }

    // First column of the first row, or an empty string when the query finds nothing.
    std::string firstText(const char* sql) {
        svc::sql::Database db;
        EXPECT_TRUE(db.open(service_->dbPath()));
        svc::sql::Statement select{db, sql};
        return select.step() == svc::sql::StepResult::Row ? select.text(0) : std::string{};
    }

    // Returns the first column as a number, so it serves for any integer query, not only for
    // counts. No row gives -1, which cannot be mistaken for a count of 0.
    std::int64_t count(const char* sql) {
        svc::sql::Database db;
        EXPECT_TRUE(db.open(service_->dbPath()));
        svc::sql::Statement select{db, sql};
        return select.step() == svc::sql::StepResult::Row ? select.integer(0) : -1;
    }

    // Frames until the condition holds, answering requests as they come.
    bool waitFor(const std::function<bool()>& condition) { return runUntil(condition); }

    // Waits for either outcome, form or refusal. An estate that is not available then fails at
    // once with the message shown, not after a long wait for a button that will not come.
    void enterBooking() {
        enterFrom("apt_dett", "apt_book");
        ASSERT_TRUE(waitFor([this] { return submitButtonShown() || messageText() == "Not Available"; }));
        ASSERT_TRUE(submitButtonShown()) << messageText();
    }

private:
    // Declared before the service and so destroyed after it: the folder outlives the service that
    // keeps its database there.
    test::TempFolder dbFolder_;
    std::unique_ptr<svc::DemoService> service_;
};

TEST_F(DemoFlows, AGuestBookingEndsInTheServicesDatabase) {
    enterBooking();
    editFields(
        {"Anna", "Rossi", "anna.rossi@example.org", "anna.rossi@example.org", "Italia", "+39 333 1234567"});
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return !messageText().empty(); }));
    EXPECT_EQ(messageText(), "Your reservation has been created");
    const auto bookings = appBookings();
    ASSERT_EQ(bookings.size(), 1u);
    // The row is compared with what was typed: the two name fields arrive joined by one space, and
    // no client is attached.
    EXPECT_EQ(bookings.front().estate, context().clConfig.currEstateID);
    EXPECT_EQ(bookings.front().name, "Anna Rossi");
    EXPECT_EQ(bookings.front().email, "anna.rossi@example.org");
    EXPECT_EQ(bookings.front().client, "");
    // 5 s later the reservation area of this booking opens.
    runFor(5100);
    EXPECT_TRUE(consoleMentions("open url: " + context().requestHost + "/reservationarea/?code=SOG-"));
    // Together with the 5100 ms above this passes the return at seven seconds, and the extra time
    // lets the change of screen finish.
    runFor(2100 + transitionMs);
    EXPECT_EQ(context().currPageType, "init_search");
}

// One path through three screens: a guest booking with a client's e-mail is refused, the login
// takes over with the reason, and a successful login leads back to the booking, which now goes out
// under the client's id.
TEST_F(DemoFlows, AClientsEmailLeadsThroughTheLoginBackToTheLoggedInBooking) {
    enterBooking();
    editFields({"Livia", "Ottaviani", demoEmail, demoEmail, "Italia", "06 1"});
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return context().currPageType == "cl_login"; }));
    runFor(transitionMs);
    EXPECT_EQ(messageText(), "This e-mail belongs to a client: please log in");
    // The refused try must not have left a reservation behind. This is also why exactly one is
    // expected at the end, although submit was pressed twice on the booking screen.
    EXPECT_TRUE(appBookings().empty());

    editFields({"demo", demoPassword});
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return messageText().rfind("Welcome", 0) == 0; }));
    EXPECT_EQ(messageText(), "Welcome, Livia Ottaviani");
    EXPECT_TRUE(context().clConfig.loggedIn());

    // 2 s later the booking screen again, now with the client's panel.
    ASSERT_TRUE(waitFor([this] {
        // All three conditions are needed: the page type alone does not show that the estate has
        // been refreshed, and the press below needs a screen that has stopped moving.
        return context().currPageType == "apt_book" && submitButtonShown() &&
               !engine().scenes().transitioning();
    }));
    EXPECT_TRUE(fields().empty());
    EXPECT_TRUE(textShown("Welcome, Livia Ottaviani"));
    EXPECT_TRUE(textShown(demoEmail));
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return !messageText().empty(); }));
    EXPECT_EQ(messageText(), "Your reservation has been created");
    const auto bookings = appBookings();
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings.front().email, demoEmail);
    EXPECT_EQ(bookings.front().client, context().clConfig.clId);
}

// The login message is one text, while the header shows the greeting and the name as two. The
// check before the login makes sure the greeting was not there all along.
TEST_F(DemoFlows, ALoginFromTheSearchFormGreetsTheClientInTheHeader) {
    enterFrom("splash", "init_search");
    runFor(transitionMs);
    EXPECT_FALSE(textShown("Welcome,"));
    ASSERT_TRUE(tapImage("img_head_omino1.png"));
    ASSERT_TRUE(waitFor(
        [this] { return context().currPageType == "cl_login" && !engine().scenes().transitioning(); }));
    EXPECT_EQ(context().prevPageType, "init_search");
    editFields({"ospite", demoPassword});
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return messageText() == "Welcome, Marco Valerio Fabi"; }));
    ASSERT_TRUE(waitFor([this] { return context().currPageType == "init_search"; }));
    runFor(transitionMs);
    EXPECT_TRUE(textShown("Welcome,"));
    EXPECT_TRUE(textShown("Marco Valerio Fabi"));
}

TEST_F(DemoFlows, ARecoveryQueuesTheMailAndLeadsBackToTheLogin) {
    // The login screen is never really visited here, so the place it would return to is set by
    // hand. The last check shows that the detour through the recovery keeps it.
    context().prevPageType = "init_search";
    enterFrom("cl_login", "cl_pwdrecovery");
    // Compared as a difference, so mails already in the outbox do not matter.
    const std::int64_t before = count("SELECT count(*) FROM outbox");
    editField(fields().at(0), demoEmail);
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return !messageText().empty(); }));
    EXPECT_EQ(messageText(), "Password was sent to your e-mail.");
    EXPECT_EQ(count("SELECT count(*) FROM outbox"), before + 1);
    ASSERT_TRUE(waitFor([this] { return context().currPageType == "cl_login"; }));
    EXPECT_EQ(context().prevPageType, "init_search");
}

// An unknown address is an answer, not an end: the button stays, so another one can be tried.
TEST_F(DemoFlows, AnAddressNoClientHasIsToldSo) {
    enterFrom("cl_login", "cl_pwdrecovery");
    editField(fields().at(0), "nessuno@example.org");
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return !messageText().empty(); }));
    EXPECT_EQ(messageText(), "No user i registered with this E-mail.");
    EXPECT_TRUE(submitButtonShown());
}

TEST_F(DemoFlows, AContactRequestFromTheFavouritesEmptiesThem) {
    const std::string first = context().clConfig.currEstateID;
    // The higher id is added first. If the first estate is 1, the stored list must read 2|1, which
    // a sorted list would not.
    const std::string second = std::to_string(std::stoi(first) + 1);
    selectedEstatesAddNew(second);
    selectedEstatesAddNew(first);
    enterFrom("lista_favoriti", "contactus");
    editFields({"Giulia", "Serra", "giulia@example.org", "giulia@example.org", "Italia", "06 2"});
    tapAt(centreOf(*onScreen<CheckBox>().at(0)));
    pressSubmit();
    ASSERT_TRUE(waitFor([this] { return !messageText().empty(); }));
    EXPECT_EQ(messageText(), "We have received your request.\nYou will be contacted by our staff soon.");
    EXPECT_TRUE(context().clConfig.selectedEstates.empty());
    EXPECT_EQ(count("SELECT count(*) FROM contact_request"), 1);
    EXPECT_EQ(firstText("SELECT name_full FROM contact_request"), "Giulia Serra");
    EXPECT_EQ(firstText("SELECT preflist FROM contact_request"), second + "|" + first);
    // Here count() reads a column, not a number of rows: 1 is the ticked check box.
    EXPECT_EQ(count("SELECT call_back FROM contact_request"), 1);
    // 3 s later the favourites screen, which, now empty, passes on to the search form.
    ASSERT_TRUE(waitFor(
        [this] { return context().currPageType == "init_search" && !engine().scenes().transitioning(); }));
}

} // namespace
} // namespace app::forms_test
