/*
 * Tests how the service handles connections: time limits, size limits, framing, reuse and the
 * timing it reports. Most tests open a RawClient, send bytes exactly as they choose, and read
 * until enough whole answers have arrived or a time limit passes. ConnectionTest can replace the
 * running service with one that has shorter limits, so that expiry can be seen within a test.
 * Clients have to be created after such a restart, since they connect to the port of the service
 * then running.
 */
#include "tests/unit/service/service_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace svctest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kLabelPage{"/webservice/contLabelXml.aspx"};
// The %7C is an encoded "|", so this asks for the single label lblZone in language 2. The text is
// 22 bytes long.
constexpr const char* kLabelBody{"lang=2&lbls=%7ClblZone"};

// A client written on plain sockets, so a test can send a request piece by piece or not at all.
class RawClient {
public:
    // Connects to the loopback address at once. A failure is not thrown but kept for connected();
    // if the socket itself could not be made, connect fails on -1 and the result is the same.
    explicit RawClient(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(socket_); }
    // A copy would hold the same descriptor, and the second destructor would close it again.
    // Deleting the copy also means there is no move, so containers have to hold RawClient through
    // a pointer.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    // True only if the whole text was taken in one call. MSG_NOSIGNAL is needed because writing to
    // a connection the service has already closed would otherwise raise SIGPIPE and end the test
    // process.
    bool send(const std::string& data) {
        return ::send(socket_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    }

    // Reads what arrives within `wait`; closed() tells whether the service closed the connection.
    std::string read(milliseconds wait) {
        std::string out{};
        const Clock::time_point end{Clock::now() + wait};
        // Goes on until the time is up even when data has arrived, so a call lasts the full wait
        // unless the connection closes. The callers that loop pass short slices for this reason.
        while (!closed_) {
            // The remaining time is worked out anew in each round; using the full wait each time
            // would let a steady trickle of data extend the call without end.
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
            pollfd waiting{socket_, POLLIN, 0};
            if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) != 1) {
                break;
            }
            char buffer[4096];
            const ssize_t count{::recv(socket_, buffer, sizeof buffer, 0)};
            // Zero means the other side closed in an orderly way, a negative count is an error
            // such as a reset. Both count as closed.
            if (count <= 0) {
                closed_ = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(count));
        }
        return out;
    }

    // Reads until `count` whole answers (by their Content-Length) are in, or `wait` passes.
    std::string readAnswers(int count, milliseconds wait) {
        std::string out{};
        const Clock::time_point end{Clock::now() + wait};
        // Each slice is read out in full, so the result may come up to about 50 ms after the last
        // answer and may hold more than was asked for.
        while (answersIn(out) < count && Clock::now() < end && !closed_) {
            out += read(milliseconds{50});
        }
        return out;
    }

    // Reads until the text has arrived, or `wait` passes.
    std::string readUntil(const std::string& text, milliseconds wait) {
        std::string out{};
        const Clock::time_point end{Clock::now() + wait};
        // The search covers everything gathered so far, so a text split over two reads is still
        // found.
        while (out.find(text) == std::string::npos && Clock::now() < end && !closed_) {
            out += read(milliseconds{20});
        }
        return out;
    }

    // Reports what read() has noticed; it does not look at the socket itself. Read first if the
    // current state matters.
    bool closed() const { return closed_; }

