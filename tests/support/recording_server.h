#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace test {

enum class BodyEncoding { Identity, Gzip, Deflate };

// What the server answers on one route.
struct Fixture {
    int status{200};
    std::string contentType{"text/xml"};
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                              // the plain body; sent byte for byte (after encoding)
    BodyEncoding encoding{BodyEncoding::Identity}; // gzip / deflate: sent encoded, with Content-Encoding
    int delayMs{0};                                // wait this long before answering
    // Send the status line, the headers (announcing the whole length) and this many body bytes (fewer than
    // the body has), then close the connection: the answer never completes.
    std::optional<std::size_t> dropAfterBytes;
    // The next this many requests to the route are read whole, recorded, and their connection closed
    // without a byte of answer (as a server does that drops a kept-alive connection just as a request
    // arrives). A negative count: every request.
    int closeUnanswered{0};

    static Fixture text(std::string body, int status = 200, std::string contentType = "text/xml");
    // The body read from tests/fixtures/<relativePath>.
    static Fixture file(std::string_view relativePath, std::string contentType = "text/xml");
};

struct RecordedRequest {
    std::string method;
    std::string path;  // without the query
    std::string query; // as written after '?', empty when there was none
    std::vector<std::pair<std::string, std::string>> headers; // every header received, ordered by name
    std::string body;
    int remotePort{0}; // the client's port: two requests on one kept-alive connection share it

    std::optional<std::string> header(std::string_view name) const; // first value, name case-insensitive
    std::size_t headerCount(std::string_view name) const;
    std::optional<std::string> queryValue(std::string_view name) const; // raw value of name=value in query
};

// An HTTP server on 127.0.0.1 and a free port that answers from registered fixtures and records every
// request in arrival order. Listens from construction to destruction; safe to use from any thread.
class RecordingServer {
public:
    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string url() const;
    int port() const { return port_; }
    bool listening() const { return port_ > 0; }

    // The answer to method + path (the path without query); HEAD uses the GET fixture.
    void on(std::string method, std::string path, Fixture fixture);
    // The answer for everything not registered (built in: 404, "not found").
    void onUnknown(Fixture fixture);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    std::vector<RecordedRequest> requestsTo(std::string_view path) const;
    void clear();

private:
    void serve(const httplib::Request& request, httplib::Response& response);
    void record(const httplib::Request& request);
    Fixture fixtureFor(const std::string& method, const std::string& path) const;
    // Counts one close of the route's closeUnanswered; true when this request is to be closed unanswered.
    bool takeUnansweredClose(const std::string& method, const std::string& path);
    // Ends the connection from the client's port at once: the client reads the end of the stream.
    void closeConnectionFrom(int remotePort) const;
    // False when the server is stopping: the answer is abandoned.
    bool delay(int ms);

    httplib::Server server_;
    std::thread thread_;
    int port_{-1};

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Fixture> fixtures_;
    Fixture unknown_;
    std::vector<RecordedRequest> requests_;

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_{false};
};

} // namespace test
