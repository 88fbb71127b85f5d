/*
 * Checks both ends of the talk with the estate service: the exact bodies sent for each request
 * variant, and what becomes of the answers. The request tests send over HTTP to the recording
 * server and compare what it received. The answer tests mostly hand a ready response to
 * receiveEstateAnswer() and look at the parsed root, the loading indicator and the console. The
 * values sent come from the context's clConfig, so they have to be set after start() and before
 * sending.
 */
#include "app/dates/date_text.h"
#include "app/estate_request.h"
#include "app/loading.h"
#include "estate_harness.h"

namespace app::estate_test {
namespace {

class EstateRequests : public EstateHarness {
protected:
    // Sends the variant for the estate and waits for its completion.
    eng::HttpResponse sendAndWait(estate::Variant variant) {
        bool done{false};
        eng::HttpResponse answer;
        // Declared after `done` and `answer`, so it is destroyed before the two variables the
        // callback writes to, even when the wait below gives up.
        eng::Scope owner;
        auto screen = eng::Group::create();
        estate::sendEstateRequest(
            variant, *screen,
            [&](const eng::HttpResponse& response) {
                answer = response;
                done = true;
            },
            owner);
        EXPECT_TRUE(runUntil([&] { return done; }));
        return answer;
    }

    // Reads the dates from the context when called, but has 3 adults written in, so it fits only
    // tests that set guestsNum to 3.
    std::string stay() {
        const ClConfig& c = context().clConfig;
        return "&dtS=" + dateText::dateToString(c.dataCheckin) +
               "&dtE=" + dateText::dateToString(c.dataCheckout) +
               "&numPers_adult=3&numPers_childOver=0&numPers_childMin=0";
    }
};

TEST_F(EstateRequests, TheThreeBodiesExactly) {
    start();
    // The id and language differ from what start() leaves behind, 417 and 2, so a body that
    // ignored the context would fail.
    context().clConfig.currEstateID = "530";
    context().clConfig.guestsNum = 3;
    context().clConfig.langId = 7;
    server.on("POST", detailPath, test::Fixture::text("<r/>"));
    sendAndWait(estate::Variant::Plain);
    sendAndWait(estate::Variant::Price);
    sendAndWait(estate::Variant::Guestbook);

    const auto requests = server.requestsTo(detailPath);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, "formpost=true&mobilexml=true&lang=7&id=530" + stay());
    EXPECT_EQ(requests[1].body, "formpost=true&mobilexml=true&action=price&lang=7&id=530" + stay());
    // Guestbook entries do not depend on the stay, so this body ends at the id, with no dates or
    // guest numbers.
    EXPECT_EQ(requests[2].body, "formpost=true&mobilexml=true&action=guestbook&lang=7&id=530");
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
        // `t` travels in the address and not in the body, and only its presence is checked.
        EXPECT_TRUE(request.queryValue("t").has_value());
    }
}

TEST_F(EstateRequests, AnIdIsPercentEncoded) {
    start();
    // Sent raw, this id would end at the & and add a second id field to the form. Encoded, &
    // becomes %26 and = becomes %3D, and the service gets a single value.
    context().clConfig.currEstateID = "5&id=6";
    server.on("POST", detailPath, test::Fixture::text("<r/>"));
    sendAndWait(estate::Variant::Guestbook);
    const auto requests = server.requestsTo(detailPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "formpost=true&mobilexml=true&action=guestbook&lang=2&id=5%26id%3D6");
}

class ReceivingAnswers : public EstateHarness {
protected:
    // A screen of that type being built now, as the estate screens are when they send.
    void buildScreen(const std::string& type) {
        // No navigation takes place here, so the page type has to be set by hand before an answer
        // is received.
        context().currPageType = type;
        screen_ = eng::Group::create();
        engine().stage().sceneLayer()->insert(screen_);
    }

    eng::GroupRef screen_;
};

TEST_F(ReceivingAnswers, ATransportErrorKeepsTheIndicatorAndWritesTheLine) {
    start();
    buildScreen("apt_price");
    showLoading(*screen_);
    // The response fields are the error flag, the text and the status; with the flag set, the text
    // is the error message and ends up in the console line.
    const estate::Received received = estate::receiveEstateAnswer({true, "connection refused", 0});
    EXPECT_FALSE(received.forScreen);
    EXPECT_TRUE(consoleHas("Network error - download failed: connection refused"));
    EXPECT_TRUE(loadingShown());
}

