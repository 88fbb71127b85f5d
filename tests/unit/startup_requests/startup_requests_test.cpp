/*
 * Runs the app's start-up and language change in-process against a local recording server, and
 * checks the requests sent, the resulting labels and styles, and the screens entered. The harness
 * first installs good answers; a test replaces the ones it wants to fail, calls start(), then
 * moves time on with runUntil or runFor. A successful pass goes from the connection check to the
 * styles, the labels and then the screen. Answers can be replaced again in mid-test, which is how
 * a retry is made to succeed, but this has to happen before the tap or call that triggers the
 * request.
 */
#include "app/labels.h"
#include "app/pass_retry.h"
#include "screens/core/page_splash.h"
#include "startup_harness.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace app::startup_test {
namespace {

// The order matters: the first test picks Accept as entry 0 and User-Agent as entry 5. The host is
// a parameter because the server's port is part of the expected value.
std::vector<std::pair<std::string, std::string>> frameHeaderValues(const std::string& host) {
    return {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
            {"Accept-Encoding", "gzip, deflate"},
            {"Accept-Language", "it-it,it;q=0.8,en-us;q=0.5,en;q=0.3"},
            {"Connection", "keep-alive"},
            {"Host", host},
            {"User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:15.0) Gecko/20100101 Firefox/15.0"}};
}

void expectFrameHeaders(const test::RecordedRequest& request, const std::string& host) {
    for (const auto& [name, value] : frameHeaderValues(host)) {
        // The count catches a header sent twice, for instance once by the app and once by the HTTP
        // library; comparing the value alone could miss that.
        EXPECT_EQ(request.headerCount(name), 1u) << name;
        EXPECT_EQ(request.header(name).value_or("<absent>"), value) << name;
    }
}

// `t` is the time in whole seconds when the request was sent.
void expectTimeParameter(const test::RecordedRequest& request, std::time_t before, std::time_t after) {
    const std::optional<std::string> t = request.queryValue("t");
    // An ASSERT in a helper returns from the helper, not from the calling test. It protects the
    // dereferences of t that follow.
    ASSERT_TRUE(t.has_value()) << request.query;
    EXPECT_EQ(request.query, "t=" + *t);
    ASSERT_FALSE(t->empty());
    // atoll stops quietly at the first character that is not a digit, so "12abc" would read as 12;
    // the digits are checked beforehand.
    EXPECT_EQ(t->find_first_not_of("0123456789"), std::string::npos) << *t;
    const long long seconds = std::atoll(t->c_str());
    // Both bounds are inclusive because the times are whole seconds: a fast run can have before, t
    // and after all equal.
    EXPECT_GE(seconds, static_cast<long long>(before));
    EXPECT_LE(seconds, static_cast<long long>(after));
}

// The label ids written out here on their own, so a change to the app's list shows up as a different body.
const char* const expectedLbls =
    "%7ClblZone%7ClblDay%7ClblMonth%7ClblYear%7CmobilePriceRates%7CmobileNumOfNights%7CmobileNumOfGuests"
    "%7CmobileSearchAccomodation%7CmobileCheckInDate%7CmobileCheckOutDate%7CmobileSetDate%7CmobileTotalPrice"
    "%7CmobileAcconto%7CmobileSaldoArrivo%7CmobileOrderBy%7CmobileAdvancedSearch%7CmobileDateFrom%"
    "7CmobileDateTo"
    "%7CmobileFor%7CmobileBtnExtrainfo%7CmobileBtnPhotos%7CmobileBtnVideo%7CmobileBtnGMap%7CmobileSeason"
    "%7CmobileSeason_1%7CmobileSeason_2%7CmobileSeason_3%7CmobileDiscount%7CmobileLongStayDiscount"
    "%7CmobileSpecialOffers%7CmobileSeasonReference%7CmobileApartmentDescription%7CmobileRequiredField"
    "%7CmobileInvalidEmailFormat%7CmobileEmailConfirmError%7ClblPrice%7ClblRating%7ClblAmenities%7ClblName"
    "%7ClblSurname%7CreqPhoneNumber%7CreqLocation%7CmobileFormEmail%7CmobileFormEmailConfirm"
    "%7CmobileFormVuoiEssereRichiamato%7CmobileMsg_emailExists%7CmobileMsg_WrongUsernameOrPassword"
    "%7CmobileTotalRate%7ClblDiscountSpecialOffer%7ClblDiscountLongStay%7Crnt_pr_part_agency_fee"
    "%7CmobileSearchAllZones%7CmobileWelcome%7CmobileMsg_reservationCreated%7CmobileLoadingLista"
    "%7CmobilePgPreferitiTitle%7CreqSpecialRequest";

// The id list is already percent-encoded, with %7C for the bar in front of each id, so it is
// appended as it is. For language 2 the body begins
// "formpost=true&mobilexml=true&lang=2&lbls=%7ClblZone".
std::string labelBody(int langId) {
    return "formpost=true&mobilexml=true&lang=" + std::to_string(langId) + "&lbls=" + expectedLbls;
}

using StartupRequests = StartupHarness;

TEST_F(StartupRequests, CheckThenStylesThenLabelsExactly) {
    // Taken before start() so that every request falls inside the range; the upper bound is read
    // once the labels are in.
    const std::time_t before = std::time(nullptr);
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !context().lbl.empty(); }));
    const std::time_t after = std::time(nullptr);

    const std::vector<test::RecordedRequest> requests = server.requests();
    // Exactly three requests, with no repeats or extras; the ASSERT also protects the indexing
    // below.
    ASSERT_EQ(requests.size(), 3u);

    const test::RecordedRequest& check = requests[0];
    EXPECT_EQ(check.method, "GET");
    EXPECT_EQ(check.path, "/");
    EXPECT_EQ(check.query, "");
    EXPECT_EQ(check.body, "");
    // The connection check is a bare request: it must not carry the browser-like headers that the
    // style and label requests have.
    EXPECT_FALSE(check.header("Accept-Language").has_value());
    EXPECT_FALSE(check.header("Accept-Encoding").has_value());
    EXPECT_NE(check.header("User-Agent").value_or(""), frameHeaderValues("")[5].second);
    EXPECT_NE(check.header("Accept").value_or(""), frameHeaderValues("")[0].second);

    const test::RecordedRequest& style = requests[1];
    EXPECT_EQ(style.method, "GET");
    EXPECT_EQ(style.path, "/webservice/mobileCssChange.xml");
    EXPECT_EQ(style.body, "");
    EXPECT_FALSE(style.header("Content-Type").has_value());
    expectFrameHeaders(style, "127.0.0.1:" + std::to_string(server.port()));
    expectTimeParameter(style, before, after);

    const test::RecordedRequest& labels = requests[2];
    EXPECT_EQ(labels.method, "POST");
    EXPECT_EQ(labels.path, "/webservice/contLabelXml.aspx");
    EXPECT_EQ(labels.body, labelBody(2));
    EXPECT_EQ(labels.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    expectFrameHeaders(labels, "127.0.0.1:" + std::to_string(server.port()));
    expectTimeParameter(labels, before, after);
}

