/*
 * Sends requests through eng::HttpClient to a recording server over real connections, then checks
 * both what the caller got back and what the server received. A typical test registers fixtures by
 * method and path, starts a request whose completion stores the answer in a local, and pumps the
 * client until that local is filled. Completions run inside pump(), so nothing is delivered while
 * a test does not pump; getBlocking() is the exception and returns its answer directly. The
 * recorded remote port serves as the identity of a connection: equal ports mean the connection was
 * reused. Many tests share the fixture's client, while those that need a download folder, limits
 * or an empty connection pool build their own.
 */
#include "engine/net/http_client.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/recording_server.h"
#include "tests/support/refusing_port.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/net/net_test_support.h"

namespace {

using nettest::pumpUntil;
using nettest::pumpUntilIdle;

// Declared server first: the client goes first at the end, closing its kept-alive connections.
class HttpClientTest : public testing::Test {
protected:
    // Sets nothing but the address, so the method stays at the request's default, which the "GET"
    // fixtures rely on. The path is appended to the server's address as it is and so has to bring
    // its own leading slash.
    std::optional<eng::HttpResponse> get(const std::string& path) {
        eng::HttpRequest request;
        request.url = server.url() + path;
        return send(std::move(request));
    }

    // Turns the asynchronous request into a plain call: the completion fills the local while
    // pumpUntil drives the client. The result of pumpUntil is not passed on; an empty optional is
    // what tells the caller that no answer came, so tests assert has_value() before they read it.
    std::optional<eng::HttpResponse> send(eng::HttpRequest request) {
        std::optional<eng::HttpResponse> answer;
        http.request(std::move(request), [&answer](const eng::HttpResponse& r) { answer = r; });
        pumpUntil(http, [&answer] { return answer.has_value(); });
        return answer;
    }

    // Text that compresses well and holds bytes of every kind.
    static std::string sampleBody() {
        std::string body = "<root>";
        for (int i = 0; i < 2000; ++i) {
            // The lone byte E9 is "é" in Latin-1 and invalid as UTF-8, while C3 A9 is "é" in
            // UTF-8. A client that converted or validated text would change one of them. The 2000
            // elements hold 27 fixed bytes each and 6890 digits in total, which with the root tags
            // makes 60903 bytes.
            body += "<e n=\"" + std::to_string(i) + "\">caf\xE9 \xC3\xA9 &amp; x</e>";
        }
        return body + "</root>";
    }

    test::RecordingServer server;
    eng::HttpClient http{""};
};

// HttpClientTest already derives from testing::Test, so the second base adds just the parameter.
// TestWithParam would bring in testing::Test a second time.
class DecodedEncodingTest : public HttpClientTest, public testing::WithParamInterface<test::BodyEncoding> {};

TEST_P(DecodedEncodingTest, AnswerArrivesAsPlainText) {
    test::Fixture fixture = test::Fixture::text(sampleBody());
    // The server encodes the body as the parameter says, and the expected text stays the same for
    // the three values. Identity is the control case, with nothing to undo.
    fixture.encoding = GetParam();
    server.on("GET", "/answer", fixture);

    const auto answer = get("/answer");

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isError) << answer->text.substr(0, 200);
    // The sizes are compared with EXPECT_EQ, which prints two short numbers on failure. The bodies
    // go through EXPECT_TRUE, because EXPECT_EQ would print some 60 KB of text twice.
    EXPECT_EQ(answer->text.size(), sampleBody().size());
    EXPECT_TRUE(answer->text == sampleBody()) << "the body was not decoded to the plain text";
    EXPECT_EQ(answer->status, 200);
}

INSTANTIATE_TEST_SUITE_P(ContentEncodings, DecodedEncodingTest,
                         testing::Values(test::BodyEncoding::Identity, test::BodyEncoding::Gzip,
                                         test::BodyEncoding::Deflate));

TEST_F(HttpClientTest, PostSendsBodyAndHeadersExactly) {
    server.on("POST", "/webservice/page.aspx", test::Fixture::text("ok"));
    eng::HttpRequest request;
    request.method = "POST";
    request.url = server.url() + "/webservice/page.aspx?t=17";
    // The Host value differs on purpose from the address the request goes to. The connection
    // follows the url, and the caller's header has to take the place of the one libcurl would
    // write, so the checks below look at the count as well as the value.
    request.headers = {{"Accept-Encoding", "gzip, deflate"},
                       {"Connection", "keep-alive"},
                       {"Host", "agency.example:8080"},
                       {"User-Agent", "Agent/1.0 (test)"},
                       {"Content-Type", "application/x-www-form-urlencoded"}};
    // The explicit length 2 keeps the zero byte, which a plain C string would end at. The body is
    // 31 + 5000 + 2 = 5033 bytes with the zero at index 5031, so a client that measured it with
    // strlen would send 5031.
    request.body = "formpost=true&mobilexml=true&x=" + std::string(5000, 'a') + std::string{"\0z", 2};

    // Passes a copy, since send() takes the request by value. The original body is still needed
    // for the comparison with what the server received.
    const auto answer = send(request);

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isError) << answer->text;
    EXPECT_EQ(answer->text, "ok") << "status " << answer->status;
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    const test::RecordedRequest& r = received.front();
    EXPECT_EQ(r.method, "POST");
    // The fixture was registered without "?t=17" and still answered: the server matches on the
    // path and records the query apart from it.
    EXPECT_EQ(r.path, "/webservice/page.aspx");
    EXPECT_EQ(r.query, "t=17");
    EXPECT_EQ(r.body.size(), request.body.size());
    EXPECT_TRUE(r.body == request.body) << "the body changed on the way";
    EXPECT_EQ(r.headerCount("Accept-Encoding"), 1u);
    EXPECT_EQ(r.header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(r.headerCount("Host"), 1u);
    EXPECT_EQ(r.header("Host"), "agency.example:8080");
    EXPECT_EQ(r.header("User-Agent"), "Agent/1.0 (test)");
    EXPECT_EQ(r.header("Connection"), "keep-alive");
    EXPECT_EQ(r.headerCount("Content-Type"), 1u);
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, LargeBodyGoesOutWithoutWaitingForContinue) {
    server.on("POST", "/upload", test::Fixture::text("stored"));
    eng::HttpRequest request;
    request.method = "POST";
    request.url = server.url() + "/upload";
    request.headers = {{"Content-Type", "text/plain"}};
    // Past libcurl's threshold (1 MiB) for sending "Expect: 100-continue" and pausing for the answer.
    request.body = std::string(1100000, 'b') + std::string{"\0end", 4};

    const auto answer = send(request);

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, "stored") << "status " << answer->status;
    ASSERT_EQ(server.requestCount(), 1u);
    const test::RecordedRequest r = server.requests().front();
    // The body is 1100004 bytes, above the 1048576 of the threshold, so libcurl would add this
    // header on its own account. A count of 0 shows that the client turns it off, which spares
    // large uploads a pause before the body goes out.
    EXPECT_EQ(r.headerCount("Expect"), 0u);
    EXPECT_EQ(r.body.size(), request.body.size());
    EXPECT_TRUE(r.body == request.body);
}

