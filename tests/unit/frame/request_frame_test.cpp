/*
 * Pins down the request format shared by the app's web service calls: headers, URL, form body,
 * send-once flag and the handling of the answer. The first tests call the building functions
 * directly with fixed times and compare exact strings. The FrameOverHttpTest cases then send
 * through a real HTTP client to a local recording server and check what arrived. Both halves take
 * their expected headers from sixHeaders, so a deliberate header change is made there once.
 */
#include "app/request_frame.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/recording_server.h"
#include "tests/support/refusing_port.h"

namespace {

const std::string acceptValue = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const std::string userAgentValue = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:15.0) Gecko/20100101 Firefox/15.0";

// Gives the expected headers in the order frameHeaders must produce them, since the direct tests
// compare whole lists. Content-Type is not among them: only a POST adds it, as a seventh.
std::vector<eng::HttpHeader> sixHeaders(const std::string& host) {
    return {{"Accept", acceptValue},
            {"Accept-Encoding", "gzip, deflate"},
            {"Accept-Language", "it-it,it;q=0.8,en-us;q=0.5,en;q=0.3"},
            {"Connection", "keep-alive"},
            {"Host", host},
            {"User-Agent", userAgentValue}};
}

// Turns headers into standard pairs, which compare with == and print readably when a check fails.
// Order and duplicates are kept, so a reordered or repeated header makes the comparison fail.
std::vector<std::pair<std::string, std::string>> pairs(const std::vector<eng::HttpHeader>& headers) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const eng::HttpHeader& header : headers) {
        out.emplace_back(header.name, header.value);
    }
    return out;
}

struct HostCase {
    std::string requestHost;
    std::string host;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the same namespace as HostCase.
void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.requestHost;
}

class FrameHeadersTest : public testing::TestWithParam<HostCase> {};

TEST_P(FrameHeadersTest, SixHeadersWithTheHostOfRequestHost) {
    const std::vector<eng::HttpHeader> headers = app::frameHeaders(GetParam().requestHost);
    EXPECT_EQ(pairs(headers), pairs(sixHeaders(GetParam().host)));
    EXPECT_EQ(app::hostOf(GetParam().requestHost), GetParam().host);
}

// The host is what remains without scheme and trailing slash. A port stays even when it is the
// scheme's default, as in agency.example:80, IPv6 brackets stay too, and an address with no scheme
// is accepted.
INSTANTIATE_TEST_SUITE_P(Hosts, FrameHeadersTest,
                         testing::Values(HostCase{"https://www.agency.example", "www.agency.example"},
                                         HostCase{"http://127.0.0.1:8123", "127.0.0.1:8123"},
                                         HostCase{"http://agency.example:80", "agency.example:80"},
                                         HostCase{"https://agency.example/", "agency.example"},
                                         HostCase{"http://[::1]:9000", "[::1]:9000"},
                                         HostCase{"agency.example:81", "agency.example:81"}));

TEST(FrameUrlTest, PageAndTimeInSeconds) {
    EXPECT_EQ(app::frameUrl("https://agency.example", "contLabelXml.aspx", 1700000000),
              "https://agency.example/webservice/contLabelXml.aspx?t=1700000000");
    // A leading slash on the page, or a trailing one on the host as in the next case, must not
    // double the slash around "webservice".
    EXPECT_EQ(app::frameUrl("http://127.0.0.1:8123", "/webservice/mobileCssChange.xml", 42),
              "http://127.0.0.1:8123/webservice/mobileCssChange.xml?t=42");
    EXPECT_EQ(app::frameUrl("https://agency.example/", "util_mailContactXml.aspx", 0),
              "https://agency.example/webservice/util_mailContactXml.aspx?t=0");
}

// The t parameter has a resolution of one second: two calls with 1700000123 give the same URL, and
// 1700000124 gives a different one.
TEST(FrameUrlTest, SameSecondSameUrlNextSecondAnother) {
    const std::time_t now = 1700000123;
    const std::string first = app::frameUrl("http://h", "rnt_estateListSearch.aspx", now);
    EXPECT_EQ(first, app::frameUrl("http://h", "rnt_estateListSearch.aspx", now));
    EXPECT_NE(first, app::frameUrl("http://h", "rnt_estateListSearch.aspx", now + 1));
}

