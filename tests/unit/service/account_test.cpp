/*
 * Sends login, password recovery and reset forms to a running demo service and checks the reply as
 * well as the database behind it. The small builders make the form fields, post and get deliver
 * them, and queryText and rows look at the stored data. Recovery queues a message with a token,
 * and the reset page takes that token to set a new password. Two tests replace service_ with one
 * started from changed settings.
 */
#include "tests/unit/service/service_test_support.h"

#include <filesystem>

namespace svctest {
namespace {

// Login and recovery share this page; the "action" field decides which of them is meant.
constexpr const char* kLoginPage{"/webservice/authClientLoginXml.aspx"};

Fields loginFields(const std::string& login, const std::string& password) {
    return {{"formpost", "true"}, {"mobilexml", "true"},   {"lang", "2"},
            {"action", "login"},  {"client_login", login}, {"client_pwd", password}};
}

Fields recoveryFields(const std::string& email) {
    return {{"formpost", "true"},
            {"mobilexml", "true"},
            {"lang", "2"},
            {"action", "recover"},
            {"recovery_login", email}};
}

class AccountTest : public ServiceTest {
protected:
    // The first configured account, returned as a copy. The settings must hold at least one, since
    // front() on an empty list is undefined.
    svc::DemoAccount demo() const { return settings().accounts.front(); }
};

TEST_F(AccountTest, RightPasswordAnswersTheClientRecord) {
    // The login name and the e-mail address are both accepted in the same field.
    for (const std::string& name : {demo().login, demo().email}) {
        const Answer answer{post(kLoginPage, loginFields(name, kTestPassword))};
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body.find("<error>"), std::string::npos);
        const pugi::xml_document document{parse(answer, 2)};
        const pugi::xml_node root{document.document_element()};
        ASSERT_EQ(childCount(root), 5);
        // childAt counts from 1, and the order is fixed: number, full name, e-mail, country,
        // phone. stoi throws on text that is not a number, which fails the test as well.
        EXPECT_GT(std::stoi(childAt(root, 1).text().get()), 0);
        EXPECT_EQ(std::string{childAt(root, 2).text().get()}, demo().nameFull);
        EXPECT_EQ(std::string{childAt(root, 3).text().get()}, demo().email);
        EXPECT_EQ(std::string{childAt(root, 4).text().get()}, demo().country);
        EXPECT_EQ(std::string{childAt(root, 5).text().get()}, demo().phone);
    }
}

TEST_F(AccountTest, WrongPasswordOrUnknownNameIsRefused) {
    // The third entry adds a space to the right password, so the service must not trim it. The
    // last one carries quotes and SQL, which have to be treated as plain text.
    const std::vector<std::pair<std::string, std::string>> cases{
        {demo().login, "benvenuto"}, {demo().login, ""}, {demo().login, std::string{kTestPassword} + " "},
        {"nobody", kTestPassword},   {"", ""},           {"demo' OR '1'='1", "x' OR '1'='1"}};
    for (const auto& [login, password] : cases) {
        const Answer answer{post(kLoginPage, loginFields(login, password))};
        // An unknown name and a wrong password get the same answer, so the reply does not tell
        // which names exist.
        EXPECT_EQ(answer.body, "<error>WrongUsernameOrPassword</error>") << login << " / " << password;
        EXPECT_EQ(answer.header("Content-Type"), "application/xml; charset=ISO-8859-1");
    }
}

TEST_F(AccountTest, PasswordsAreStoredOnlyAsSaltedHashes) {
    const std::string stored{queryText("SELECT password_hash FROM client WHERE login = 'demo'")};
    // rfind with position 0 tests for a prefix: it gives 0 only when the stored text begins with
    // it.
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u) << stored;
    EXPECT_EQ(stored.find(kTestPassword), std::string::npos);
    // With a salt for each account, even equal passwords are stored as different texts.
    EXPECT_NE(stored, queryText("SELECT password_hash FROM client WHERE login = 'ospite'"));
}

TEST_F(AccountTest, ANewPasswordSettingTakesEffectAtTheNextStart) {
    // The running service is stopped before a second one starts on a copy of the same settings,
    // where only the password differs.
    service_->stop();
    svc::ServiceSettings changed{settings()};
    changed.demoPassword = "un-altra-chiave";
    service_ = std::make_unique<svc::DemoService>(changed);
    ASSERT_TRUE(service_->start()) << service_->lastError();
    // start returns before the accounts are ready, so the logins below wait for them first.
    service_->waitUntilReady();
    EXPECT_EQ(post(kLoginPage, loginFields("demo", kTestPassword)).body,
              "<error>WrongUsernameOrPassword</error>");
    EXPECT_EQ(post(kLoginPage, loginFields("demo", "un-altra-chiave")).body.find("<error>"),
              std::string::npos);
}