TEST_F(HttpClientTest, BodyWithoutContentTypeGoesOutWithoutOne) {
    server.on("POST", "/plain", test::Fixture::text("ok"));
    eng::HttpRequest request;
    request.method = "POST";
    request.url = server.url() + "/plain";
    request.body = "a=b";

    const auto answer = send(request);

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isError) << answer->text;
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().front().body, "a=b");
    // libcurl gives a POST body the type application/x-www-form-urlencoded when the caller names
    // none. The client has to take that default out, so that the server sees just the headers the
    // caller chose.
    EXPECT_EQ(server.requests().front().headerCount("Content-Type"), 0u);
}

TEST_F(HttpClientTest, KeepsTheConnectionForTheNextRequest) {
    server.on("GET", "/a", test::Fixture::text("first"));
    server.on("GET", "/b", test::Fixture::text("second"));

    const auto first = get("/a");
    const auto second = get("/b");

    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_EQ(first->text, "first");
    EXPECT_EQ(second->text, "second");
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 2u);
    // Guards the comparison below: two ports that were never recorded would both be 0 and would
    // pass as equal.
    EXPECT_GT(received[0].remotePort, 0);
    EXPECT_EQ(received[0].remotePort, received[1].remotePort) << "second request opened a new connection";
}

// Serves the tests that run a client of their own, since get() and send() go through the
// fixture's. The method again stays at its default.
eng::HttpRequest getTo(std::string url) {
    eng::HttpRequest request;
    request.url = std::move(url);
    return request;
}

// A chain of requests (the next one started by the completion of the last) waits for its answers only: the
// request a completion starts reaches the server with no further pump, whether the connection is kept alive
// or new.
TEST_F(HttpClientTest, RequestStartedInACompletionGoesOutInTheSamePump) {
    server.on("GET", "/first", test::Fixture::text("first"));
    test::Fixture slow = test::Fixture::text("second");
    slow.delayMs = 200; // still unanswered while the test looks
    server.on("GET", "/second", slow);
    for (const bool keptAlive : {true, false}) {
        SCOPED_TRACE(keptAlive ? "kept-alive connection" : "new connection");
        // Drops the recorded requests but keeps the fixtures, which are registered once before the
        // loop. Without it the "/second" recorded in the first round would end the second round's
        // polling loop at once and make the count 2.
        server.clear();
        // A new client per round starts with no open connections. The warm-up request below leaves
        // one for the kept-alive case, while the other round has to connect for "/first".
        eng::HttpClient client{""};
        if (keptAlive) {
            std::optional<eng::HttpResponse> warm;
            client.request(getTo(server.url() + "/first"), [&warm](const auto& r) { warm = r; });
            ASSERT_TRUE(pumpUntil(client, [&warm] { return warm.has_value(); }));
            server.clear();
        }
        bool firstDone = false;
        std::optional<eng::HttpResponse> second;
        client.request(getTo(server.url() + "/first"), [&](const eng::HttpResponse&) {
            // The flag is set inside the completion and the loop below tests it right after
            // pump(), so the loop ends with the very pump that ran this completion. One more pump
            // would hide a request that had been left waiting.
            firstDone = true;
            client.request(getTo(server.url() + "/second"),
                           [&second](const eng::HttpResponse& r) { second = r; });
        });
        while (!firstDone) {
            client.wait(20);
            client.pump();
        }
        // No pump and no wait from here: only what the completion's pump handed to libcurl can arrive.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{5};
        // Polls the server's record and not the client, because asking the client would drive the
        // transfer along. After 5 seconds it stops, and the count below then reports 0 in place of
        // a hang.
        while (server.requestsTo("/second").empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        EXPECT_EQ(server.requestsTo("/second").size(), 1u);
        // Pumping starts again to collect the answer held back for 200 ms. It has to come before
        // the round ends, since the completion writes to a local of this round.
        ASSERT_TRUE(pumpUntil(client, [&second] { return second.has_value(); }));
        EXPECT_EQ(second->text, "second");
    }
}

// wait() tells its caller when a completion is ready, so a loop at rest sleeps until then and no longer.
TEST_F(HttpClientTest, WaitSaysWhenACompletionIsReady) {
    test::Fixture slow = test::Fixture::text("late");
    slow.delayMs = 150;
    server.on("GET", "/late", slow);
    // With nothing in flight no completion can become ready, so the result is false. A true here
    // would send a caller's loop into a pump for nothing.
    EXPECT_FALSE(http.wait(10)) << "nothing in flight";
    std::optional<eng::HttpResponse> answer;
    http.request(getTo(server.url() + "/late"), [&answer](const eng::HttpResponse& r) { answer = r; });
    // Starts the transfer. The 20 ms wait that follows ends well inside the server's 150 ms delay,
    // so it has to come back with false.
    http.pump();
    EXPECT_FALSE(http.wait(20)) << "the answer is 150 ms away";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < giveUp) {
        // A call returns false when its 50 ms pass without a completion becoming ready, so a delay
        // of 150 ms takes a few rounds. The 10 second deadline ends the loop should wait() never
        // report anything.
        ready = http.wait(50);
    }
    EXPECT_TRUE(ready);
    // The transfer has ended by now, yet the local is still empty: wait() reports and pump()
    // delivers. Callers can therefore wait anywhere without their completions running there.
    EXPECT_FALSE(answer.has_value()) << "wait() runs no completion";
    http.pump();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text, "late");
}

