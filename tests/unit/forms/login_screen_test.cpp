/*
 * Drives the login screen end to end: types into its fields, submits, and checks the request sent,
 * the message shown and the client details kept in the context. A test first registers the answer
 * for the login path, then enters the screen from a named page, because the page type current at
 * entry decides where the screen later returns. After submitting, the answer counts as handled
 * only once settle() has run, so checks placed before it see the request still in flight. Timed
 * returns are measured with runFor(), and the shared list of entered screens shows where control
 * went.
 */
#include "app/labels.h"
#include "screens/account/page_cl_login.h"
#include "tests/support/refusing_port.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace app::forms_test {
namespace {

// The children are taken by position, not by tag name: id, full name, e-mail, country, phone. A
// later test sends the same order under other tags and its id is still stored.
constexpr const char* clientAnswer = "<client><id>17</id><name>Livia Ottaviani</name><email>demo@x.it</email>"
                                     "<country>Italia</country><phone>+39 06 5551234</phone></client>";

class LoginScreen : public FormsHarness {
protected:
    // Calling this again within a test changes the answer for the next submit, which is how a
    // refused login is followed by an accepted one.
    void answerWith(const std::string& body) { server.on("POST", loginPath, test::Fixture::text(body)); }
    // Returns with the request possibly still in flight, so callers can look at the loading state
    // or leave the screen before calling settle().
    void logIn(const std::string& user, const std::string& password) {
        editFields({user, password});
        pressSubmit();
    }
};

TEST_F(LoginScreen, SendsTheLoginBodyInItsOrderWithTheTextsAsTyped) {
    answerWith(clientAnswer);
    // This value comes back as lang=4 in the expected body.
    context().clConfig.langId = 4;
    enterFrom("elsewhere", "cl_login");
    EXPECT_EQ(context().currPageType, "cl_login");
    logIn(" demo ", "p@ss w&rd=1");
    ASSERT_TRUE(settle());
    const auto requests = requestsTo(loginPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().method, "POST");
    // The body is compared as one string, so parameter order matters. The blanks around the user
    // name are sent, not trimmed: " demo " becomes +demo+, and in the password @, & and = become
    // %40, %26 and %3D.
    EXPECT_EQ(requests.front().body, "formpost=true&mobilexml=true&lang=4&action=login&client_login=+demo+"
                                     "&client_pwd=p%40ss+w%26rd%3D1");
}

TEST_F(LoginScreen, ThePasswordNeverReachesTheConsoleOrTheScreenInTheClear) {
    // A refusal keeps the form on screen, so the password field is still among the objects
    // searched below.
    answerWith("<error>WrongUsernameOrPassword</error>");
    enterFrom("elsewhere", "cl_login");
    logIn("demo", "SegretissimaParola");
    ASSERT_TRUE(settle());
    // Without a request actually sent, the two searches below would pass without proving anything.
    ASSERT_EQ(requestsTo(loginPath).size(), 1u);
    EXPECT_FALSE(consoleMentions("SegretissimaParola"));
    // Searching for the first twelve letters also catches a label that shows the password cut
    // short.
    for (const auto& shown : engine().stage().visibleObjects()) {
        EXPECT_EQ(shown.object->label().find("Segretissima"), std::string::npos);
    }
}

TEST_F(LoginScreen, BlankFieldsAreRefusedInOrderAndNothingIsSent) {
    answerWith(clientAnswer);
    enterFrom("elsewhere", "cl_login");
    // Three blanks count as an empty user name here, although blanks around real text are sent as
    // typed.
    editFields({"   ", "secret"});
    pressSubmit();
    ASSERT_TRUE(errorTooltip::shown());
    const auto all = fields();
    // The banner's place tells which field is refused: its y must be that field's text top plus
    // the style value, less 40.
    const float expected = all[0]->textTop() + static_cast<float>(ctx().css.num("FKB_singleHeigth"));
    const auto banner = errorTooltip::shown()->children().at(0);
    EXPECT_FLOAT_EQ(banner->y + 40, expected);
    EXPECT_TRUE(textShown("Required field"));
    // Submit is not pressed again. Filling the first field and emptying the second is enough to
    // put the tooltip at the second.
    editField(all[0], "demo");
    editField(all[1], "");
    ASSERT_TRUE(errorTooltip::shown());
    EXPECT_FLOAT_EQ(errorTooltip::shown()->children().at(0)->y + 40,
                    all[1]->textTop() + static_cast<float>(ctx().css.num("FKB_singleHeigth")));
    runFor(100);
    EXPECT_TRUE(requestsTo(loginPath).empty());
    EXPECT_TRUE(submitButtonShown());
}

TEST_F(LoginScreen, AcceptedLoginKeepsTheClientGreetsAndReturnsAfterTwoSeconds) {
    answerWith(clientAnswer);
    enterFrom("init_search", "cl_login");
    EXPECT_EQ(context().prevPageType, "init_search");
    logIn("demo", "benvenuto");
    // Checked before settle(), while the answer is outstanding: the loading image has taken the
    // button's place.
    EXPECT_TRUE(formLoadingShown());
    EXPECT_FALSE(submitButtonShown());
    ASSERT_TRUE(settle());
    EXPECT_EQ(context().clConfig.clId, "17");
    EXPECT_EQ(context().clConfig.clDett.name_full, "Livia Ottaviani");
    EXPECT_EQ(context().clConfig.clDett.email, "demo@x.it");
    EXPECT_EQ(context().clConfig.clDett.country, "Italia");
    EXPECT_EQ(context().clConfig.clDett.contact_phone, "+39 06 5551234");
    EXPECT_TRUE(context().clConfig.loggedIn());
    EXPECT_EQ(messageText(), "Welcome, Livia Ottaviani");
    // The form and the button area go at once.
    EXPECT_TRUE(fields().empty());
    EXPECT_FALSE(textShown("Forgotten your password?"));
    EXPECT_FALSE(submitButtonShown());
    EXPECT_FALSE(formLoadingShown());
    entered.clear();
    // Brackets the two-second return: nothing is entered by 1900 ms, and the previous screen has
    // been entered by 2100 ms.
    runFor(1900);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
}

// An empty name leaves no comma or trailing blank after the label. The id 9 is stored, yet
// loggedIn() stays false, so an id alone does not make a logged-in client.
TEST_F(LoginScreen, AGreetingWithoutANameIsTheWelcomeLabelAlone) {
    answerWith("<c><i>9</i><n/><e>x@y.it</e><c>IT</c><p>1</p></c>");
    enterFrom("elsewhere", "cl_login");
    logIn("x", "y");
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "Welcome");
    EXPECT_EQ(context().clConfig.clId, "9");
    EXPECT_FALSE(context().clConfig.loggedIn());
}

