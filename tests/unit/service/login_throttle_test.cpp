/*
 * Tests the growing wait before repeated logins, first on LoginThrottle alone with made-up times
 * and then through the login page with the real clock. Each begin call counts as a try and returns
 * the wait for it, for the name and for the peer; succeeded wipes the name's count again.
 */
#include "service/pages/login_throttle.h"
#include "tests/unit/service/service_test_support.h"

namespace svctest {
namespace {

using std::chrono::milliseconds;
using svc::LoginThrottle;

constexpr const char* kLoginPage{"/webservice/authClientLoginXml.aspx"};

// Times are built by hand, so minutes can pass without the test sleeping.
LoginThrottle::Clock::time_point at(int seconds) {
    return LoginThrottle::Clock::time_point{} + std::chrono::hours{1} + std::chrono::seconds{seconds};
}

long long ms(LoginThrottle::Clock::duration duration) {
    return std::chrono::duration_cast<milliseconds>(duration).count();
}

TEST(LoginThrottle, FreeTriesThenADoublingWaitUpToItsCap) {
    LoginThrottle throttle{};
    std::vector<long long> waits{};
    for (int i = 0; i < 12; ++i) {
        // Each try comes from a new peer, so only the name can cause the wait. The sixth try is
        // the first to wait, 250 ms, and the fifth doubling stops at 4000.
        waits.push_back(ms(throttle.begin("demo", "10.1.1." + std::to_string(i), at(i))));
    }
    EXPECT_EQ(waits, (std::vector<long long>{0, 0, 0, 0, 0, 250, 500, 1000, 2000, 4000, 4000, 4000}));
}

TEST(LoginThrottle, CountsNamesWhateverTheirCaseAndEachNameApart) {
    LoginThrottle throttle{};
    for (int i = 0; i < 5; ++i) {
        throttle.begin(i % 2 == 0 ? "Demo" : "DEMO", "peer-" + std::to_string(i), at(i));
    }
    EXPECT_EQ(ms(throttle.begin("demo", "peer-x", at(6))), 250);
    EXPECT_EQ(ms(throttle.begin("ospite", "peer-y", at(6))), 0);
}

TEST(LoginThrottle, APeerTryingManyNamesIsSlowedToo) {
    LoginThrottle throttle{};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ms(throttle.begin("name" + std::to_string(i), "10.0.0.9", at(i))), 0) << i;
    }
    // A peer gets 20 free tries where a name gets five, and both then start at 250 ms.
    EXPECT_EQ(ms(throttle.begin("another", "10.0.0.9", at(21))), 250);
    EXPECT_EQ(ms(throttle.begin("another2", "10.0.0.8", at(21))), 0);
}

TEST(LoginThrottle, ASuccessClearsTheNameAndAQuietQuarterHourClearsAll) {
    LoginThrottle throttle{};
    for (int i = 0; i < 6; ++i) {
        throttle.begin("demo", "10.0.0.1", at(i));
    }
    throttle.succeeded("demo", "10.0.0.1");
    EXPECT_EQ(ms(throttle.begin("demo", "10.0.0.1", at(7))), 0);
    for (int i = 0; i < 8; ++i) {
        throttle.begin("ospite", "10.0.0.2", at(10 + i));
    }
    EXPECT_GT(ms(throttle.begin("ospite", "10.0.0.2", at(20))), 0);
    // Sixteen minutes after the last try, just over the quarter hour, the count starts afresh.
    EXPECT_EQ(ms(throttle.begin("ospite", "10.0.0.2", at(20 + 16 * 60))), 0);
}

using LoginSlowdownTest = ServiceTest;

// The same answers as ever; only their time grows once a name has failed five times.
TEST_F(LoginSlowdownTest, RepeatedWrongPasswordsForOneNameWaitLongerAndAnswerAlike) {
    const Fields wrong{
        {"lang", "2"}, {"action", "login"}, {"client_login", "demo"}, {"client_pwd", "sbagliata"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(post(kLoginPage, wrong).body, "<error>WrongUsernameOrPassword</error>");
    }
    const auto start = std::chrono::steady_clock::now();
    const Answer slowed{post(kLoginPage, wrong)};
    // The sixth try waits 250 ms; the limit is set slightly lower to leave room for timing.
    EXPECT_GE(ms(std::chrono::steady_clock::now() - start), 240);
    EXPECT_EQ(slowed.status, 200);
    EXPECT_EQ(slowed.body, "<error>WrongUsernameOrPassword</error>");
    // The right password still logs in, after its wait.
    const Fields right{
        {"lang", "2"}, {"action", "login"}, {"client_login", "demo"}, {"client_pwd", kTestPassword}};
    EXPECT_NE(post(kLoginPage, right).body.find("<client>"), std::string::npos);
}

} // namespace
} // namespace svctest