// A list's thumbnails come one after another, each started from the last one's completion: all of them go on
// the one kept-alive connection, none pays for a new one.
TEST_F(HttpClientTest, AChainOfDownloadsStaysOnOneKeptAliveConnection) {
    server.on("GET", "/thumb.jpg", test::Fixture::text("\xFF\xD8 picture", 200, "image/jpeg"));
    test::TempFolder folder;
    eng::HttpClient client{folder.path()};
    constexpr int count = 8;
    int done = 0;
    // The function is held in a std::function so that the lambda can call itself through the
    // captured name. The inner completion takes i by value, because the parameter of this call is
    // gone by the time the download ends.
    std::function<void(int)> fetch = [&](int i) {
        client.download(server.url() + "/thumb.jpg", "thumb_" + std::to_string(i) + ".jpg",
                        [&, i](const eng::DownloadResult& result) {
                            EXPECT_FALSE(result.isError) << result.errorText;
                            ++done;
                            // Starts the next download while the completion of the last is still
                            // running. With count = 8 the completions for i = 0 to 6 start
                            // another, the one for i = 7 finds 8 < 8 false, and done stops at 8.
                            if (i + 1 < count) {
                                fetch(i + 1);
                            }
                        });
    };
    fetch(0);
    ASSERT_TRUE(pumpUntil(client, [&done] { return done == count; }));
    const auto requests = server.requestsTo("/thumb.jpg");
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(count));
    // Comparing with the first port covers the whole chain: a single new connection anywhere among
    // the eight requests would show up as a different port.
    for (const auto& request : requests) {
        EXPECT_EQ(request.remotePort, requests.front().remotePort)
            << "a download opened a connection of its own";
    }
}

// An answer libcurl has already taken in (one that came while the next request went out, say) leaves no
// socket to wait on: wait() says so at once instead of sleeping its whole time while the chain stands still.
// Also when another transfer was cancelled after the answer came: the count of what still runs then no longer
// says which has ended, and wait() looks again instead of sleeping.
TEST_F(HttpClientTest, WaitDoesNotSleepOnAnAnswerAlreadyTakenIn) {
    test::Fixture later = test::Fixture::text("quick");
    later.delayMs = 50; // not already answered inside the first pump
    server.on("GET", "/quick", later);
    test::Fixture slow = test::Fixture::text("slow");
    slow.delayMs = 5000;
    server.on("GET", "/slow", slow);
    for (const bool cancelOther : {false, true}) {
        SCOPED_TRACE(cancelOther ? "another transfer cancelled since" : "alone");
        eng::HttpClient client{""};
        std::optional<eng::HttpResponse> answer;
        client.request(getTo(server.url() + "/quick"), [&answer](const eng::HttpResponse& r) { answer = r; });
        // Stays null in the round without a second transfer, which is why the cancel below tests
        // it first.
        eng::HttpRequestRef other;
        if (cancelOther) {
            // Its 5000 ms delay outlasts the 3000 ms wait below, so this transfer cannot be what
            // ends that wait. Its completion fails the test if it ever runs, since a cancelled
            // request must not complete.
            other = client.request(getTo(server.url() + "/slow"),
                                   [](const eng::HttpResponse&) { FAIL() << "cancelled"; });
        }
        client.pump();
        ASSERT_FALSE(answer.has_value());
        // A wait that does not sleep moves the answer in once it has come.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{10};
        bool ready = false;
        while (!ready && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds{20});
            // A time of 0 lets the client take in what has arrived without sleeping. It does not
            // run the completion, so once it says true the finished answer lies in the client,
            // which is the state the timed wait below needs.
            ready = client.wait(0);
        }
        ASSERT_TRUE(ready);
        if (other) {
            // Has to come after the answer was taken in. One transfer has then ended and another
            // was removed, so a bare count of running transfers cannot tell the two apart.
            other->cancel();
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(client.wait(3000));
        // The bound lies halfway to the 3000 ms that a sleeping wait would use up. A correct wait
        // returns almost at once, so 1500 ms leaves ample room for a slow machine without letting
        // the full sleep pass.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds{1500})
            << "slept on a transfer that had ended";
        client.pump();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->text, "quick");
    }
}

// A server that reads a request and closes without answering: a request sent once reaches it once, on the
// kept-alive connection's heels as well as on a new one, and nothing of the reads' connection reuse is lost.
TEST_F(HttpClientTest, RequestSentOnceReachesTheServerOnce) {
    server.on("GET", "/labels", test::Fixture::text("labels"));
    test::Fixture closing = test::Fixture::text("<reservation/>");
    // A value of -1 makes the server close on every request for this path. A positive count closes
    // that many times and then answers, as the test for dropped reads uses it.
    closing.closeUnanswered = -1;
    server.on("POST", "/book", closing);
    eng::HttpRequest booking;
    booking.method = "POST";
    booking.url = server.url() + "/book";
    booking.body = "formpost=true&t=1";
    // Rules out repeats of two kinds: the client's own second try for a dropped read, and
    // libcurl's resend when a reused connection turns out to be dead. The second kind is avoided
    // by giving the request a connection that was not used before.
    booking.sendOnce = true;

    const auto before = get("/labels"); // leaves a kept-alive connection in the pool
    const auto first = send(booking);   // would meet that connection
    const auto second = send(booking);  // and a new one
    const auto after = get("/labels");

    ASSERT_TRUE(before && first && second && after);
    EXPECT_TRUE(first->isError);
    EXPECT_TRUE(second->isError);
    // Two calls of send() have to give exactly 2 requests. A single silent repeat would make it 3,
    // which for a booking could mean booking twice.
    EXPECT_EQ(server.requestsTo("/book").size(), 2u) << "a booking went out more than once per send";
    const auto reads = server.requestsTo("/labels");
    ASSERT_EQ(reads.size(), 2u);
    // The two reads enclose the two failed bookings, so equal ports show that the failures did not
    // cost the pool its open connection.
    EXPECT_EQ(reads[0].remotePort, reads[1].remotePort) << "the reads lost their kept-alive connection";
    for (const auto& posted : server.requestsTo("/book")) {
        EXPECT_NE(posted.remotePort, reads[0].remotePort) << "a booking went on the reads' connection";
    }
}

