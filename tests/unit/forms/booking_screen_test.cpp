/*
 * Drives the booking screen through whole visits against a server with canned answers. The fixture
 * puts an estate and a party of three in the context and serves an available estate. A test then
 * sets what it wants different, opens the screen, which refreshes the estate, and submits. What
 * happened is read from the recorded request bodies, the texts on screen, the console lines and
 * the list of entered screens. Estate answer and login are set before open(), the reservation
 * answer before pressSubmit().
 */
#include "app/dates/date_text.h"
#include "screens/account/page_apt_book.h"
#include "tests/support/refusing_port.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

namespace app::forms_test {
namespace {

// Builds an estate answer with all its parts in place, so that only availability, deposit and name
// vary. The values go in as raw text: an empty deposit gives an empty element, not a missing one.
std::string estateAnswer(const std::string& available, const std::string& deposit,
                         const std::string& name = "Casa Navona") {
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><estateDetail><estate><id>417</id><name>" + name +
           "</name><rating>7</rating><address>Via Roma 1</address><maxGuests>4</maxGuests><zone>Navona</zone>"
           "<description>Bright.</description><map lat=\"41.9\" "
           "lng=\"12.4\"/><video/><guestbook>0</guestbook>"
           "</estate><quote><available>" +
           available + "</available><totalPrice>1000,00</totalPrice><deposit>" + deposit +
           "</deposit><balanceOnArrival>700,00</balanceOnArrival><totalRate>1000,00</totalRate>"
           "<longStay>0,00</longStay><offer>0,00</offer><fee>0,00</fee><nights>3</nights><guests>2</guests>"
           "</quote><photos/><amenities/><sleeps title=\"\"/><extrainfo/></estateDetail>";
}

// In field order: first name, surname, e-mail, e-mail repeated, country, phone. The fields are
// filled by position, so the order matters.
const std::vector<std::string> guest{"Marco",         "Fabi",   "marco@fabi.it",
                                     "marco@fabi.it", "Italia", "+39 333 1"};

class BookingScreen : public FormsHarness {
protected:
    // The three guests set here come back as numPers_adult=3 in stayPart(), so the two must change
    // together. Recording cl_login lets a test find the login screen in `entered`.
    void SetUp() override {
        FormsHarness::SetUp();
        recordScreen("cl_login");
        context().clConfig.currEstateID = "417";
        context().clConfig.guestsNum = 3;
        serveEstate("1", "300,00");
    }
    // Tests call this again after SetUp and count on the later answer replacing the earlier one.
    void serveEstate(const std::string& available, const std::string& deposit) {
        server.on("POST", detailPath, test::Fixture::text(estateAnswer(available, deposit)));
    }
    void answerWith(const std::string& body) {
        server.on("POST", reservationPath, test::Fixture::text(body, 200, "text/plain"));
    }
    // A failed ASSERT here ends only this helper; the calling test goes on with its next line.
    void open() {
        enterFrom("apt_dett", "apt_book");
        ASSERT_TRUE(settle());
    }
    // A null email stands for a client without an address on record. Call it before open(), since
    // the screen shows a panel instead of the fields for a logged-in client.
    void logInAs(const std::string& name, std::optional<std::string> email) {
        context().clConfig.clId = "17";
        context().clConfig.clDett.name_full = name;
        context().clConfig.clDett.email = std::move(email);
    }
    // This is the whole body of the estate refresh and the beginning of the reservation body. The
    // dates are read from the context at the time of the call, so no test depends on today's date.
    std::string stayPart() {
        const ClConfig& c = context().clConfig;
        return "formpost=true&mobilexml=true&lang=2&id=417&dtS=" + dateText::dateToString(c.dataCheckin) +
               "&dtE=" + dateText::dateToString(c.dataCheckout) +
               "&numPers_adult=3&numPers_childOver=0&numPers_childMin=0";
    }
    // No browser is involved: an opened address is recognised by its "open url: " console line.
    bool consoleOpened(const std::string& address) const { return consoleHas("open url: " + address); }
    bool anyOpened() const { return consoleMentions("open url"); }
};

TEST_F(BookingScreen, RefreshesTheEstateWithThePlainRequestAndShowsTheDeposit) {
    open();
    EXPECT_EQ(context().currPageType, "apt_book");
    const auto refresh = requestsTo(detailPath);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh.front().body, stayPart());
    EXPECT_TRUE(textShown("Deposit:"));
    // The three escaped bytes are the euro sign in UTF-8.
    EXPECT_TRUE(textShown("300,00\xE2\x82\xAC"));
    EXPECT_TRUE(textShown("Casa Navona")); // the estate header, from the new record
    // Children count from 1: id is the first, name the second.
    EXPECT_EQ(context().clConfig.currEstateTB.child(2).valueOr(""), "Casa Navona");
    EXPECT_EQ(fields().size(), 6u);
    EXPECT_TRUE(submitButtonShown());
    EXPECT_TRUE(textShown("BOOK NOW!"));
    EXPECT_FALSE(loadingShown());
}

// The served answer carries an empty photo list. Had the refresh stored it, the marker name set
// here would be gone.
TEST_F(BookingScreen, TheGalleryKeptBeforeIsLeftAsItWas) {
    context().clConfig.currEstateGallery.name = "kept";
    open();
    EXPECT_EQ(context().clConfig.currEstateGallery.name, "kept");
}

// The word "error" takes the place of the amount, and the euro sign still follows it.
TEST_F(BookingScreen, AnEmptyDepositShowsError) {
    serveEstate("1", "");
    open();
    EXPECT_TRUE(textShown("error\xE2\x82\xAC"));
}

// An empty or unknown value counts as not available, just like "0". The deposit is shown in these
// cases too; only the form and its button are withheld.
TEST_F(BookingScreen, NotAvailableShowsTheDepositAndNoFormNorButton) {
    for (const std::string available : {"0", "", "yes"}) {
        serveEstate(available, "300,00");
        open();
        EXPECT_TRUE(textShown("300,00\xE2\x82\xAC")) << available;
        EXPECT_EQ(messageText(), "Not Available") << available;
        EXPECT_TRUE(fields().empty());
        EXPECT_FALSE(submitButtonShown());
        EXPECT_FALSE(textShown("BOOK NOW!"));
    }
}

// The host is swapped before open() because the refresh goes out on entry. Without an answer no
// form is built, but the back button is there, so the user can still leave.
TEST_F(BookingScreen, ATransportErrorOnTheRefreshKeepsTheIndicatorTurning) {
    test::RefusingPort refusing;
    context().requestHost = refusing.url();
    open();
    EXPECT_TRUE(loadingShown());
    EXPECT_TRUE(consoleMentions("Network error - download failed: "));
    EXPECT_TRUE(fields().empty());
    EXPECT_TRUE(imageShown("img_btnbackdet.png"));
}

TEST_F(BookingScreen, AGuestBookingSendsCountryEmailFullNameAndPhoneAsTyped) {
    answerWith("<okurl>https://agency.example/reservationarea/?code=SOG-1</okurl>");
    open();
    editFields({" Anna", "Rossi ", "anna@rossi.it", "anna@rossi.it", "Italia", "+39 06 1"});
    pressSubmit();
    // Checked before settle(), while the answer is still to come.
    EXPECT_TRUE(formLoadingShown());
    ASSERT_TRUE(settle());
    // Nothing is trimmed: " Anna" and "Rossi " joined by a space give " Anna Rossi ", sent as
    // +Anna+Rossi+. A space becomes +, so the plus of the phone number has to go as %2B.
    EXPECT_EQ(lastBody(reservationPath),
              stayPart() + "&client_loc_country=Italia&client_contact_email=anna%40rossi.it"
                           "&client_name_full=+Anna+Rossi+&client_contact_phone_mobile=%2B39+06+1");
}

// The client id stands in for the typed details: name, country and phone are left out of the body.
TEST_F(BookingScreen, ALoggedInClientSeesThePanelAndSendsIdAndEmailOnly) {
    logInAs("Livia Ottaviani", "demo@soggiorno-roma.example");
    answerWith("<okurl>https://agency.example/area</okurl>");
    open();
    EXPECT_TRUE(fields().empty());
    EXPECT_TRUE(textShown("Welcome, Livia Ottaviani"));
    EXPECT_TRUE(textShown("demo@soggiorno-roma.example"));
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody(reservationPath),
              stayPart() + "&client_id=17&client_contact_email=demo%40soggiorno-roma.example");
}