TEST(FrameBodyTest, LeadingFieldsThenPageFieldsInOrder) {
    EXPECT_EQ(app::frameBody({}), "formpost=true&mobilexml=true");
    EXPECT_EQ(app::frameBody({{"lang", "2"}, {"lbls", "|lblZone|lblDay"}}),
              "formpost=true&mobilexml=true&lang=2&lbls=%7ClblZone%7ClblDay");
    // Keys out of alphabetical order show that fields keep the caller's order and are not sorted.
    EXPECT_EQ(app::frameBody({{"z", "1"}, {"a", "2"}, {"m", "3"}}),
              "formpost=true&mobilexml=true&z=1&a=2&m=3");
}

TEST(FrameBodyTest, ValuesArriveIntact) {
    // Separators inside a value are escaped, so "a&b=c+d e" becomes a%26b%3Dc%2Bd+e: the real plus
    // turns into %2B and the blank into +. The two UTF-8 bytes of é are escaped one by one, and an
    // empty value keeps its key.
    EXPECT_EQ(app::frameBody({{"msg", "a&b=c+d e"}, {"name", "Ren\xC3\xA9"}, {"empty", ""}}),
              "formpost=true&mobilexml=true&msg=a%26b%3Dc%2Bd+e&name=Ren%C3%A9&empty=");
}

TEST(FrameRequestTest, PostCarriesBodyAndMediaType) {
    const eng::HttpRequest request = app::frameRequest("http://h:1", "authClientLoginXml.aspx", "POST",
                                                       app::PageEffect::Changes, {{"action", "login"}}, 5);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://h:1/webservice/authClientLoginXml.aspx?t=5");
    EXPECT_EQ(request.body, "formpost=true&mobilexml=true&action=login");
    std::vector<eng::HttpHeader> expected = sixHeaders("h:1");
    expected.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    EXPECT_EQ(pairs(request.headers), pairs(expected));
}

// The send-once flag follows the PageEffect and not the HTTP method: a GET that changes something
// is marked, a POST that only reads is not.
TEST(FrameRequestTest, OnlyAPageThatChangesSomethingIsSentOnce) {
    for (const char* method : {"POST", "GET"}) {
        EXPECT_TRUE(
            app::frameRequest("http://h", "p.aspx", method, app::PageEffect::Changes, {}, 1).sendOnce);
        EXPECT_FALSE(app::frameRequest("http://h", "p.aspx", method, app::PageEffect::Reads, {}, 1).sendOnce);
    }
}

// The method is accepted in either case and comes out as "GET". Fields passed along are dropped:
// ignored=x appears neither in the URL nor in the body.
TEST(FrameRequestTest, GetHasNoBodyButTheHeaders) {
    for (const char* method : {"GET", "get"}) {
        const eng::HttpRequest request = app::frameRequest("http://h", "mobileCssChange.xml", method,
                                                           app::PageEffect::Reads, {{"ignored", "x"}}, 7);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.url, "http://h/webservice/mobileCssChange.xml?t=7");
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(pairs(request.headers), pairs(sixHeaders("h")));
    }
}

TEST(FrameAnswerTest, TransportErrorWritesTheConsoleLine) {
    std::vector<std::string> lines;
    const auto console = [&lines](const std::string& line) { lines.push_back(line); };

    EXPECT_FALSE(app::frameAnswerOk({true, "Couldn't connect to server", 0}, console));
    // Only the transport error flag decides. A 500 with a body and an empty 200 both count as
    // answers and write nothing to the console.
    EXPECT_TRUE(app::frameAnswerOk({false, "<root/>", 500}, console));
    EXPECT_TRUE(app::frameAnswerOk({false, "", 200}, console));

    EXPECT_EQ(lines, std::vector<std::string>{"Network error - download failed: Couldn't connect to server"});
}

class FrameOverHttpTest : public testing::Test {
protected:
    // Sends one request and drives the client by hand, since the callback runs while the client is
    // pumped. The result is empty if no answer came within 30 s, so callers assert has_value()
    // before reading it.
    std::optional<eng::HttpResponse> send(std::string_view page, std::string_view method,
                                          const std::vector<app::FormField>& fields) {
        std::optional<eng::HttpResponse> answer;
        app::sendFrameRequest(http, server.url(), page, method, app::PageEffect::Reads, fields,
                              [&answer](const eng::HttpResponse& r) { answer = r; });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{30};
        while (!answer && std::chrono::steady_clock::now() < giveUp) {
            http.pump();
            http.wait(20);
        }
        return answer;
    }