// A read that the server drops before any answer (its first request on a new connection arrived after the
// server's wait, or a kept-alive connection closed as the request went out) goes out once more.
TEST_F(HttpClientTest, ReadDroppedBeforeAnyAnswerIsSentOnceMore) {
    // The method does not decide whether a request may be repeated: a POST without sendOnce is
    // sent again just as a GET is. A caller whose POST changes something has to set the flag.
    for (const char* method : {"GET", "POST"}) {
        server.clear();
        test::Fixture once = test::Fixture::text("styles");
        // The first request is dropped and the second gets the answer, so one send() leads to 2
        // recorded requests. The record is cleared in each round, or the POST round would count 4.
        once.closeUnanswered = 1;
        server.on(method, "/styles", once);
        eng::HttpRequest read;
        read.method = method;
        read.url = server.url() + "/styles";

        const auto answer = send(read);

        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->isError) << method << ": " << answer->text;
        EXPECT_EQ(answer->text, "styles") << method;
        EXPECT_EQ(server.requestsTo("/styles").size(), 2u) << method;
    }
}

TEST_F(HttpClientTest, ReadDroppedTwiceIsAnError) {
    test::Fixture closing = test::Fixture::text("styles");
    // Both tries are dropped here. The repeat is limited to one, so the second failure goes to the
    // caller as an error and a server that keeps closing is not asked without end.
    closing.closeUnanswered = -1;
    server.on("GET", "/styles", closing);

    const auto answer = get("/styles");

    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isError);
    EXPECT_EQ(server.requestsTo("/styles").size(), 2u) << "a dropped read is sent again once, not more";
}

TEST_F(HttpClientTest, AnErrorStatusIsStillAnAnswer) {
    server.on("GET", "/broken", test::Fixture::text("<error>server</error>", 500));

    const auto answer = get("/broken");

    ASSERT_TRUE(answer.has_value());
    // isError speaks of the transfer, not of the HTTP status. A 500 that arrived whole is handed
    // over with its body and status, and judging the status is left to the caller.
    EXPECT_FALSE(answer->isError);
    EXPECT_EQ(answer->text, "<error>server</error>");
    EXPECT_EQ(answer->status, 500);
}

TEST_F(HttpClientTest, DroppedConnectionIsAnError) {
    // The connection is cut right at the start and then after 100 bytes, both far short of the
    // 60903 bytes of the sample body.
    for (const std::size_t sentBytes : {std::size_t{0}, std::size_t{100}}) {
        test::Fixture fixture = test::Fixture::text(sampleBody());
        fixture.dropAfterBytes = sentBytes;
        server.on("GET", "/drop", fixture);

        const auto answer = get("/drop");

        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->isError) << "after " << sentBytes << " bytes";
        EXPECT_FALSE(answer->text.empty());
        // On an error, text carries a message in place of the answer. The sample body begins with
        // "<root>", so finding that tag would mean that the first part of a broken answer had been
        // passed on as text.
        EXPECT_EQ(answer->text.find("<root>"), std::string::npos) << "a partial body was handed over";
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
    const test::RefusingPort refusing;
    const std::string deadUrl = refusing.url();
    eng::HttpRequest request;
    request.url = deadUrl + "/x";

    const auto answer = send(request);

    // A failure to connect reaches the caller the same way as an answer does, through the
    // completion, with isError set and a message in text.
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isError);
    EXPECT_FALSE(answer->text.empty());
}

TEST_F(HttpClientTest, BodyOverTheCapIsAnError) {
    eng::HttpLimits limits;
    limits.maxBodyBytes = 4096;
    eng::HttpClient capped{"", limits};
    // Both bodies exceed 4096 bytes once decoded: 5000 bytes sent as they are, and 1048576 equal
    // bytes that gzip shrinks to about a kilobyte. A check of the received size alone would let
    // the second one through.
    struct Case {
        std::string body;
        test::BodyEncoding encoding;
    };
    // The compressed case is tiny on the wire: the cap must hold for the decoded size.
    const std::vector<Case> cases{{std::string(5000, 'x'), test::BodyEncoding::Identity},
                                  {std::string(1 << 20, 'x'), test::BodyEncoding::Gzip}};
    for (const Case& c : cases) {
        test::Fixture fixture = test::Fixture::text(c.body);
        fixture.encoding = c.encoding;
        server.on("GET", "/big", fixture);
        std::optional<eng::HttpResponse> answer;
        eng::HttpRequest request;
        request.url = server.url() + "/big";
        capped.request(request, [&answer](const eng::HttpResponse& r) { answer = r; });
        pumpUntil(capped, [&answer] { return answer.has_value(); });

        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->isError);
        // The message names the limit that was set on this client, which shows that the failure
        // came from the cap and not from a broken transfer.
        EXPECT_NE(answer->text.find("limit of 4096 bytes"), std::string::npos) << answer->text;
    }
    // Tests the boundary: 4096 bytes pass where 5000 failed, so the cap is the largest size
    // allowed and not the first one refused. It also shows that the client still works after two
    // transfers were cut off.
    server.on("GET", "/small", test::Fixture::text(std::string(4096, 'y')));
    std::optional<eng::HttpResponse> fits;
    eng::HttpRequest request;
    request.url = server.url() + "/small";
    capped.request(request, [&fits](const eng::HttpResponse& r) { fits = r; });
    pumpUntil(capped, [&fits] { return fits.has_value(); });
    ASSERT_TRUE(fits.has_value());
    EXPECT_FALSE(fits->isError) << "an answer of exactly the cap is allowed";
    EXPECT_EQ(fits->text.size(), 4096u);
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyToHttp) {
    test::Fixture toHttp = test::Fixture::text("", 302);
    // The fixture's answer is empty, so the text "arrived" can only come from a second request to
    // this address. The caller sees the final answer and not the 302.
    toHttp.headers = {{"Location", server.url() + "/target"}};
    server.on("GET", "/moved", toHttp);
    server.on("GET", "/target", test::Fixture::text("arrived"));
    test::Fixture toFile = test::Fixture::text("", 302);
    // libcurl can read local files through file: addresses. The limit to HTTP has to hold for
    // redirect targets too, or a server's answer could make the client return the content of a
    // file on this machine.
    toFile.headers = {{"Location", "file:///etc/hostname"}};
    server.on("GET", "/escape", toFile);

    const auto followed = get("/moved");
    const auto refused = get("/escape");

    ASSERT_TRUE(followed.has_value() && refused.has_value());
    EXPECT_FALSE(followed->isError);
    EXPECT_EQ(followed->text, "arrived");
    EXPECT_TRUE(refused->isError);
}

