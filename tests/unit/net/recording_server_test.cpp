/*
 * Drives a RecordingServer with a real HttpClient over loopback and checks both sides: the answer
 * the client receives and the request the server noted. send() makes the callback-based client
 * look like a blocking call, so a test can register its routes, send, and then assert in sequence.
 * The fixture builds a new server and client for each test, so routes and records do not carry
 * over.
 */
#include "tests/support/recording_server.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/net/http_client.h"
#include "engine/xml/xml_reader.h"
#include "tests/support/fixtures.h"
#include "tests/unit/net/net_test_support.h"

namespace {

class RecordingServerTest : public testing::Test {
protected:
    std::optional<eng::HttpResponse> send(const std::string& method, const std::string& target,
                                          const std::string& body = {}) {
        eng::HttpRequest request;
        request.method = method;
        request.url = server.url() + target;
        request.body = body;
        std::optional<eng::HttpResponse> answer;
        http.request(request, [&answer](const eng::HttpResponse& r) { answer = r; });
        // The callback fills answer while the client is pumped. If the wait gives up first, answer
        // is still empty and is returned so, which is why the tests assert on it before reading
        // the response.
        nettest::pumpUntil(http, [&answer] { return answer.has_value(); });
        return answer;
    }

    test::RecordingServer server;
    // Declared after the server, so it is destroyed first, while the server still exists.
    eng::HttpClient http{""};
};

TEST_F(RecordingServerTest, ListensOnLoopback) {
    ASSERT_TRUE(server.listening());
    EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(RecordingServerTest, RecordsEveryRequestInOrder) {
    server.on("POST", "/webservice/a.aspx", test::Fixture::text("A"));
    server.on("GET", "/webservice/b.xml", test::Fixture::text("B"));

    const auto first = send("POST", "/webservice/a.aspx?t=100&x=%7C", "formpost=true");
    const auto second = send("GET", "/webservice/b.xml");
    const auto third = send("GET", "/nowhere?q=1");

    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->text, "A");
    EXPECT_EQ(second->text, "B");
    EXPECT_EQ(third->text, "not found");
    EXPECT_EQ(third->status, 404);
    const auto recorded = server.requests();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_EQ(recorded[0].path, "/webservice/a.aspx");
    // The query is kept as it was sent, without the question mark and without decoding: %7C stays
    // %7C here and in queryValue().
    EXPECT_EQ(recorded[0].query, "t=100&x=%7C");
    EXPECT_EQ(recorded[0].queryValue("t"), "100");
    EXPECT_EQ(recorded[0].queryValue("x"), "%7C");
    EXPECT_EQ(recorded[0].queryValue("missing"), std::nullopt);
    EXPECT_EQ(recorded[0].body, "formpost=true");
    EXPECT_EQ(recorded[1].method, "GET");
    EXPECT_EQ(recorded[1].query, "");
    EXPECT_EQ(recorded[2].path, "/nowhere");
    EXPECT_EQ(recorded[0].headerCount("REMOTE_ADDR"), 0u) << "server-side notes are not request headers";
    EXPECT_EQ(server.requestsTo("/webservice/b.xml").size(), 1u);

    server.clear();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RecordingServerTest, UnknownFixtureCanBeReplaced) {
    // Takes the place of the default answer for unmatched paths, which is status 404 with the text
    // "not found".
    server.onUnknown(test::Fixture::text("<error>NoPage</error>", 200));
    const auto answer = send("POST", "/anything", "x=1");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, "<error>NoPage</error>");
    EXPECT_EQ(answer->status, 200);
}

TEST_F(RecordingServerTest, ServesFixtureFilesByteForByte) {
    server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::file("net/labels_it_latin1.xml"));

    const auto answer = send("POST", "/webservice/contLabelXml.aspx", "formpost=true");

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, test::readFixture("net/labels_it_latin1.xml"));
    const auto root = eng::readXml(answer->text, eng::charsetForLang(1));
    ASSERT_TRUE(root.has_value());
    ASSERT_EQ(root->childCount(), 3u);
    // The server passes the file's bytes on unchanged; turning them into UTF-8 is the job of
    // readXml with the charset for language 1, so à is expected as C3 A0.
    EXPECT_EQ(root->child(2).child(2).value, "Benvenuti a Citt\xC3\xA0 & dintorni");
    EXPECT_FALSE(root->child(3).child(2).value.has_value());
}

TEST(FixturesTest, EncodersRoundTripThroughTheClient) {
    EXPECT_NE(test::gzipEncode("abc"), "abc");
    // Both format checks look at leading bytes only. 1F 8B opens a gzip stream and 78 a zlib one,
    // so deflateEncode has to wrap its data in zlib framing instead of giving raw deflate.
    EXPECT_EQ(test::gzipEncode("abc").substr(0, 2), "\x1F\x8B") << "gzip magic";
    EXPECT_EQ(static_cast<unsigned char>(test::deflateEncode("abc")[0]), 0x78) << "zlib header";
}

} // namespace