// The e-mail key is still sent, with nothing after the equals sign.
TEST_F(BookingScreen, ALoggedInClientWithoutAnEmailSendsItEmpty) {
    logInAs("Livia", std::nullopt);
    answerWith("");
    open();
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody(reservationPath), stayPart() + "&client_id=17&client_contact_email=");
}

// The first five fields are valid, so the check gets as far as the sixth, at index 5.
TEST_F(BookingScreen, AnEmptyPhoneStopsTheBookingWithItsTooltip) {
    answerWith("");
    open();
    editFields({"Marco", "Fabi", "marco@fabi.it", "marco@fabi.it", "Italia", ""});
    pressSubmit();
    ASSERT_TRUE(errorTooltip::shown());
    EXPECT_TRUE(textShown("Required field"));
    const auto phone = fields().at(5);
    // The tooltip's first child sits 40 above the lower edge of the field's text line, which is
    // textTop() plus the single-line height. This ties the tooltip to the phone field and not to
    // another one.
    EXPECT_FLOAT_EQ(errorTooltip::shown()->children().at(0)->y + 40,
                    phone->textTop() + static_cast<float>(ctx().css.num("FKB_singleHeigth")));
    // Gives a wrongly sent request time to reach the server before the list is checked.
    runFor(200);
    EXPECT_TRUE(requestsTo(reservationPath).empty());
    EXPECT_TRUE(submitButtonShown());
}