TEST_F(HttpClientTest, NonHttpAddressIsRefusedWithoutTraffic) {
    // These are schemes that libcurl itself can handle, so the refusal has to come from the
    // client. It still arrives through the completion as an ordinary error, and send() needs no
    // special case for it.
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        eng::HttpRequest request;
        request.url = url;
        const auto answer = send(request);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->isError) << url;
    }
}

TEST_F(HttpClientTest, HeaderThatWouldSplitTheRequestIsRefused) {
    // A header goes out as the line "name: value", so a line break in the value would start a new
    // header, and a lone \n is enough for lenient servers. A colon in the name moves the split:
    // "Bad:Name: v" reads as header "Bad" with the value "Name: v". An empty name leaves a line
    // with no header name.
    const std::vector<eng::HttpHeader> badHeaders{
        {"X-Note", "a\r\nX-Injected: 1"}, {"X-Note", "a\nb"}, {"Bad:Name", "v"}, {"", "v"}};
    for (const eng::HttpHeader& header : badHeaders) {
        eng::HttpRequest request;
        request.url = server.url() + "/x";
        request.headers = {header};
        const auto answer = send(request);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->isError) << header.name << ": " << header.value;
    }
    // The error alone would not show when the check happens. No recorded request means that a bad
    // header stops the whole request before anything is sent, and is not merely left out of it.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, CompletionRunsOnlyFromPump) {
    bool ran = false;
    eng::HttpRequest request;
    request.method = "GE T"; // refused at once: the failure still waits for pump()
    request.url = server.url() + "/x";

    const eng::HttpRequestRef handle =
        http.request(request, [&ran](const eng::HttpResponse&) { ran = true; });

    // Had the failure been delivered inside request(), the completion would have run before the
    // caller held the handle. The refused request counts as in flight until pump() delivers it, so
    // a loop that pumps until idle does not miss it.
    EXPECT_FALSE(ran);
    EXPECT_EQ(http.inFlight(), 1u);
    EXPECT_FALSE(handle->done());
    http.pump();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(handle->done());
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    test::Fixture slow = test::Fixture::text("late");
    slow.delayMs = 200;
    server.on("GET", "/slow", slow);
    int cancelledRuns = 0;
    std::optional<eng::HttpResponse> other;
    eng::HttpRequest request;
    request.url = server.url() + "/slow";

    const eng::HttpRequestRef cancelled =
        http.request(request, [&cancelledRuns](const eng::HttpResponse&) { ++cancelledRuns; });
    http.request(request, [&other](const eng::HttpResponse& r) { other = r; });
    // Puts both requests on their way before the cancel. The 200 ms delay keeps them unanswered,
    // so the cancel hits a transfer that is really running.
    http.pump();
    cancelled->cancel();

    // done() is true after a cancel as well, so it means that nothing more will happen and not
    // that an answer came; cancelled() tells the two apart. The other request to the same address
    // goes on, which leaves the count at 1.
    EXPECT_TRUE(cancelled->done());
    EXPECT_TRUE(cancelled->cancelled());
    EXPECT_EQ(http.inFlight(), 1u);
    ASSERT_TRUE(pumpUntil(http, [&other] { return other.has_value(); }));
    EXPECT_EQ(other->text, "late");
    // Pumps until nothing is left before the counter is read, so that a completion which came late
    // after all would still be counted.
    EXPECT_TRUE(pumpUntilIdle(http));
    EXPECT_EQ(cancelledRuns, 0);
}

TEST_F(HttpClientTest, ExpiredOwnerGetsNoCompletion) {
    server.on("GET", "/x", test::Fixture::text("answer"));
    auto goneOwner = std::make_shared<int>(1);
    auto liveOwner = std::make_shared<int>(2);
    int goneRuns = 0;
    int liveRuns = 0;
    eng::HttpRequest request;
    request.url = server.url() + "/x";

    const eng::HttpRequestRef goneHandle = http.request(
        request, [&goneRuns](const eng::HttpResponse&) { ++goneRuns; }, goneOwner);
    http.request(
        request, [&liveRuns](const eng::HttpResponse&) { ++liveRuns; }, liveOwner);
    // The owner goes away after the request was made and before any pump. That no completion runs
    // afterwards shows that the client does not keep the owner alive: a shared reference inside
    // the client would have let the completion run.
    goneOwner.reset();

    ASSERT_TRUE(pumpUntilIdle(http));
    EXPECT_EQ(goneRuns, 0);
    EXPECT_EQ(liveRuns, 1);
    EXPECT_TRUE(goneHandle->done());
    // An expired owner silences the completion but does not stop the transfer, so both requests
    // reach the server. Stopping it takes cancel() on the handle, or a scope that ends.
    EXPECT_EQ(server.requestCount(), 2u) << "the request itself still went out";
}