private:
    // Walks from answer to answer: find the blank line, take the length from the head, skip the
    // body. With a head followed by "Content-Length: 5" and only "hel" received, the size is short
    // by two and the answer is not counted yet. A head without a length is taken to have no body.
    static int answersIn(const std::string& text) {
        int answers{0};
        std::size_t position{0};
        while (true) {
            const std::size_t headEnd{text.find("\r\n\r\n", position)};
            if (headEnd == std::string::npos) {
                return answers;
            }
            const std::string head{text.substr(position, headEnd - position)};
            const std::size_t at{head.find("Content-Length: ")};
            // "Content-Length: " is 16 characters long, and std::stoul stops at the line end after
            // the digits.
            const std::size_t length{at == std::string::npos ? 0 : std::stoul(head.substr(at + 16))};
            if (text.size() < headEnd + 4 + length) {
                return answers;
            }
            position = headEnd + 4 + length;
            // An interim 100 answer is stepped over but not counted, so callers wait for the final
            // one.
            answers += head.rfind("HTTP/1.1 100", 0) == 0 ? 0 : 1;
        }
    }

    int socket_{-1};
    bool connected_{false};
    bool closed_{false};
};

// Builds one complete label request, with the length taken from the body. Each extra header has to
// bring its own line end, since the text is inserted as it is.
std::string labelRequest(const std::string& extraHeaders = "") {
    return std::string{"POST "} + kLabelPage + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(std::string{kLabelBody}.size()) + "\r\n\r\n" + kLabelBody;
}