    static void expectSixHeadersOnce(const test::RecordedRequest& r, const std::string& host) {
        for (const eng::HttpHeader& header : sixHeaders(host)) {
            // The count catches a header sent twice, for instance once by the frame and once by
            // the HTTP library, which a check of the value alone could miss.
            EXPECT_EQ(r.headerCount(header.name), 1u) << header.name;
            EXPECT_EQ(r.header(header.name), header.value) << header.name;
        }
    }

    // Returns -1 when t is absent, which fails the callers' range checks instead of throwing.
    static long timeParameter(const test::RecordedRequest& r) {
        const std::optional<std::string> t = r.queryValue("t");
        return t ? std::stol(*t) : -1;
    }

    test::RecordingServer server;
    // Declared after the server and therefore destroyed before it, so the client is gone by the
    // time the server shuts down.
    eng::HttpClient http{""};
};

TEST_F(FrameOverHttpTest, PostReachesTheServiceAsFramed) {
    server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text("<labels/>"));
    // The clock is read before and after the exchange, because the second may change in between; t
    // must lie within the two readings.
    const std::time_t before = std::time(nullptr);

    const auto answer = send("contLabelXml.aspx", "POST", {{"lang", "2"}, {"lbls", "|lblZone|lblDay"}});

    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isError) << answer->text;
    EXPECT_EQ(answer->text, "<labels/>");
    ASSERT_EQ(server.requestCount(), 1u);
    const test::RecordedRequest r = server.requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/webservice/contLabelXml.aspx");
    EXPECT_EQ(r.body, "formpost=true&mobilexml=true&lang=2&lbls=%7ClblZone%7ClblDay");
    expectSixHeadersOnce(r, "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_GE(timeParameter(r), static_cast<long>(before));
    EXPECT_LE(timeParameter(r), static_cast<long>(after));
}

TEST_F(FrameOverHttpTest, GetReachesTheServiceWithoutBody) {
    server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text("<devices/>"));

    const auto answer = send("mobileCssChange.xml", "GET", {});

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, "<devices/>");
    ASSERT_EQ(server.requestCount(), 1u);
    const test::RecordedRequest r = server.requests().front();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.body, "");
    // A GET must carry no trace of a body, not even a Content-Length of zero.
    EXPECT_EQ(r.headerCount("Content-Type"), 0u);
    EXPECT_EQ(r.headerCount("Content-Length"), 0u);
    expectSixHeadersOnce(r, "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_GT(timeParameter(r), 0);
}

TEST_F(FrameOverHttpTest, GzippedAnswerIsHandedOverPlain) {
    // \xE9 is é in ISO-8859-1 and is not valid UTF-8 here. The client has to undo the gzip but
    // hand the bytes on unconverted, leaving the charset to whoever reads the XML.
    test::Fixture fixture = test::Fixture::text("<root><a>caf\xE9</a></root>");
    fixture.encoding = test::BodyEncoding::Gzip;
    server.on("POST", "/webservice/rnt_estateListSearch.aspx", fixture);

    const auto answer = send("rnt_estateListSearch.aspx", "POST", {{"lang", "2"}});

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, "<root><a>caf\xE9</a></root>");
}

TEST_F(FrameOverHttpTest, UnreachableServiceGivesTheConsoleLine) {
    const test::RefusingPort refusing;
    const std::string deadHost = refusing.url();
    std::optional<eng::HttpResponse> answer;
    // Sent directly because send() targets the recording server; the waiting loop is the same.
    app::sendFrameRequest(http, deadHost, "contLabelXml.aspx", "POST", app::PageEffect::Reads,
                          {{"lang", "2"}}, [&answer](const eng::HttpResponse& r) { answer = r; });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{30};
    while (!answer && std::chrono::steady_clock::now() < giveUp) {
        http.pump();
        http.wait(20);
    }
    ASSERT_TRUE(answer.has_value());
    std::vector<std::string> lines;
    EXPECT_FALSE(app::frameAnswerOk(*answer, [&lines](const std::string& line) { lines.push_back(line); }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), "Network error - download failed: " + answer->text);
    // Without this check an empty error text would still satisfy the comparison above, and the
    // console line would give no reason.
    EXPECT_FALSE(answer->text.empty());
}

} // namespace