TEST_F(HttpClientTest, AnEndedScopeCancelsItsReadsAndDropsTheAnswerOfWhatChangesSomething) {
    test::Fixture slow = test::Fixture::text("late");
    slow.delayMs = 200;
    server.on("GET", "/read", slow);
    server.on("GET", "/photo.png", slow);
    server.on("POST", "/book", slow);
    test::TempFolder folder;
    // Hides the fixture's client of the same name, because the download below needs a folder to
    // write to.
    eng::HttpClient http{folder.path()};
    auto scope = std::make_unique<eng::Scope>();
    int runs = 0;
    eng::HttpRequest read;
    read.url = server.url() + "/read";
    eng::HttpRequest booking;
    booking.method = "POST";
    booking.url = server.url() + "/book";
    booking.body = "x=1";
    // This flag is what sets the booking apart when the scope ends. Without it the request would
    // be cancelled like the read and the download, perhaps after the server had already acted on
    // it.
    booking.sendOnce = true;

    const eng::HttpRequestRef readHandle = http.request(
        read, [&runs](const eng::HttpResponse&) { ++runs; }, *scope);
    const eng::HttpRequestRef downloadHandle = http.download(
        server.url() + "/photo.png", "photo.png", [&runs](const eng::DownloadResult&) { ++runs; }, *scope);
    const eng::HttpRequestRef bookingHandle = http.request(
        booking, [&runs](const eng::HttpResponse&) { ++runs; }, *scope);
    http.pump();
    ASSERT_EQ(http.inFlight(), 3u);
    scope->end();

    EXPECT_TRUE(readHandle->cancelled());
    EXPECT_TRUE(downloadHandle->cancelled());
    EXPECT_FALSE(bookingHandle->cancelled()) << "a booking on its way is never cut off halfway";
    // Three were in flight and ending the scope cancelled two at once, without a pump. The booking
    // runs to its end and its answer is then dropped, so the counter stays at 0 while the server
    // has recorded the request.
    EXPECT_EQ(http.inFlight(), 1u);
    ASSERT_TRUE(pumpUntilIdle(http));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(bookingHandle->done());
    EXPECT_EQ(server.requestsTo("/book").size(), 1u);

    // A request made with a scope that has ended never completes either.
    server.on("GET", "/fast", test::Fixture::text("at once"));
    read.url = server.url() + "/fast";
    http.request(
        read, [&runs](const eng::HttpResponse&) { ++runs; }, *scope);
    // The scope object itself is destroyed before the pump. Pumping to idle therefore also shows
    // that the waiting request does not depend on the scope still existing.
    scope.reset();
    ASSERT_TRUE(pumpUntilIdle(http));
    EXPECT_EQ(runs, 0);
}

TEST_F(HttpClientTest, ALiveScopesRequestsCompleteAsAnyOther) {
    server.on("GET", "/x", test::Fixture::text("answer"));
    eng::Scope scope;
    std::optional<eng::HttpResponse> answer;
    eng::HttpRequest request;
    request.url = server.url() + "/x";
    http.request(
        request, [&answer](const eng::HttpResponse& r) { answer = r; }, scope);
    ASSERT_TRUE(pumpUntil(http, [&answer] { return answer.has_value(); }));
    EXPECT_EQ(answer->text, "answer");
    // A scope lets go of a request once it has completed, so one that lives long does not gather
    // finished requests, and ending it later touches just what is still open.
    EXPECT_EQ(scope.ownedCount(), 0u) << "an answered request is over";
}

TEST_F(HttpClientTest, CancelAllDropsEverything) {
    test::Fixture slow = test::Fixture::text("late");
    slow.delayMs = 200;
    server.on("GET", "/slow", slow);
    int runs = 0;
    eng::HttpRequest request;
    request.url = server.url() + "/slow";
    std::vector<eng::HttpRequestRef> handles;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(http.request(request, [&runs](const eng::HttpResponse&) { ++runs; }));
    }
    // Gets the three transfers under way first, so that cancelAll() has to end running transfers
    // and not just requests that were never started.
    http.pump();

    http.cancelAll();

    // The count falls to 0 within cancelAll() itself. The pump further down gives any completion
    // left behind its chance to run before the counter is checked.
    EXPECT_EQ(http.inFlight(), 0u);
    for (const auto& handle : handles) {
        EXPECT_TRUE(handle->cancelled());
    }
    http.pump();
    EXPECT_EQ(runs, 0);
}

TEST_F(HttpClientTest, CompletionMaySendTheNextRequest) {
    server.on("GET", "/one", test::Fixture::text("1"));
    server.on("GET", "/two", test::Fixture::text("2"));
    std::vector<std::string> texts;
    eng::HttpRequest first;
    first.url = server.url() + "/one";
    http.request(first, [this, &texts](const eng::HttpResponse& r) {
        texts.push_back(r.text);
        eng::HttpRequest second;
        second.url = server.url() + "/two";
        // Called while pump() is still running the first completion, so the client has to accept
        // new requests at that point. The second request is in flight before that pump returns,
        // and pumpUntilIdle therefore does not stop between the two.
        http.request(second, [&texts](const eng::HttpResponse& r2) { texts.push_back(r2.text); });
    });

    ASSERT_TRUE(pumpUntilIdle(http));
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2"}));
}