// The steps add up from the settled answer: nothing is open at 4900 ms, the address is open at
// 5100, no screen has been entered by 6900, and the search form has been by 7100.
TEST_F(BookingScreen, SuccessOpensTheAnswersAddressAfterFiveSecondsAndReturnsAtSeven) {
    answerWith("<okurl>https://agency.example/reservationarea/?code=SOG-7</okurl>");
    open();
    editFields(guest);
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "Your reservation has been created");
    EXPECT_TRUE(fields().empty());
    EXPECT_FALSE(submitButtonShown());
    EXPECT_FALSE(formLoadingShown());
    EXPECT_TRUE(textShown("300,00\xE2\x82\xAC")); // the price bar stays
    entered.clear();
    runFor(4900);
    EXPECT_FALSE(anyOpened());
    runFor(200);
    EXPECT_TRUE(consoleOpened("https://agency.example/reservationarea/?code=SOG-7"));
    runFor(1800);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
}

TEST_F(BookingScreen, WhichAddressOpens) {
    struct Case {
        std::string answer;
        std::string opened;
        bool refused;
    };
    for (const Case& c :
         std::vector<Case>{{"https://<okurl>agency.example/area?c=1</okurl>#top",
                            "https://agency.example/area?c=1#top", false},
                           {"Booked.", reservationSetting, false},
                           {"", reservationSetting, false},
                           {"<okurl>file:///etc/passwd</okurl>", reservationSetting, true},
                           {"<okurl> https://agency.example/</okurl>", reservationSetting, true}}) {
        // Several cases expect the same fallback address, so a line left from an earlier case
        // would satisfy the next one.
        consoleLines.clear();
        answerWith(c.answer);
        open();
        editFields(guest);
        pressSubmit();
        ASSERT_TRUE(settle());
        EXPECT_EQ(messageText(), "Your reservation has been created") << c.answer;
        runFor(5100);
        EXPECT_TRUE(consoleOpened(c.opened)) << c.answer;
        EXPECT_EQ(consoleMentions("not http or https"), c.refused) << c.answer;
        // With the 5100 ms above this passes the return at seven seconds, so no timer of this case
        // runs on into the next.
        runFor(2100);
    }
}

