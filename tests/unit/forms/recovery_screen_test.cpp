/*
 * Drives the password recovery screen from entry to exit against a scripted login endpoint. A test
 * usually scripts the answer, enters the screen, submits an address and lets settle() finish the
 * exchange before it reads the message, fields and button. Simulated time is then run past the 2 s
 * return delay, and the harness's entered list shows which screens followed. The scripted answer
 * has to be in place before the press that should receive it.
 */
#include "screens/account/page_cl_pwdrecovery.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

namespace app::forms_test {
namespace {

class RecoveryScreen : public FormsHarness {
protected:
    void SetUp() override {
        FormsHarness::SetUp();
        // Entering cl_login is recorded in entered, so the timed return shows up there as a
        // "cl_login" entry.
        recordScreen("cl_login");
    }
    void answerWith(const std::string& body, int delayMs = 0) {
        test::Fixture fixture = test::Fixture::text(body, 200, "text/plain");
        fixture.delayMs = delayMs;
        server.on("POST", loginPath, fixture);
    }
    void sendFor(const std::string& email) {
        editField(fields().at(0), email);
        pressSubmit();
    }
};

TEST_F(RecoveryScreen, SendsTheRecoveryBodyAndKeepsPrevPageType) {
    answerWith("ok");
    context().prevPageType = "lista_search";
    enterFrom("cl_login", "cl_pwdrecovery");
    EXPECT_EQ(context().currPageType, "cl_pwdrecovery");
    EXPECT_EQ(context().prevPageType, "lista_search");
    sendFor("marco.fabi@soggiorno-roma.example");
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody(loginPath), "formpost=true&mobilexml=true&lang=2&action=recover&"
                                   "recovery_login=marco.fabi%40soggiorno-roma.example");
}

TEST_F(RecoveryScreen, TheAddressIsCheckedRequiredThenFormatBeforeAnythingIsSent) {
    answerWith("ok");
    enterFrom("cl_login", "cl_pwdrecovery");
    // Two blanks count as an empty address, so the required check answers before the format check.
    sendFor("  ");
    EXPECT_TRUE(textShown("Required field"));
    // This address has text but no dot after the @. Editing alone replaces the first error, with
    // no second press.
    editField(fields().at(0), "marco@fabi");
    EXPECT_TRUE(textShown("Invalid e-mail format"));
    EXPECT_FALSE(textShown("Required field"));
    runFor(100);
    EXPECT_TRUE(requestsTo(loginPath).empty());
}

TEST_F(RecoveryScreen, OkShowsTheFixedTextRemovesTheFormAndGoesToLoginAfterTwoSeconds) {
    answerWith("ok");
    enterFrom("cl_login", "cl_pwdrecovery");
    sendFor("a@b.co");
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "Password was sent to your e-mail.");
    EXPECT_TRUE(fields().empty());
    EXPECT_FALSE(textShown("Go to Login"));
    EXPECT_FALSE(submitButtonShown());
    // 1900 ms is still short of the 2 s delay; the next 200 ms bring the total to 2100 and cross
    // it.
    runFor(1900);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    EXPECT_EQ(entered, std::vector<std::string>{"cl_login"});
}

TEST_F(RecoveryScreen, AnswersThatAreNotExactlyOkAreShownAsCodesWithTheButtonBack) {
    // The match with "ok" is exact: case, a trailing blank or a newline makes it a code. Both Busy
    // forms show plain "Busy", because the error tag is stripped before display.
    for (const std::string answer : {"ok\n", "OK", "ok ", "Busy", "<error>Busy</error>"}) {
        answerWith(answer);
        enterFrom("cl_login", "cl_pwdrecovery");
        sendFor("a@b.co");
        ASSERT_TRUE(settle());
        EXPECT_EQ(messageText(), answer.find("Busy") != std::string::npos ? std::string{"Busy"} : answer);
        EXPECT_TRUE(submitButtonShown()) << answer;
        EXPECT_EQ(fields().at(0)->text(), "a@b.co");
        // Running past 2 s proves that these answers start no timed return.
        runFor(2500);
        EXPECT_TRUE(entered.empty()) << answer;
    }
}

TEST_F(RecoveryScreen, NotExistAloneOrTaggedIsTheSameCode) {
    for (const std::string answer : {"NotExist", "<error>NotExist</error>"}) {
        answerWith(answer);
        enterFrom("cl_login", "cl_pwdrecovery");
        sendFor("nobody@b.co");
        ASSERT_TRUE(settle());
        EXPECT_EQ(messageText(), "No user i registered with this E-mail.") << answer;
        EXPECT_TRUE(submitButtonShown());
        runFor(2500);
        EXPECT_TRUE(entered.empty());
    }
}

TEST_F(RecoveryScreen, MailErrorShowsTwoLinesTheButtonAndGoesToLoginAfterTwoSeconds) {
    answerWith("<error>MailError</error>");
    enterFrom("cl_login", "cl_pwdrecovery");
    sendFor("casella.piena@b.co");
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "An error occured while sending the e-mail.\nPlease try again later.");
    EXPECT_TRUE(submitButtonShown());
    // A second press during the 2 s: the screen changes all the same; the late answer is dropped there.
    answerWith("<error>NotExist</error>", 2500);
    pressSubmit();
    EXPECT_TRUE(formLoadingShown());
    runFor(2100);
    EXPECT_EQ(entered, std::vector<std::string>{"cl_login"});
    // Lets the late answer arrive; it must neither move the app off cl_login nor enter a screen
    // again.
    ASSERT_TRUE(settle());
    EXPECT_EQ(context().currPageType, "cl_login");
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(RecoveryScreen, LeavingBeforeTheTimedReturnCancelsIt) {
    answerWith("ok");
    context().prevPageType = "init_search";
    enterFrom("cl_login", "cl_pwdrecovery");
    sendFor("a@b.co");
    ASSERT_TRUE(settle());
    tapAt({60, 280});
    // 3000 ms covers the whole delay, so a return that survived the tap would add "cl_login" after
    // "init_search".
    runFor(3000);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
}

TEST_F(RecoveryScreen, LeavingAfterTwoMailErrorsCancelsBothTimedReturns) {
    answerWith("<error>MailError</error>");
    context().prevPageType = "init_search";
    enterFrom("cl_login", "cl_pwdrecovery");
    sendFor("casella.piena@b.co");
    ASSERT_TRUE(settle());
    // The second answer comes within the first one's 2 s and starts a timed return of its own.
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "An error occured while sending the e-mail.\nPlease try again later.");
    tapAt({60, 280});
    // Both returns would be due by now; cancelling just one of them would leave an extra
    // "cl_login" entry.
    runFor(3000);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
}

TEST_F(RecoveryScreen, LastErrorIsShownOnce) {
    context().clConfig.lastError = "pending";
    enterFrom("cl_login", "cl_pwdrecovery");
    EXPECT_EQ(messageText(), "pending");
    // Showing the stored error also clears it, so a later entry has nothing left to repeat.
    EXPECT_EQ(context().clConfig.lastError, "");
}

} // namespace
} // namespace app::forms_test