TEST_F(HttpClientTest, HandleOutlivesItsClient) {
    eng::HttpRequestRef handle;
    {
        // The client ends with its request still open and never pumped. Its destruction must not
        // run the completion, which would fail the test.
        eng::HttpClient shortLived{""};
        eng::HttpRequest request;
        request.url = server.url() + "/x";
        handle = shortLived.request(request,
                                    [](const eng::HttpResponse&) { FAIL() << "completion after the end"; });
    }
    // The handle stays valid after its client is gone, and cancelling through it must not reach
    // back into that client. Code that keeps a handle need not know whether the client still
    // exists.
    handle->cancel();
    EXPECT_TRUE(handle->done());
}

// One transfer at a time on one client: each takes the easy handle the last one gave back. Whatever the last
// one set (its method, body and headers, a connection of its own, a time limit, a cap, a file for its bytes)
// or however it ended (capped, timed out, cancelled), the next goes out and comes back as on a new handle.
TEST_F(HttpClientTest, AReusedHandleCarriesNothingOfItsLastTransfer) {
    eng::HttpLimits limits;
    limits.maxBodyBytes = 3000;      // a request's answer
    limits.maxDownloadBytes = 20000; // a download's
    test::TempFolder folder;
    eng::HttpClient client{folder.path(), limits};
    // With 6000 bytes the same picture fails as a request's answer (cap 3000) and passes as a
    // download (cap 20000). A cap left over from the transfer before would turn one of these
    // results around.
    const std::string picture(6000, 'p'); // over a request's cap, within a download's
    test::Fixture slow = test::Fixture::text("slow");
    slow.delayMs = 700; // longer than the check's limit below
    server.on("GET", "/page", test::Fixture::text("page"));
    server.on("PUT", "/item", test::Fixture::text("stored"));
    server.on("POST", "/book", test::Fixture::text("booked"));
    server.on("GET", "/picture.jpg", test::Fixture::text(picture, 200, "image/jpeg"));
    server.on("GET", "/slow", slow);

    // Chooses the client call a step goes through: request(), download(), getBlocking(), or a
    // download that is cancelled once the server has its request.
    enum class Kind { Read, Download, Check, CancelledDownload };
    enum class Connection { Reads, Own, Any }; // the reads' kept-alive connection, one of its own
    // One transfer and what is expected of it. The steps run in order on one client, so the
    // expected values also depend on a step's place in the list.
    struct Step {
        const char* what;
        Kind kind;
        eng::HttpRequest request; // its path in place of the address
        long limitMs;             // a check's time limit
        bool error;
        std::string text; // the answer, the error's words, or the downloaded file's content
        Connection connection;
    };
    const auto sent = [](std::string method, std::string path, std::string body = "", bool sendOnce = false) {
        eng::HttpRequest request;
        request.method = std::move(method);
        request.url = std::move(path);
        request.body = std::move(body);
        request.sendOnce = sendOnce;
        // Headers go with a body and are absent without one. The checks at the end rely on this:
        // they expect X-Step and Content-Type exactly where the step has a body.
        if (!request.body.empty()) {
            request.headers = {{"X-Step", "form"}, {"Content-Type", "application/x-www-form-urlencoded"}};
        }
        return request;
    };
    // The order carries the test: a step that sets something special is followed by one that would
    // show its traces. A read after the PUT would reveal a leftover method, body or header, the
    // download after the HEAD a body that is still not read, and the 700 ms read after the check a
    // 300 ms limit still in force. From the capped read on most steps accept any connection,
    // because cutting off an answer midway costs the connection it came on.
    const std::vector<Step> steps{
        {"a read", Kind::Read, sent("GET", "/page"), 0, false, "page", Connection::Reads},
        {"a PUT with a body and headers", Kind::Read, sent("PUT", "/item", "name=Ada&nights=3"), 0, false,
         "stored", Connection::Reads},
        {"a read after it", Kind::Read, sent("GET", "/page"), 0, false, "page", Connection::Reads},
        {"a POST sent once", Kind::Read, sent("POST", "/book", "formpost=true&t=1", true), 0, false, "booked",
         Connection::Own},
        {"a read after it", Kind::Read, sent("GET", "/page"), 0, false, "page", Connection::Reads},
        {"a HEAD", Kind::Read, sent("HEAD", "/page"), 0, false, "", Connection::Reads},
        {"a download after it", Kind::Download, sent("GET", "/picture.jpg"), 0, false, picture,
         Connection::Reads},
        {"a read after the download", Kind::Read, sent("GET", "/page"), 0, false, "page", Connection::Reads},
        {"a read over a request's cap", Kind::Read, sent("GET", "/picture.jpg"), 0, true,
         "limit of 3000 bytes", Connection::Any},
        {"a download after the capped read", Kind::Download, sent("GET", "/picture.jpg"), 0, false, picture,
         Connection::Any},
        {"a check with a time limit", Kind::Check, sent("GET", "/slow"), 300, true, "timed out",
         Connection::Any},
        {"a read longer than that limit", Kind::Read, sent("GET", "/slow"), 0, false, "slow",
         Connection::Any},
        {"a download cancelled on its way", Kind::CancelledDownload, sent("GET", "/slow"), 0, false, "",
         Connection::Any},
        {"a read after it", Kind::Read, sent("GET", "/page"), 0, false, "page", Connection::Any},
        {"a check after the reads", Kind::Check, sent("GET", "/page"), 5000, false, "page", Connection::Any},
    };
    int readsPort = 0;
    int downloads = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Taken before the step starts, so that the step's own requests can be counted afterwards.
        const std::size_t sentBefore = server.requestCount();
        bool error = false;
        std::string text;
        if (step.kind == Kind::Check) {
            const eng::HttpResponse answer =
                client.getBlocking(server.url() + step.request.url, step.limitMs);
            error = answer.isError;
            text = answer.text;
        } else if (step.kind == Kind::CancelledDownload) {
            bool completed = false;
            const eng::HttpRequestRef handle =
                client.download(server.url() + step.request.url, "cancelled.jpg",
                                [&completed](const eng::DownloadResult&) { completed = true; });
            // Waits until the server has the request, which the slow fixture then leaves
            // unanswered for 700 ms. The cancel thus meets a download on its way, and the step
            // still counts as one request sent.
            ASSERT_TRUE(pumpUntil(client, [&] { return server.requestCount() > sentBefore; }));
            handle->cancel();
            ASSERT_TRUE(pumpUntilIdle(client));
            EXPECT_FALSE(completed);
        } else if (step.kind == Kind::Download) {
            // A name of its own for each download keeps an earlier file from passing for a new
            // one. The same counter is the number of files expected in the folder.
            const std::string name = "picture_" + std::to_string(++downloads) + ".jpg";
            std::optional<eng::DownloadResult> result;
            client.download(server.url() + step.request.url, name,
                            [&result](const eng::DownloadResult& r) { result = r; });
            ASSERT_TRUE(pumpUntil(client, [&result] { return result.has_value(); }));
            error = result->isError;
            text = result->errorText;
            if (!error) {
                // Replaces the empty error text with what was written to disk, so the comparison
                // below checks the file's bytes. Binary mode keeps them from being translated on
                // platforms that convert line ends.
                std::ifstream file{result->path, std::ios::binary};
                text.assign(std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{});
            }
        } else {
            eng::HttpRequest request = step.request;
            request.url = server.url() + step.request.url;
            std::optional<eng::HttpResponse> answer;
            client.request(request, [&answer](const eng::HttpResponse& r) { answer = r; });
            ASSERT_TRUE(pumpUntil(client, [&answer] { return answer.has_value(); }));
            error = answer->isError;
            text = answer->text;
        }

        EXPECT_EQ(error, step.error) << text.substr(0, 200);
        if (step.error) {
            EXPECT_NE(text.find(step.text), std::string::npos) << text;
        } else {
            EXPECT_TRUE(text == step.text) << text.size() << " bytes: " << text.substr(0, 40);
        }
        const auto received = server.requests();
        // The last recorded request belongs to this step only if exactly one was added. Otherwise
        // the checks below would look at the wrong request, so the step is reported and the loop
        // goes on with the next.
        if (received.size() != sentBefore + 1) {
            ADD_FAILURE() << received.size() - sentBefore << " requests reached the server";
            continue;
        }
        const test::RecordedRequest& r = received.back();
        EXPECT_EQ(r.method, step.request.method);
        EXPECT_EQ(r.path, step.request.url);
        EXPECT_TRUE(r.body == step.request.body) << r.body.substr(0, 80);
        EXPECT_EQ(r.headerCount("X-Step"), step.request.body.empty() ? 0u : 1u);
        EXPECT_EQ(r.headerCount("Content-Type"), step.request.body.empty() ? 0u : 1u);
        // The client adds this header itself to requests and downloads, as no step sets it.
        // getBlocking() sends none, so a check after other transfers shows whether theirs was left
        // on the handle.
        EXPECT_EQ(r.headerCount("Accept-Encoding"), step.kind == Kind::Check ? 0u : 1u);
        if (step.connection == Connection::Reads) {
            // The first step of this kind fixes the port that later ones must match. It is the
            // first in the list, so the port is known before the POST sent once is compared with
            // it.
            if (readsPort == 0) {
                readsPort = r.remotePort;
            }
            EXPECT_EQ(r.remotePort, readsPort) << "a read left the kept-alive connection";
        } else if (step.connection == Connection::Own) {
            EXPECT_NE(r.remotePort, readsPort) << "went on the reads' connection";
        }
        // Only downloads leave files, and each one its own.
        std::size_t files = 0;
        // Counts whatever lies in the folder, part files included. The capped read and the
        // cancelled download must therefore leave nothing behind: the count is 1 after the first
        // download and 2 from the second on.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator{folder.path()}) {
            ++files;
        }
        EXPECT_EQ(files, static_cast<std::size_t>(downloads));
    }
}