TEST_F(AccountTest, ALoginSentRightAfterTheFirstStartWaitsForTheAccounts) {
    service_->stop();
    // SQLite may keep recent changes in the -wal and -shm files, so they go together with the
    // database. Removing a file that does not exist is not an error, but the service must have
    // been stopped before.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(dir_.path() + "/demo.sqlite" + suffix);
    }
    svc::ServiceSettings slow{settings()};
    slow.passwordIterations = 40000; // long enough that the request arrives while the accounts are made
    service_ = std::make_unique<svc::DemoService>(slow);
    ASSERT_TRUE(service_->start()) << service_->lastError();
    // No waitUntilReady before this request: the login itself has to be held until the accounts
    // exist, not refused as an unknown name.
    const Answer answer{post(kLoginPage, loginFields("demo", kTestPassword))};
    EXPECT_EQ(answer.body.find("<error>"), std::string::npos) << answer.body;
    EXPECT_NE(answer.body.find(demo().nameFull), std::string::npos);
}

TEST_F(AccountTest, RecoveryOfAKnownAddressQueuesAResetLinkAndNoPassword) {
    const long long before{rows("outbox")};
    const Answer answer{post(kLoginPage, recoveryFields("Demo@Soggiorno-Roma.example"))};
    EXPECT_EQ(answer.body, "ok");
    EXPECT_EQ(rows("outbox"), before + 1);
    EXPECT_EQ(rows("password_reset"), 1);
    const std::string body{queryText("SELECT body FROM outbox ORDER BY id DESC LIMIT 1")};
    // Compared with the account's own address, not with the text that was sent in the form.
    EXPECT_EQ(queryText("SELECT recipient FROM outbox ORDER BY id DESC LIMIT 1"), demo().email);
    EXPECT_EQ(body.find(kTestPassword), std::string::npos);
    EXPECT_NE(body.find(service_->baseUrl() + "/account/reset?token="), std::string::npos);
    // The database keeps the token's hash, not the token.
    const std::size_t at{body.find("token=") + 6};
    const std::string token{body.substr(at, 48)};
    // Looks for the plain token in the hash column. No match means that the table does not hold it
    // in usable form.
    EXPECT_EQ(queryText("SELECT count(*) FROM password_reset WHERE token_hash = '" + token + "'"), "0");
}

TEST_F(AccountTest, RecoveryOfAnUnknownAddressIsNotExistAndStoresNothing) {
    const long long before{rows("outbox")};
    // An unknown address, a malformed one and an empty one get the same answer, and none of them
    // may leave a row behind.
    for (const char* email : {"nessuno@posta.example", "not an address", ""}) {
        EXPECT_EQ(post(kLoginPage, recoveryFields(email)).body, "<error>NotExist</error>") << email;
    }
    EXPECT_EQ(rows("outbox"), before);
    EXPECT_EQ(rows("password_reset"), 0);
}

TEST_F(AccountTest, TheDocumentedMailboxProvokesMailError) {
    // Only the count is compared: the failed mail must not leave a queued message.
    const long long before{rows("outbox")};
    EXPECT_EQ(post(kLoginPage, recoveryFields(svc::kDefaultMailErrorEmail)).body, "<error>MailError</error>");
    EXPECT_EQ(rows("outbox"), before);
}

TEST_F(AccountTest, TheResetLinkSetsANewPasswordOnce) {
    ASSERT_EQ(post(kLoginPage, recoveryFields(demo().email)).body, "ok");
    // One recovery was requested, so the message can be picked by its kind without sorting.
    const std::string body{queryText("SELECT body FROM outbox WHERE kind = 'password-reset'")};
    const std::string token{body.substr(body.find("token=") + 6, 48)};

    // Opening the form does not use up the token; the posts below still need it.
    const Answer form{get("/account/reset?token=" + token)};
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("name=\"password\""), std::string::npos);

    // Two different entries are refused with 400, and the same token must remain good for the next
    // try.
    const Fields mismatch{
        {"token", token}, {"password", "nuova-chiave-1"}, {"password_confirm", "nuova-chiave-2"}};
    EXPECT_EQ(post("/account/reset", mismatch).status, 400);
    const Fields change{
        {"token", token}, {"password", "nuova-chiave-1"}, {"password_confirm", "nuova-chiave-1"}};
    EXPECT_EQ(post("/account/reset", change).status, 200);
    // The change has to work both ways: the new password is accepted and the old one refused.
    EXPECT_EQ(post(kLoginPage, loginFields("demo", "nuova-chiave-1")).body.find("<error>"),
              std::string::npos);
    EXPECT_EQ(post(kLoginPage, loginFields("demo", kTestPassword)).body,
              "<error>WrongUsernameOrPassword</error>");

    // The token was used up by the successful change, so a second use is refused and
    // "terza-chiave-3" does not become the password.
    const Fields again{
        {"token", token}, {"password", "terza-chiave-3"}, {"password_confirm", "terza-chiave-3"}};
    EXPECT_EQ(post("/account/reset", again).status, 400);
    EXPECT_EQ(post(kLoginPage, loginFields("demo", "terza-chiave-3")).body,
              "<error>WrongUsernameOrPassword</error>");
}

} // namespace
} // namespace svctest