TEST_F(StartupRequests, TheSearchFormFollowsHalfASecondAfterTheLabels) {
    start(server.url());
    // currPageType already names the screen to go to while the splash is still the current scene,
    // so the two must not be taken for the same thing.
    EXPECT_EQ(context().currPageType, "init_search");
    EXPECT_EQ(engine().scenes().currentName(), "page_splash");
    ASSERT_TRUE(runUntil([&] { return !context().lbl.empty(); }));
    EXPECT_EQ(context().label("lblZone"), "Zone");
    EXPECT_EQ(context().clConfig.langCode, "en");
    // The first zone's title is not part of a fixed list: it comes from the mobileSearchAllZones
    // label, and the selected zone takes it over as well.
    EXPECT_EQ(context().zoneList()[0].title, "All zones");
    EXPECT_EQ(context().clConfig.selectedZone.title, "All zones");
    // The two waits bracket the half second: nothing has been entered at 450 ms after the labels
    // arrive, and the form is there at 550 ms.
    runFor(450);
    EXPECT_TRUE(entered.empty());
    runFor(100);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
    EXPECT_EQ(engine().scenes().currentName(), "page_init_search");
}

TEST_F(StartupRequests, TheDevicesStyleOverridesAreApplied) {
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !context().lbl.empty(); }));
    // The style document's "all" value of 1 for this model raises the built-in 22 to 24, while
    // FKB_txtHeigth is replaced outright, from 36 to 58.
    EXPECT_EQ(context().css.num("defaultFontSize22"), 24);
    EXPECT_EQ(context().css.num("defaultFontSize50"), 55);
    EXPECT_EQ(context().css.num("FKB_txtHeigth"), 58);
}

TEST_F(StartupRequests, OtherDevicesKeepTheBuiltInStyles) {
    // The style document has an entry for this model, but for the platform "iPhone OS" and not
    // "Linux". The model alone is not enough, so the built-in values stay. The GT-I9000 entry
    // applies on Android because its platform name is empty.
    start(server.url(), {"iPhone4", "Linux", "6.1"});
    ASSERT_TRUE(runUntil([&] { return !context().lbl.empty(); }));
    EXPECT_EQ(context().css.num("defaultFontSize22"), 22);
    EXPECT_EQ(context().css.num("FKB_txtHeigth"), 36);
}