TEST_F(LoginScreen, WrongCredentialsShowTheLabelAndTheButtonAgain) {
    answerWith("<error>WrongUsernameOrPassword</error>");
    enterFrom("elsewhere", "cl_login");
    logIn("demo", "wrong");
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "Wrong user name or password");
    EXPECT_TRUE(submitButtonShown());
    // The typed text survives a refusal, which lets the second submit below go out without editing
    // the fields again.
    EXPECT_EQ(fields().at(0)->text(), "demo");
    EXPECT_EQ(context().clConfig.clId, "0");
    // The user may try again.
    answerWith(clientAnswer);
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsTo(loginPath).size(), 2u);
    EXPECT_EQ(context().clConfig.clId, "17");
}

// Three ways to fall through to raw text: a code with no label of its own, XML with two children
// instead of a client's five, and a body that is not XML. The first shows the code alone, the
// others the whole body.
TEST_F(LoginScreen, OtherCodesAndAnswersThatAreNoClientRecordAreShownWithTheButtonBack) {
    struct Case {
        std::string answer;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{"<error>AccountLocked</error>", "AccountLocked"},
                                           {"<r><a>1</a><b>2</b></r>", "<r><a>1</a><b>2</b></r>"},
                                           {"ok", "ok"}}) {
        answerWith(c.answer);
        // Each case enters the screen afresh, so a message or text from the case before cannot
        // satisfy its checks.
        enterFrom("elsewhere", "cl_login");
        logIn("demo", "pw");
        ASSERT_TRUE(settle());
        EXPECT_EQ(messageText(), c.shown) << c.answer;
        EXPECT_TRUE(submitButtonShown()) << c.answer;
        EXPECT_EQ(context().clConfig.clId, "0") << c.answer;
    }
}

