/*
 * Checks how raw answer texts become outcomes for the account forms: recovery, contact,
 * reservation and login. An error code is what remains of an answer once its error tags are
 * removed. The reservation reader falls back to a configured address, and reservationAreaToOpen
 * tests an address again before it is opened. The login reader either fills a client record or
 * hands back the text as a code. Answers in Latin-1 come out as UTF-8. The last tests need a
 * current AppContext, which their fixture sets, because the greeting takes its welcome word from
 * the context's labels.
 */
#include "app/client.h"
#include "engine/device/console.h"
#include "screens/account/form_answers.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

namespace app::account {
namespace {

// The fallback address: it is expected whenever a booked answer carries no okurl tag, and whenever
// an address is refused for opening.
constexpr const char* setting = "https://reservations.example/area/";

TEST(ErrorCode, RemovesEveryErrorTagAndKeepsTheRest) {
    EXPECT_EQ(errorCode("<error>Exists</error>"), "Exists");
    EXPECT_EQ(errorCode("NotExist"), "NotExist");
    EXPECT_EQ(errorCode(" <error>A</error><error>B</error>\n"), " AB\n");
    // Opening and closing tags are removed independently, so their order and pairing do not
    // matter.
    EXPECT_EQ(errorCode("</error>x<error>"), "x");
    // Only the opening tag in lower case marks an error, even when it is never closed.
    EXPECT_TRUE(hasErrorTag("x<error>"));
    EXPECT_FALSE(hasErrorTag("</error>"));
    EXPECT_FALSE(hasErrorTag("<ERROR>x</ERROR>"));
}

TEST(RemoveAll, RemovesLeftToRightWithoutOverlaps) {
    // The first two letters are removed as one match; the single a left over cannot match again.
    EXPECT_EQ(removeAll("aaa", "aa"), "a");
    // The match in the middle goes, and the pieces around it, <er and ror>, join into a new
    // <error>. It stays, because the result is not searched a second time.
    EXPECT_EQ(removeAll("<er<error>ror>", "<error>"), "<error>");
    // An empty pattern matches nothing here and leaves the text as it is.
    EXPECT_EQ(removeAll("abc", ""), "abc");
}

struct TextCase {
    std::string answer;
    bool ok;
};

TEST(TextAnswers, OnlyTheWholeTextOkIsASuccess) {
    const std::vector<TextCase> cases{{"ok", true},
                                      {"OK", false},
                                      {"ok ", false},
                                      {"ok\n", false},
                                      {" ok", false},
                                      {"", false},
                                      {"<error>ok</error>", false},
                                      {"okay", false}};
    for (const TextCase& c : cases) {
        EXPECT_EQ(recoveryMailed(c.answer), c.ok) << "recovery \"" << c.answer << "\"";
        EXPECT_EQ(contactAccepted(c.answer), c.ok) << "contact \"" << c.answer << "\"";
    }
}

struct ReservationCase {
    std::string answer;
    bool booked;
    // The expected address when booked is true, otherwise the expected error code.
    std::string codeOrAddress;
};

TEST(ReservationAnswer, ErrorTagFailsOkurlNamesTheAreaAnythingElseUsesTheSetting) {
    const std::vector<ReservationCase> cases{
        {"<okurl>https://agency.example/reservationarea/?code=SOG-1</okurl>", true,
         "https://agency.example/reservationarea/?code=SOG-1"},
        {"https://<okurl>agency.example/area?c=1</okurl>#top", true, "https://agency.example/area?c=1#top"},
        {" <okurl>http://a.example/x</okurl>\n", true, " http://a.example/x\n"},
        {"<okurl></okurl>", true, ""},
        {"", true, setting},
        {"done", true, setting},
        {"<error>Exists</error>", false, "Exists"},
        {"<okurl>http://a.example/</okurl><error>NotAvailable</error>", false,
         "<okurl>http://a.example/</okurl>NotAvailable"},
    };
    for (const ReservationCase& c : cases) {
        const ReservationOutcome outcome = readReservationAnswer(c.answer, setting, eng::XmlCharset::Latin1);
        EXPECT_EQ(outcome.booked, c.booked) << c.answer;
        EXPECT_EQ(outcome.booked ? outcome.address : outcome.code, c.codeOrAddress) << c.answer;
    }
}

// The Latin-1 byte E0 becomes the two bytes C3 A0.
TEST(ReservationAnswer, AnAddressInLatin1ComesOutAsUtf8) {
    const ReservationOutcome outcome =
        readReservationAnswer("<okurl>http://a.example/citt\xE0</okurl>", setting, eng::XmlCharset::Latin1);
    EXPECT_EQ(outcome.address, "http://a.example/citt\xC3\xA0");
}

TEST(ReservationArea, OnlyAWebAddressOpensOtherwiseTheSettingWithAConsoleLine) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it has to be taken out again before this
    // test returns.
    eng::setConsoleSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(reservationAreaToOpen("https://agency.example/area", setting), "https://agency.example/area");
    EXPECT_TRUE(lines.empty());
    for (const std::string address : {"file:///etc/passwd", "javascript:alert(1)", " http://a.example/", "",
                                      "-http://a.example", "http:///x"}) {
        // Emptied for each address, so that the count below is the number of lines this one
        // refusal wrote.
        lines.clear();
        EXPECT_EQ(reservationAreaToOpen(address, setting), setting) << address;
        EXPECT_EQ(lines.size(), 1u) << address;
    }
    eng::setConsoleSink({});
}

TEST(ShownCode, ShortCodesVerbatimLongOnesCutAtACharacter) {
    EXPECT_EQ(shownCode("NotAvailable", eng::XmlCharset::Latin1), "NotAvailable");
    EXPECT_EQ(shownCode("Citt\xE0", eng::XmlCharset::Latin1), "Citt\xC3\xA0");
    EXPECT_EQ(shownCode("\xD0\x9E\xD1\x88", eng::XmlCharset::Utf8), "\xD0\x9E\xD1\x88");
    // A byte that is not valid UTF-8 is replaced by U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(shownCode("bad\xFF", eng::XmlCharset::Utf8), "bad\xEF\xBF\xBD");

    // A code of exactly the limit is shown whole, without the dots.
    const std::string exact(maxShownCodeBytes, 'x');
    EXPECT_EQ(shownCode(exact, eng::XmlCharset::Latin1), exact);
    // The limit applies after conversion: the input has just maxShownCodeBytes bytes, but each E0
    // grows to two in UTF-8, so the result would be twice the limit and has to be cut.
    const std::string cut = shownCode(std::string(maxShownCodeBytes, '\xE0'), eng::XmlCharset::Latin1);
    EXPECT_LE(cut.size(), maxShownCodeBytes);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // Every character before the mark is whole: two bytes each.
    EXPECT_EQ((cut.size() - 3) % 2, 0u);
}

TEST(LoginAnswer, AClientRecordOfFiveChildren) {
    const LoginOutcome outcome = readLoginAnswer(
        "<client><id>17</id><name>Livia Ottaviani</name><email>l@o.it</email><country>Italia</country>"
        "<phone>+39 06 1</phone></client>",
        eng::XmlCharset::Latin1);
    ASSERT_TRUE(outcome.client);
    // The children are read by position: id, name, e-mail, country, phone.
    EXPECT_EQ(outcome.client->clId, "17");
    EXPECT_EQ(outcome.client->clDett.name_full, "Livia Ottaviani");
    EXPECT_EQ(outcome.client->clDett.email, "l@o.it");
    EXPECT_EQ(outcome.client->clDett.country, "Italia");
    EXPECT_EQ(outcome.client->clDett.contact_phone, "+39 06 1");
}

TEST(LoginAnswer, EmptyElementsAreAbsentFieldsAndNamesAreNotLookedAt) {
    // A child with only a space counts as empty, like <c/> and <e></e>. The sixth child is
    // ignored, and the tag names a to f show that position alone decides.
    const LoginOutcome outcome =
        readLoginAnswer("<r><a>5</a><b> </b><c/><d>Roma</d><e></e><f>extra</f></r>", eng::XmlCharset::Latin1);
    ASSERT_TRUE(outcome.client);
    EXPECT_EQ(outcome.client->clId, "5");
    EXPECT_FALSE(outcome.client->clDett.name_full);
    EXPECT_FALSE(outcome.client->clDett.email);
    EXPECT_EQ(outcome.client->clDett.country, "Roma");
    EXPECT_FALSE(outcome.client->clDett.contact_phone);
}

TEST(LoginAnswer, ErrorsAndAnythingElseAreCodes) {
    EXPECT_TRUE(readLoginAnswer("<error>WrongUsernameOrPassword</error>", eng::XmlCharset::Latin1)
                    .wrongCredentials());
    const LoginOutcome other = readLoginAnswer("<error>Locked</error>", eng::XmlCharset::Latin1);
    EXPECT_FALSE(other.client);
    EXPECT_EQ(other.code, "Locked");
    EXPECT_FALSE(other.wrongCredentials());
    // Four children are too few, and text that is not well-formed XML is no record either: the
    // last one lacks its closing root tag although it has five children. Without an error tag to
    // remove, the code is the answer unchanged.
    for (const std::string answer : {"<r><a>1</a><b>2</b><c>3</c><d>4</d></r>", "ok", "", "<r><a>1</r>",
                                     "<client><id>1</id><name>N</name><email/><country/><phone/>"}) {
        const LoginOutcome outcome = readLoginAnswer(answer, eng::XmlCharset::Latin1);
        EXPECT_FALSE(outcome.client) << answer;
        EXPECT_EQ(outcome.code, answer);
    }
}

TEST(LoginAnswer, Latin1NamesComeOutAsUtf8) {
    const LoginOutcome outcome = readLoginAnswer(
        "<c><i>1</i><n>Nicol\xF2</n><e>n@x.it</e><c>I</c><p>1</p></c>", eng::XmlCharset::Latin1);
    ASSERT_TRUE(outcome.client);
    EXPECT_EQ(outcome.client->clDett.name_full, "Nicol\xC3\xB2");
}

class ClientRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_.lbl = {{"mobileWelcome", "Benvenuto"}};
        setContext(&context_);
    }
    // The context dies with the fixture, so the global pointer must not go on pointing at it.
    void TearDown() override { setContext(nullptr); }
    AppContext context_;
};

TEST_F(ClientRecordTest, GreetingWithAndWithoutAName) {
    ClientRecord client;
    client.name_full = "Livia";
    EXPECT_EQ(clientGreeting(client), "Benvenuto, Livia");
    client.name_full.reset();
    EXPECT_EQ(clientGreeting(client), "Benvenuto");
    // An empty name is treated like an absent one, so no comma is left hanging after the welcome.
    client.name_full = "";
    EXPECT_EQ(clientGreeting(client), "Benvenuto");
}

TEST_F(ClientRecordTest, ALaterLoginOverwritesEveryField) {
    ClConfig& config = context_.clConfig;
    keepClientLogin(config, {"7", {"A", "a@b.co", "IT", "1"}});
    EXPECT_TRUE(config.loggedIn());
    // Absent fields overwrite too: the e-mail and country of client 7 must not survive under id 8.
    keepClientLogin(config, {"8", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    EXPECT_EQ(config.clId, "8");
    EXPECT_FALSE(config.clDett.email);
    EXPECT_FALSE(config.clDett.country);
    // An id that changed without a name: not logged in.
    EXPECT_FALSE(config.loggedIn());
}

} // namespace
} // namespace app::account