// --- the blocking GET ----------------------------------------------------------------------------------

TEST_F(HttpClientTest, BlockingGetTakesAnyAnswerAndAddsNoHeaders) {
    server.on("GET", "/", test::Fixture::text("maintenance", 500, "text/html"));

    // Needs no pump, unlike the requests above: the call returns with the answer, or with an error
    // once the 5000 ms are over.
    const eng::HttpResponse answer = http.getBlocking(server.url() + "/", 5000);

    EXPECT_FALSE(answer.isError) << answer.text;
    EXPECT_EQ(answer.text, "maintenance");
    EXPECT_EQ(answer.status, 500);
    ASSERT_EQ(server.requestCount(), 1u);
    const test::RecordedRequest r = server.requests().front();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.query, "");
    // The server sees none of these headers, although the same client adds Accept-Encoding to its
    // other requests. The answer is thus asked for without naming any encoding.
    EXPECT_EQ(r.headerCount("User-Agent"), 0u);
    EXPECT_EQ(r.headerCount("Accept-Language"), 0u);
    EXPECT_EQ(r.headerCount("Accept-Encoding"), 0u);
    EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, BlockingGetGivesUpAfterItsLimit) {
    test::Fixture slow = test::Fixture::text("too late");
    // The server takes the request and stays silent for 2000 ms, well past the limit of 300. The
    // limit therefore has to cover the wait for the answer and not just the time to connect.
    slow.delayMs = 2000;
    server.on("GET", "/", slow);

    const eng::HttpResponse answer = http.getBlocking(server.url() + "/", 300);

    EXPECT_TRUE(answer.isError);
    EXPECT_NE(answer.text.find("timed out"), std::string::npos) << answer.text;
}

TEST_F(HttpClientTest, BlockingGetWithNoServerIsAnError) {
    const test::RefusingPort refusing;
    const std::string deadUrl = refusing.url();
    // A connection that is not accepted comes back as an error value with a message, in the same
    // form as a timeout, so callers have one way of failing to handle.
    const eng::HttpResponse answer = http.getBlocking(deadUrl + "/", 2000);
    EXPECT_TRUE(answer.isError);
    EXPECT_FALSE(answer.text.empty());
}

} // namespace