TEST_F(LoginScreen, ATransportErrorLeavesTheLoadingIndicatorInTheButtonsPlace) {
    test::RefusingPort refusing;
    // Set before the screen is entered, so the login goes to the refusing port and not to the
    // recording server.
    context().requestHost = refusing.url();
    enterFrom("elsewhere", "cl_login");
    logIn("demo", "pw");
    // A failed request also stops being in flight, so settle() succeeds here and the outcome is
    // read from the screen and the console.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(formLoadingShown());
    EXPECT_FALSE(submitButtonShown());
    EXPECT_EQ(messageText(), "");
    EXPECT_TRUE(consoleMentions("Network error - download failed: "));
}

// A second try goes out on the heels of the first, answered one; the service reads it and drops the
// connection without answering. It reached the service once: the agency counts failed logins.
TEST_F(LoginScreen, ALoginDroppedWithoutAnswerWasSentOnce) {
    answerWith("<error>WrongUsernameOrPassword</error>");
    enterFrom("elsewhere", "cl_login");
    logIn("demo", "pw");
    ASSERT_TRUE(settle());
    test::Fixture dropped = test::Fixture::text(clientAnswer);
    dropped.closeUnanswered = -1;
    server.on("POST", loginPath, dropped);
    pressSubmit();
    ASSERT_TRUE(settle());
    // One answered login plus one dropped makes two. A silent resend after the dropped connection
    // would make three.
    EXPECT_EQ(requestsTo(loginPath).size(), 2u);
    EXPECT_TRUE(consoleMentions("Network error - download failed: "));
    EXPECT_EQ(context().clConfig.clId, "0");
}

TEST_F(LoginScreen, AnAnswerAfterLeavingIsDropped) {
    test::Fixture slow = test::Fixture::text(clientAnswer);
    slow.delayMs = 300;
    server.on("POST", loginPath, slow);
    enterFrom("elsewhere", "cl_login");
    logIn("demo", "pw");
    // Leaves while the 300 ms delay holds the answer back; settle() then waits for it to arrive
    // with the login screen already gone.
    gotoScreenNow("elsewhere", eng::Effect::None);
    ASSERT_TRUE(settle());
    EXPECT_EQ(context().clConfig.clId, "0");
    EXPECT_EQ(context().currPageType, "elsewhere");
}

// Entering the screen moves lastError into the message line and empties it, so the second visit
// has nothing left to show.
TEST_F(LoginScreen, LastErrorIsShownOnceAndASecondVisitStartsEmpty) {
    context().clConfig.lastError = "This e-mail belongs to a client: please log in";
    enterFrom("apt_book", "cl_login");
    EXPECT_EQ(messageText(), "This e-mail belongs to a client: please log in");
    EXPECT_EQ(context().clConfig.lastError, "");
    enterFrom("elsewhere", "cl_login");
    EXPECT_EQ(messageText(), "");
}