TEST_F(StartupRequests, ABaseAddressAnswering500StillPassesTheCheck) {
    // Replaces the good answer from the set-up. The check asks whether the server can be reached,
    // so any HTTP answer will do, even an error status.
    server.on("GET", "/", test::Fixture::text("<html>Internal Server Error</html>", 500, "text/html"));
    start(server.url());
    EXPECT_FALSE(engine().alertShown());
    ASSERT_TRUE(runUntil([&] { return !context().lbl.empty(); }));
    EXPECT_EQ(requestsTo("/webservice/mobileCssChange.xml"), 1u);
    EXPECT_EQ(requestsTo("/webservice/contLabelXml.aspx"), 1u);
}

TEST_F(StartupRequests, EveryRunStartsInEnglish) {
    // Set before start(), which has to put it back to 2; the label request must already use the
    // reset value.
    context().clConfig.langId = 6; // as if an earlier run had chosen Russian
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !context().lbl.empty(); }));
    EXPECT_EQ(context().clConfig.langId, 2);
    EXPECT_EQ(server.requestsTo("/webservice/contLabelXml.aspx").at(0).body, labelBody(2));
}

// A loopback port with nothing listening: bound once to learn a free number, then closed.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free port; getsockname then tells which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    // The calls are chained so that each runs only if the one before succeeded. On any failure
    // port stays 0, which the caller checks for. The socket never listens, so it takes no
    // connections.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

TEST_F(StartupRequests, NoConnectionOffersOnlyExitWhichEndsTheAppWithZero) {
    const int port = closedPort();
    ASSERT_GT(port, 0);
    start("http://127.0.0.1:" + std::to_string(port));
    // No time is passed between start() and this line: the check has finished, and the alert is
    // up, by the time start() returns.
    EXPECT_TRUE(engine().alertShown());
    EXPECT_EQ(context().currPageType, "splash");
    EXPECT_EQ(engine().http().inFlight(), 0u);
    // A second of waiting shows that the app neither quits nor moves on by itself; it needs the
    // button.
    runFor(1000);
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(entered.empty());
    // Pressing a button the alert does not have returns false, which is how the test shows that no
    // "OK" is offered.
    EXPECT_FALSE(engine().pressAlertButton("OK"));
    ASSERT_TRUE(engine().pressAlertButton(page_splash::noConnectionButton));
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 0);
}

TEST_F(StartupRequests, FailedLabelDownloadOffersRetryAndRetryFinishesThePass) {
    test::Fixture dropped = test::Fixture::text(labelDocument("All zones"));
    // Cutting the connection after 0 bytes makes the download itself fail, unlike a complete
    // answer with bad content, which later tests cover.
    dropped.dropAfterBytes = 0;
    server.on("POST", "/webservice/contLabelXml.aspx", dropped);
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !visibleTexts(passFailedMessage).empty(); }));
    EXPECT_TRUE(consoleHasLineStarting("Network error - download failed: "));
    EXPECT_TRUE(context().lbl.empty());
    EXPECT_EQ(context().currPageType, "init_search");
    // The styles of the good style download stay.
    EXPECT_EQ(context().css.num("defaultFontSize22"), 24);
    // Twice the half second that follows a good pass, so a form entered in spite of the failure
    // would show up here.
    runFor(1000);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(engine().scenes().currentName(), "page_splash");

    // The good answer must be in place before the tap, because the tap starts the new pass.
    server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text(labelDocument("All zones")));
    ASSERT_TRUE(tapText(passRetryCaption));
    EXPECT_TRUE(visibleTexts(passFailedMessage).empty());
    ASSERT_TRUE(runUntil([&] { return !entered.empty(); }));
    EXPECT_EQ(context().label("lblZone"), "Zone");
    // A retry repeats the whole pass and not just the step that failed, so the styles are
    // requested a second time as well.
    EXPECT_EQ(requestsTo("/webservice/mobileCssChange.xml"), 2u);
    EXPECT_EQ(requestsTo("/webservice/contLabelXml.aspx"), 2u);
}