// Back is tapped at about 2 s, and the 8 s that follow outlast both the opening at five seconds
// and the return at seven. Only apt_dett in the list shows that both were cancelled.
TEST_F(BookingScreen, BackDuringTheFiveSecondsLeavesTheBrowserClosed) {
    answerWith("<okurl>https://agency.example/area</okurl>");
    open();
    editFields(guest);
    pressSubmit();
    ASSERT_TRUE(settle());
    runFor(2000);
    entered.clear();
    tapAt({60, 280}); // the back button
    runFor(8000);
    EXPECT_FALSE(anyOpened());
    EXPECT_EQ(entered, std::vector<std::string>{"apt_dett"});
}

// These two codes are turned into a message that is handed over in lastError, for the login screen
// to show. It is cleared after each case so that the next one starts without it.
TEST_F(BookingScreen, ExistsAndWrongCredentialsLeadToTheLoginScreenWithTheirMessage) {
    struct Case {
        std::string code;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{{"Exists", "This e-mail belongs to a client: please log in"},
                                           {"WrongUsernameOrPassword", "Wrong user name or password"}}) {
        entered.clear();
        answerWith("<error>" + c.code + "</error>");
        open();
        editFields(guest);
        pressSubmit();
        ASSERT_TRUE(settle());
        EXPECT_EQ(context().clConfig.lastError, c.message);
        runFor(transitionMs);
        EXPECT_EQ(entered, std::vector<std::string>{"cl_login"}) << c.code;
        context().clConfig.lastError.clear();
    }
}

// The code itself becomes the message. The typed values stay, and waiting 8 s shows that neither
// the browser nor the return was scheduled.
TEST_F(BookingScreen, AnyOtherCodeIsShownVerbatimAndTheButtonIsBack) {
    answerWith("<error>NotAvailable</error>");
    open();
    editFields(guest);
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "NotAvailable");
    EXPECT_TRUE(submitButtonShown());
    EXPECT_EQ(fields().at(0)->text(), "Marco");
    runFor(8000);
    EXPECT_TRUE(entered.empty());
    EXPECT_FALSE(anyOpened());
    // The user may try again.
    answerWith("<okurl>https://agency.example/area</okurl>");
    pressSubmit();
    ASSERT_TRUE(settle());
    // The server keeps its record across both tries: one refused, one accepted.
    EXPECT_EQ(requestsTo(reservationPath).size(), 2u);
    EXPECT_EQ(messageText(), "Your reservation has been created");
}

// The service reads the reservation and drops the connection without answering, on the heels of the
// kept-alive estate request: one tap books once.
TEST_F(BookingScreen, AReservationDroppedWithoutAnswerWasSentOnce) {
    test::Fixture dropped =
        test::Fixture::text("<okurl>https://agency.example/area</okurl>", 200, "text/plain");
    dropped.closeUnanswered = -1;
    server.on("POST", reservationPath, dropped);
    open();
    editFields(guest);
    pressSubmit();
    ASSERT_TRUE(settle());
    // A second request here would mean a resend, and so possibly a second booking.
    EXPECT_EQ(requestsTo(reservationPath).size(), 1u);
    EXPECT_TRUE(consoleMentions("Network error - download failed: "));
    EXPECT_TRUE(formLoadingShown());
}

// The host changes only after open(), so the estate refresh succeeds and the reservation alone
// fails. The form stays with its six fields and no message appears.
TEST_F(BookingScreen, ATransportErrorOnTheReservationLeavesTheIndicator) {
    open();
    test::RefusingPort refusing;
    context().requestHost = refusing.url();
    editFields(guest);
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(formLoadingShown());
    EXPECT_EQ(messageText(), "");
    EXPECT_EQ(fields().size(), 6u);
}

} // namespace
} // namespace app::forms_test