// Entry normally copies the current page type into prevPageType. Coming from the login screen
// itself or from the recovery screen must leave it alone, or the back button would lead round in a
// circle instead of out to the favourites list.
TEST_F(LoginScreen, PrevPageTypeSurvivesTheRecoveryScreenAndARebuild) {
    enterFrom("lista_favoriti", "cl_login");
    EXPECT_EQ(context().prevPageType, "lista_favoriti");
    // Rebuilt in place (the reloader leaves currPageType as it is).
    enterFrom("cl_login", "cl_login");
    EXPECT_EQ(context().prevPageType, "lista_favoriti");
    // Through the recovery screen's "Go to Login".
    ASSERT_EQ(visibleTexts("Forgotten your password?").size(), 1u);
    tapAt(centreOf(*visibleTexts("Forgotten your password?").front()));
    runFor(transitionMs);
    EXPECT_EQ(context().currPageType, "cl_pwdrecovery");
    ASSERT_EQ(visibleTexts("Go to Login").size(), 1u);
    tapAt(centreOf(*visibleTexts("Go to Login").front()));
    runFor(transitionMs);
    EXPECT_EQ(context().currPageType, "cl_login");
    EXPECT_EQ(context().prevPageType, "lista_favoriti");
    // The back button leads there.
    entered.clear();
    tapAt({60, 280});
    runFor(transitionMs);
    EXPECT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
}

TEST_F(LoginScreen, LeavingDuringTheGreetingCancelsTheTimedReturn) {
    answerWith(clientAnswer);
    enterFrom("init_search", "cl_login");
    logIn("demo", "pw");
    ASSERT_TRUE(settle());
    entered.clear();
    tapAt({60, 280}); // the back button
    // Longer than the two-second return. The back button accounts for the single entry expected; a
    // timer still alive would add a second init_search.
    runFor(3000);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
    EXPECT_TRUE(context().clConfig.loggedIn());
}

// A flag's tap while a login is on its way: the reloader fades in over the login screen, which is left the
// moment the reloader is in place. The login's answer, arriving during the cross-fade, is not handled by the
// screen being left (it would log the client in and start a return from a screen no longer there).
TEST_F(LoginScreen, ALoginAnsweredDuringTheLanguageChangeIsNotHandledByTheScreenBeingLeft) {
    test::Fixture late = test::Fixture::text(clientAnswer);
    late.delayMs = 1500; // real time: the answer comes once the reloader is fading in
    server.on("POST", loginPath, late);
    enterFrom("init_search", "cl_login");
    logIn("demo", "benvenuto");
    setLang(3); // what a flag's release does
    ASSERT_TRUE(runUntil([this] { return engine().scenes().transitioning(); }));
    // Makes sure the transition caught is the one to the reloader, with the login already sent.
    ASSERT_EQ(engine().scenes().currentName(), "page_reloader");
    ASSERT_EQ(requestsTo(loginPath).size(), 1u);

    // Time stands still, so the answer and whatever it starts all come while the cross-fade runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Pumps the network without stepping the engine, so the cross-fade cannot advance. The
    // ten-second limit keeps a lost answer from hanging the test, and the check after the loop
    // reports that case.
    while (engine().http().inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine().http().wait(20);
        engine().http().pump();
    }
    ASSERT_EQ(engine().http().inFlight(), 0u);
    // If the cross-fade were over, the checks below would no longer cover an answer arriving in
    // the middle of it.
    EXPECT_TRUE(engine().scenes().transitioning()) << "the answer was to come during the cross-fade";
    EXPECT_EQ(context().clConfig.clId, "0");
    EXPECT_FALSE(context().clConfig.loggedIn());
    EXPECT_FALSE(textShown("Welcome, Livia Ottaviani"));

    // Enough time for the cross-fade to end and for a two-second return, had one been started, to
    // show up in the entered list.
    runFor(3000);
    EXPECT_EQ(context().clConfig.clId, "0");
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "init_search"), 0)
        << "no timed return from the login screen that was left";
}

} // namespace
} // namespace app::forms_test