TEST_F(StartupRequests, FailedStyleDownloadDoesNotAskForLabels) {
    test::Fixture dropped = test::Fixture::text(styleDocument);
    dropped.dropAfterBytes = 0;
    server.on("GET", "/webservice/mobileCssChange.xml", dropped);
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !visibleTexts(passFailedMessage).empty(); }));
    // A failed style download ends the pass before the labels are requested. After the retry the
    // count is therefore 1, not 2.
    EXPECT_EQ(requestsTo("/webservice/contLabelXml.aspx"), 0u);
    EXPECT_EQ(context().css.num("defaultFontSize22"), 22);

    server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text(styleDocument));
    ASSERT_TRUE(tapText(passRetryCaption));
    ASSERT_TRUE(runUntil([&] { return !entered.empty(); }));
    EXPECT_EQ(requestsTo("/webservice/contLabelXml.aspx"), 1u);
}

TEST_F(StartupRequests, LabelAnswerWithoutXmlKeepsTheLabelsAndOffersRetry) {
    // The download succeeds here but its content is not XML. For labels this counts as a failed
    // pass, with a different console line from a network error.
    server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text("Server busy", 503, "text/plain"));
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !visibleTexts(passFailedMessage).empty(); }));
    EXPECT_TRUE(consoleHasLineStarting("Labels not read"));
    EXPECT_TRUE(context().lbl.empty());
    runFor(1000);
    EXPECT_TRUE(entered.empty());
}

TEST_F(StartupRequests, StyleAnswerWithoutXmlStillAsksForTheLabels) {
    // Styles are optional in this respect: an answer that arrives but holds no XML leaves the
    // built-in values, and the pass goes on to the labels.
    server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text("", 404, "text/plain"));
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !entered.empty(); }));
    EXPECT_EQ(context().css.num("defaultFontSize22"), 22);
}

TEST_F(StartupRequests, LanguageChangePassesThroughTheReloaderBackToTheSameScreen) {
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !entered.empty(); }));
    // Zone 5 is chosen before the change so that the end of the test can show the choice was kept
    // and its title taken from the new language's list.
    context().clConfig.selectedZoneIndex = 5;
    server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text(labelDocument("Tutte le zone")));

    setLang(1);
    EXPECT_EQ(context().clConfig.langId, 1);
    // The language id changes at once, but the screen does not: at 450 ms the old one is still
    // current.
    runFor(450);
    EXPECT_EQ(engine().scenes().currentName(), "page_init_search");
    ASSERT_TRUE(runUntil([&] { return engine().scenes().currentName() == "page_reloader"; }));
    // The reloader keeps the screen type it will go back to, and turns its indicator while the pass runs.
    EXPECT_EQ(context().currPageType, "init_search");
    EXPECT_TRUE(runUntil([&] { return !visibleTexts("loading...").empty(); }));

    // The first entry came from the start-up, so a second one means that the reloader has returned
    // to the search form.
    ASSERT_TRUE(runUntil([&] { return entered.size() == 2; }));
    EXPECT_EQ(engine().scenes().currentName(), "page_init_search");
    EXPECT_EQ(context().clConfig.langCode, "it");
    EXPECT_EQ(server.requestsTo("/webservice/contLabelXml.aspx").at(1).body, labelBody(1));
    // Compares addresses, not contents: the current list must be the stored list for the language
    // itself, not a copy. Language id 1 uses slot 0.
    EXPECT_EQ(&context().zoneList(), &context().zoneListLang[0]);
    EXPECT_EQ(context().zoneList()[0].title, "Tutte le zone");
    EXPECT_EQ(context().clConfig.selectedZone.title, "San Pietro");
}

TEST_F(StartupRequests, FailedPassOnTheReloaderOffersRetry) {
    start(server.url());
    ASSERT_TRUE(runUntil([&] { return !entered.empty(); }));
    test::Fixture dropped = test::Fixture::text(labelDocument("x"));
    dropped.dropAfterBytes = 0;
    server.on("POST", "/webservice/contLabelXml.aspx", dropped);
    // The failing answer is installed after a good start-up, so the failure meets the reloader and
    // not the splash.
    setLang(4);
    ASSERT_TRUE(runUntil([&] { return !visibleTexts(passFailedMessage).empty(); }));
    EXPECT_EQ(engine().scenes().currentName(), "page_reloader");
    // The indicator must go when the pass fails, and come back as soon as the retry is tapped,
    // with no frame wait in the test between the tap and that check.
    EXPECT_TRUE(visibleTexts("loading...").empty());

    server.on("POST", "/webservice/contLabelXml.aspx",
              test::Fixture::text(labelDocument("Toutes les zones")));
    ASSERT_TRUE(tapText(passRetryCaption));
    EXPECT_FALSE(visibleTexts("loading...").empty());
    ASSERT_TRUE(runUntil([&] { return entered.size() == 2; }));
    EXPECT_EQ(context().clConfig.langCode, "fr");
    EXPECT_EQ(context().zoneList()[0].title, "Toutes les zones");
}

} // namespace
} // namespace app::startup_test