TEST_F(ReceivingAnswers, AnAnswerForALeftScreenIsNeverRead) {
    start();
    test::Fixture slow = test::Fixture::text("<r><a/></r>");
    // The delay leaves time to end the scope before the answer arrives; without it the callback
    // might run first.
    slow.delayMs = 100;
    server.on("POST", detailPath, slow);
    buildScreen("apt_price");
    eng::Scope scope;
    int answered{0};
    estate::sendEstateRequest(
        estate::Variant::Price, *screen_, [&answered](const eng::HttpResponse&) { ++answered; }, scope);
    // Sending puts up the indicator by itself; the test never calls showLoading().
    EXPECT_TRUE(loadingShown());
    scope.end(); // the screen is left (or rebuilt, as the arrows and a language change do)
    // Ending the scope does not withdraw the request. It still reaches the server and finishes,
    // and only its callback is dropped, so the test waits for the end before it counts.
    ASSERT_TRUE(runUntil([this] { return engine().http().inFlight() == 0; }));
    runFor(100);
    EXPECT_EQ(server.requestsTo(detailPath).size(), 1u);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(loadingShown()); // not this screen's business any more
}

TEST_F(ReceivingAnswers, ReadsInTheCharacterSetOfTheLanguage) {
    start();
    buildScreen("apt_dett");
    showLoading(*screen_);
    // The single byte E9 is é in Latin-1. Read in that character set it comes out as the two UTF-8
    // bytes C3 A9.
    const std::string text = "<r><n>Caff\xe9</n></r>";
    const estate::Received latin = estate::receiveEstateAnswer({false, text, 200});
    ASSERT_TRUE(latin.forScreen);
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(latin.root.has_value());
    // Children count from 1, so this is the first element under the root.
    EXPECT_EQ(latin.root->child(1).valueOr(""), "Caff\xc3\xa9");

    // Language 6 is read as UTF-8, so D0 94 passes through unchanged. Taken as Latin-1, each byte
    // would become a character of its own.
    context().clConfig.langId = 6;
    const estate::Received utf8 = estate::receiveEstateAnswer({false, "<r><n>\xd0\x94</n></r>", 200});
    ASSERT_TRUE(utf8.root.has_value());
    EXPECT_EQ(utf8.root->child(1).valueOr(""), "\xd0\x94");

    // Text that is no XML still belongs to the screen but has no root, so callers have to check
    // `root` apart from `forScreen`.
    const estate::Received none = estate::receiveEstateAnswer({false, "ok", 200});
    EXPECT_TRUE(none.forScreen);
    EXPECT_FALSE(none.root.has_value());
}

TEST_F(ReceivingAnswers, TheBookingRefreshKeepsTheGallery) {
    start();
    const std::optional<eng::XmlNode> detail =
        eng::readXml(plainAnswer({}, "http://img.example"), eng::XmlCharset::Latin1);
    ASSERT_TRUE(detail.has_value());
    estate::keepEstateRecord(*detail);
    estate::keepEstateGallery(*detail);
    ASSERT_EQ(context().clConfig.currEstateGallery.childCount(), 3u);

    EstateAnswer refreshed;
    refreshed.name = "Refreshed";
    // The refresh answer carries no photos, so passing it to keepEstateGallery() as well would
    // replace the three kept photos with an empty list. Record and gallery are stored by separate
    // calls so that one can be renewed alone.
    refreshed.withGallery = false;
    const std::optional<eng::XmlNode> booking =
        eng::readXml(plainAnswer(refreshed, "http://img.example"), eng::XmlCharset::Latin1);
    ASSERT_TRUE(booking.has_value());
    estate::keepEstateRecord(*booking);
    EXPECT_EQ(estate::currentEstate().estateName, "Refreshed");
    EXPECT_EQ(context().clConfig.currEstateGallery.childCount(), 3u);
}

} // namespace
} // namespace app::estate_test