// Counts occurrences from left to right, moving on by one character after each match.
int countOf(const std::string& text, const std::string& part) {
    int count{0};
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ConnectionTest : public ServiceTest {
protected:
    // Stops the running service and puts a new one with the same settings, apart from the two
    // limits, in its place. Returns once the new one is ready, so a test can connect straight
    // away. The return type must stay void, because ASSERT_TRUE returns without a value.
    void restartWith(milliseconds requestTimeout, milliseconds keepAliveTimeout) {
        service_->stop();
        svc::ServiceSettings changed{settings()};
        changed.requestTimeout = requestTimeout;
        changed.keepAliveTimeout = keepAliveTimeout;
        service_ = std::make_unique<svc::DemoService>(changed);
        ASSERT_TRUE(service_->start()) << service_->lastError();
        service_->waitUntilReady();
    }
    void restartWithRequestTimeout(milliseconds timeout) {
        restartWith(timeout, settings().keepAliveTimeout);
    }
};

// The limit is on the whole request, not on each read: a header line every 100 ms would never
// trip a per-read timeout.
TEST_F(ConnectionTest, ARequestStillArrivingAfterItsTimeIsAnswered408AndDropped) {
    // Short enough to expire after about four header lines, yet well above the 150 ms pause of the
    // second client below.
    restartWithRequestTimeout(milliseconds{400});
    RawClient slow{service_->port()};
    ASSERT_TRUE(slow.connected());
    const Clock::time_point start{Clock::now()};
    ASSERT_TRUE(slow.send(std::string{"POST "} + kLabelPage + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    std::string answer{};
    while (answer.empty() && Clock::now() - start < std::chrono::seconds{5}) {
        // The result is ignored on purpose: the service may have answered and closed already. The
        // read that follows waits 100 ms, which sets the pace of the header lines.
        slow.send("X-Slow: a\r\n");
        answer = slow.read(milliseconds{100});
    }
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    // Gives the close time to arrive after the answer; the call returns as soon as it does.
    slow.read(milliseconds{2000});
    EXPECT_TRUE(slow.closed());
    // The lower bound leaves 50 ms of slack below the limit of 400 ms, and the upper one tells a
    // real expiry from the loop simply running out.
    EXPECT_GE(took.count(), 350);
    EXPECT_LT(took.count(), 5000);

    // A request that arrives in pieces within its time is answered as usual.
    RawClient halting{service_->port()};
    const std::string request{labelRequest()};
    // The first 40 bytes end at "HTTP/", in the middle of the request line, so the service has to
    // keep an unfinished line until the rest comes.
    ASSERT_TRUE(halting.send(request.substr(0, 40)));
    std::this_thread::sleep_for(milliseconds{150});
    ASSERT_TRUE(halting.send(request.substr(40)));
    EXPECT_EQ(halting.readAnswers(1, milliseconds{5000}).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ConnectionTest, SixtyFourSlowClientsDoNotStopOthersFromBeingAnswered) {
    // Held by pointer because RawClient can be neither copied nor moved. The vector lives to the
    // end of the test, which keeps the connections open while the other client is served.
    std::vector<std::unique_ptr<RawClient>> slow{};
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawClient>(service_->port()));
        // The blank line that would end the head is left out, so each of these requests remains
        // unfinished.
        ASSERT_TRUE(
            slow.back()->send(std::string{"POST "} + kLabelPage + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    // And as many idle kept-alive ones, connected with nothing sent.
    std::vector<std::unique_ptr<RawClient>> idle{};
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawClient>(service_->port()));
    }
    httplib::Client http{"127.0.0.1", service_->port()};
    // In seconds. An answer that is held up longer than this by the stalled connections fails the
    // test.
    http.set_read_timeout(5);
    const auto root = http.Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 200);
    const auto labels = http.Post(kLabelPage, kLabelBody, "application/x-www-form-urlencoded");
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->status, 200);
    for (const auto& client : slow) {
        EXPECT_FALSE(client->closed());
    }
}

// Refused from the head alone: no 100 Continue, no waiting for the body, then the connection closes.
TEST_F(ConnectionTest, ABodyDeclaredOverTheCapIsRefusedWith413AtOnce) {
    const std::string head{
        std::string{"POST "} + kLabelPage +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"};
    // The sizes cover different limits: 65537 is one above a cap of 65536, and 2147483648 is one
    // more than a signed 32-bit number can hold. In the chunked case there is no total length, so
    // the announced chunk size of 7FFFFFFF has to be enough for the refusal, with only three bytes
    // of it sent.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"100 MB", head + "Content-Length: 104857600\r\n\r\n"},
        {"2 GB", head + "Content-Length: 2147483648\r\n\r\n"},
        {"over the cap by one", head + "Content-Length: 65537\r\n\r\n"},
        {"with Expect", head + "Content-Length: 104857600\r\nExpect: 100-continue\r\n\r\n"},
        {"a chunk over the cap", head + "Transfer-Encoding: chunked\r\n\r\n7FFFFFFF\r\nabc"},
    };
    for (const auto& [what, request] : cases) {
        RawClient client{service_->port()};
        const Clock::time_point start{Clock::now()};
        ASSERT_TRUE(client.send(request)) << what;
        const std::string answer{client.readAnswers(1, milliseconds{5000})};
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << what << ": " << answer;
        EXPECT_NE(answer.find("<error>BadRequest</error>"), std::string::npos) << what;
        // readAnswers does not count an interim answer but does keep its text, so a stray 100
        // Continue would show up here.
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << what;
        // Well inside the time a request may take (10 s), which is when the old refusal came.
        EXPECT_LT(took.count(), 5000) << what;
        // Waits for the close to arrive; closed() only changes through a read.
        client.read(milliseconds{3000});
        EXPECT_TRUE(client.closed()) << what;
    }
    // The refusals above must not affect later requests: a body of normal size on a new connection
    // is still accepted.
    EXPECT_EQ(postRaw(kLabelPage, kLabelBody, "application/x-www-form-urlencoded").status, 200);
}

TEST_F(ConnectionTest, ExpectContinueWithinTheCapGetsOneContinueAndOneAnswer) {
    RawClient client{service_->port()};
    const std::string request{labelRequest("Expect: 100-continue\r\n")};
    // The 4 takes in the blank line, so the first part is the complete head and the second is
    // exactly the body.
    const std::size_t headEnd{request.find("\r\n\r\n") + 4};
    ASSERT_TRUE(client.send(request.substr(0, headEnd)));
    const std::string interim{client.readUntil("\r\n\r\n", milliseconds{2000})};
    // Compared as a whole, so anything sent along with the interim answer, such as an early final
    // one, fails the test.
    EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(client.send(request.substr(headEnd)));
    // Both parts are joined before counting, so a second 100 Continue sent after the body would be
    // found too.
    const std::string answer{interim + client.readAnswers(1, milliseconds{5000})};
    EXPECT_EQ(countOf(answer, "100 Continue"), 1) << answer;
    EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
    EXPECT_NE(answer.find("<id>lblZone</id>"), std::string::npos);
}

TEST_F(ConnectionTest, RequestsSentTogetherAreAnsweredInOrderOnOneConnection) {
    RawClient client{service_->port()};
    // The page in the middle is HTML and the two around it are XML, which makes the order of the
    // answers visible from their content types.
    ASSERT_TRUE(client.send(labelRequest() + "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + labelRequest()));
    const std::string answers{client.readAnswers(3, milliseconds{5000})};
    EXPECT_EQ(countOf(answers, "HTTP/1.1 200"), 3) << answers;
    const std::size_t html{answers.find("text/html")};
    ASSERT_NE(html, std::string::npos);
    // If no XML came at all, find gives npos, the largest value, and the comparison fails as it
    // should.
    EXPECT_LT(answers.find("text/xml"), html);
    EXPECT_NE(answers.find("text/xml", html), std::string::npos);
    EXPECT_FALSE(client.closed());
}

// A client keeps an idle connection for reuse; the service does not close it under it a moment
// later, so the client's next request never meets a closing connection.
TEST_F(ConnectionTest, AnIdleKeptAliveConnectionStillAnswersSecondsLater) {
    RawClient client{service_->port()};
    ASSERT_TRUE(client.send(labelRequest()));
    const std::string first{client.readAnswers(1, milliseconds{5000})};
    EXPECT_EQ(first.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_NE(first.find("Keep-Alive: timeout=150"), std::string::npos) << first;
    // The pause is far below the 150 seconds announced in the Keep-Alive header, so the same
    // connection has to accept the second request.
    std::this_thread::sleep_for(milliseconds{2500});
    ASSERT_TRUE(client.send(labelRequest()));
    EXPECT_EQ(client.readAnswers(1, milliseconds{5000}).rfind("HTTP/1.1 200", 0), 0u);
}

// Past its idle time a connection with nothing under way is closed without a word; one whose
// request is arriving is not cut off by it.
TEST_F(ConnectionTest, AnIdleConnectionClosesAfterItsIdleTimeOnly) {
    // The idle limit is short and the request limit long, so whatever closes within this test is
    // due to the idle limit.
    restartWith(milliseconds{10000}, milliseconds{300});
    RawClient idle{service_->port()};
    ASSERT_TRUE(idle.send(labelRequest()));
    EXPECT_EQ(idle.readAnswers(1, milliseconds{5000}).rfind("HTTP/1.1 200", 0), 0u);
    // The read ends as soon as the connection closes, and an empty result shows that no answer,
    // such as a 408, was sent first.
    EXPECT_EQ(idle.read(milliseconds{1500}), "");
    EXPECT_TRUE(idle.closed());

    RawClient arriving{service_->port()};
    const std::string request{labelRequest()};
    ASSERT_TRUE(arriving.send(request.substr(0, 30)));
    // Twice the idle limit but far inside the request limit. The 30 bytes already sent end in the
    // middle of the path, so a request is under way and the idle limit must not apply.
    std::this_thread::sleep_for(milliseconds{600});
    ASSERT_TRUE(arriving.send(request.substr(30)));
    EXPECT_EQ(arriving.readAnswers(1, milliseconds{5000}).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ConnectionTest, FramingThatCannotBeReadIsABadRequest) {
    const std::string head{std::string{"POST "} + kLabelPage + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"};
    // Each case leaves the end of the body unclear. Two lengths of 5 and 6 would cut "abcdef" at
    // different places; in the last case the chunk of 3 ends after "abc", and a "d" stands where
    // the line end belongs.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a length that is no number", head + "Content-Length: 12abc\r\n\r\n"},
        {"two different lengths", head + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nabcdef"},
        {"a chunk size that is no number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"},
        {"a chunk without its line end", head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcdef"},
    };
    for (const auto& [what, request] : cases) {
        RawClient client{service_->port()};
        ASSERT_TRUE(client.send(request)) << what;
        const std::string answer{client.readAnswers(1, milliseconds{5000})};
        EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << what << ": " << answer;
    }
    // A chunked body within the cap is read whole.
    RawClient chunked{service_->port()};
    const std::string body{kLabelBody};
    char size[16]{};
    // Chunk sizes are written in hexadecimal. The body has 22 bytes, so the first chunk has 18,
    // written as 12, and the second holds the last four, "Zone". The chunk of size 0 ends the
    // body.
    std::snprintf(size, sizeof size, "%zx", body.size() - 4);
    ASSERT_TRUE(chunked.send(
        head + "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
        size + "\r\n" + body.substr(0, body.size() - 4) + "\r\n4\r\n" + body.substr(body.size() - 4) +
        "\r\n0\r\n\r\n"));
    const std::string answer{chunked.readAnswers(1, milliseconds{5000})};
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    // The label id was split over the two chunks, so finding it shows they were joined correctly.
    EXPECT_NE(answer.find("<id>lblZone</id>"), std::string::npos);
}

// Benchmarks set a client's time against the service's own: each answer is timed from its request read
// whole (not from its first byte, which may come long before) to the answer written.
TEST_F(ConnectionTest, EachAnswerIsTimedFromItsRequestReadWholeToItsAnswerWritten) {
    // Passes the reported times from the service to the test. The mutex guards the list, as the
    // callback may run on another thread than the test.
    struct Told {
        std::mutex mutex{};
        std::condition_variable arrived{};
        std::vector<std::pair<std::string, std::chrono::nanoseconds>> times{};
    };
    const auto told = std::make_shared<Told>();
    service_->stop();
    svc::ServiceSettings timed{settings()};
    // The callback holds its own share of told, so the data stays valid for as long as the service
    // keeps the callback, even after the test body has ended. The path is copied into a string
    // because the view need not outlive the call.
    timed.serviceTimes = [told](std::string_view path, std::chrono::nanoseconds time) {
        const std::scoped_lock lock{told->mutex};
        told->times.emplace_back(std::string{path}, time);
        told->arrived.notify_all();
    };
    service_ = std::make_unique<svc::DemoService>(timed);
    ASSERT_TRUE(service_->start()) << service_->lastError();
    service_->waitUntilReady();

    RawClient client{service_->port()};
    const std::string request{labelRequest()};
    ASSERT_TRUE(client.send(request.substr(0, 40)));
    std::this_thread::sleep_for(milliseconds{300});
    // Taken before the send, so the round trip covers everything the service does once it has the
    // last byte.
    const Clock::time_point lastPart{Clock::now()};
    ASSERT_TRUE(client.send(request.substr(40)));
    const std::string answer{client.readAnswers(1, milliseconds{5000})};
    const Clock::duration roundTrip{Clock::now() - lastPart};
    ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;

    // The time may be reported slightly after the client has its answer, so the test waits for it.
    // The lock stays held while the list is read below.
    std::unique_lock lock{told->mutex};
    ASSERT_TRUE(told->arrived.wait_for(lock, milliseconds{5000}, [&] { return !told->times.empty(); }));
    // One request was sent, so there must be one entry, even though the request came in two parts.
    ASSERT_EQ(told->times.size(), 1u);
    EXPECT_EQ(told->times[0].first, kLabelPage);
    EXPECT_GT(told->times[0].second.count(), 0);
    // Within the client's own wait for the answer after its last byte: the 300 ms before are not counted.
    EXPECT_LT(told->times[0].second, roundTrip);
}

} // namespace
} // namespace svctest
