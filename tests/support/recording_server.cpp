/*
 * Runs an HTTP server on its own thread, records what arrives and answers from a table keyed by
 * method and path. A request is recorded first, then may have its connection cut, may wait, and
 * otherwise gets the fixture's status, headers and body. One mutex guards the fixtures, the
 * fallback and the record, and is held only for short lookups and copies, not while an answer
 * waits. The stop flag has a mutex and condition variable of its own, so that destruction can
 * interrupt a waiting answer.
 */
#include "tests/support/recording_server.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"

namespace test {
namespace {

constexpr const char* host = "127.0.0.1";
// Short, so stopping never waits long on a client that keeps its connection open.
constexpr time_t keepAliveSeconds = 2;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps bytes above 0x7F from reaching tolower as negative values, for
               // which its behaviour is undefined.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Entries the server library adds to the request headers itself; they never came from the client.
bool isServerNote(std::string_view name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

std::string encode(const std::string& body, BodyEncoding encoding) {
    switch (encoding) {
    case BodyEncoding::Gzip:
        return gzipEncode(body);
    case BodyEncoding::Deflate:
        return deflateEncode(body);
    case BodyEncoding::Identity:
        break;
    }
    return body;
}

// Null means that no Content-Encoding header is to be sent.
const char* encodingName(BodyEncoding encoding) {
    return encoding == BodyEncoding::Gzip ? "gzip" : encoding == BodyEncoding::Deflate ? "deflate" : nullptr;
}

// Ports are stored in network byte order. A socket of another family gives -1, which cannot equal
// the bound port it is compared with.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    return -1;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

Fixture Fixture::text(std::string body, int status, std::string contentType) {
    Fixture fixture;
    fixture.status = status;
    fixture.contentType = std::move(contentType);
    fixture.body = std::move(body);
    return fixture;
}

Fixture Fixture::file(std::string_view relativePath, std::string contentType) {
    return text(readFixture(relativePath), 200, std::move(contentType));
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::size_t RecordedRequest::headerCount(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(
        headers.begin(), headers.end(), [name](const auto& entry) { return sameName(entry.first, name); }));
}

// Walks the raw query pair by pair without decoding escapes; the first match wins. In
// "a=1&b&c=x=y", b gives an empty string, c gives "x=y" because only the first '=' splits, and d
// gives nullopt.
std::optional<std::string> RecordedRequest::queryValue(std::string_view name) const {
    std::string_view rest{query};
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name) {
            return std::string{equals == std::string_view::npos ? std::string_view{}
                                                                : pair.substr(equals + 1)};
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// Handlers and limits are set before the port is bound, and the port is known before the thread
// starts, so serve never sees port_ change. When binding fails no thread is started and port_ is
// not positive. Ignoring SIGPIPE affects the whole process and is not undone on destruction.
RecordingServer::RecordingServer() : unknown_{Fixture::text("not found", 404, "text/plain")} {
    // The server library writes an abandoned answer to a closed connection without asking the system to
    // spare the process the signal.
    std::signal(SIGPIPE, SIG_IGN);
    server_.set_keep_alive_timeout(keepAliveSeconds);
    // As the demo service: a connection serves many requests (the library's own default closes it after
    // five).
    server_.set_keep_alive_max_count(1000);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    };
    // One catch-all handler serves each of these verbs, so routing is left to the fixture table
    // and unregistered paths are recorded too. The library sends HEAD requests through the Get
    // handlers.
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Patch(".*", handler);
    server_.Delete(".*", handler);
    server_.Options(".*", handler);
    port_ = server_.bind_to_any_port(host);
    if (port_ <= 0) {
        ADD_FAILURE() << "recording server cannot bind " << host;
        return;
    }
    thread_ = std::thread{[this] { server_.listen_after_bind(); }};
    // stop() only takes effect once the accept loop runs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    if (!server_.is_running()) {
        ADD_FAILURE() << "recording server did not start listening";
    }
}

// Sets the flag under the lock before notifying, so a waiting delay either sees it in its
// predicate or is woken. This comes before stop and join; otherwise the join could last as long as
// a fixture's whole delay.
RecordingServer::~RecordingServer() {
    {
        const std::lock_guard lock{stopMutex_};
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

std::string RecordingServer::url() const {
    return std::string{"http://"} + host + ":" + std::to_string(port_);
}

void RecordingServer::on(std::string method, std::string path, Fixture fixture) {
    const std::lock_guard lock{mutex_};
    // Registering a route again replaces its fixture, including what was left of its
    // closeUnanswered count. Upper-casing lets "get" match the method of a GET request.
    fixtures_.insert_or_assign({upperCase(std::move(method)), std::move(path)}, std::move(fixture));
}

void RecordingServer::onUnknown(Fixture fixture) {
    const std::lock_guard lock{mutex_};
    unknown_ = std::move(fixture);
}

// Returns a copy made under the lock, so a test can inspect it while further requests are being
// recorded.
std::vector<RecordedRequest> RecordingServer::requests() const {
    const std::lock_guard lock{mutex_};
    return requests_;
}

std::size_t RecordingServer::requestCount() const {
    const std::lock_guard lock{mutex_};
    return requests_.size();
}

std::vector<RecordedRequest> RecordingServer::requestsTo(std::string_view path) const {
    const std::lock_guard lock{mutex_};
    std::vector<RecordedRequest> matching;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(matching),
                 [path](const RecordedRequest& request) { return request.path == path; });
    return matching;
}

// Forgets the recorded requests only; fixtures and their remaining close counts stay as they are.
void RecordingServer::clear() {
    const std::lock_guard lock{mutex_};
    requests_.clear();
}

void RecordingServer::record(const httplib::Request& request) {
    RecordedRequest entry;
    entry.method = request.method;
    entry.path = request.path;
    // Cut from the raw target, so escapes stay as the client sent them: "/a?x=%20" gives "x=%20".
    if (const std::size_t mark = request.target.find('?'); mark != std::string::npos) {
        entry.query = request.target.substr(mark + 1);
    }
    for (const auto& [name, value] : request.headers) {
        if (!isServerNote(name)) {
            entry.headers.emplace_back(name, value);
        }
    }
    entry.body = request.body;
    entry.remotePort = request.remote_port;
    // The entry is complete by now, so the lock covers a single append.
    const std::lock_guard lock{mutex_};
    requests_.push_back(std::move(entry));
}

// Returns a copy, so the answer in progress is unaffected when on() or onUnknown() replaces the
// fixture meanwhile.
Fixture RecordingServer::fixtureFor(const std::string& method, const std::string& path) const {
    const std::lock_guard lock{mutex_};
    const std::string key = method == "HEAD" ? "GET" : method;
    if (const auto found = fixtures_.find({key, path}); found != fixtures_.end()) {
        return found->second;
    }
    return unknown_;
}

// With closeUnanswered at 2, two requests get true and the third is answered; a negative count is
// never changed, so it closes every time. Lookup and decrement share one lock, so two simultaneous
// requests cannot both take the last close.
bool RecordingServer::takeUnansweredClose(const std::string& method, const std::string& path) {
    const std::lock_guard lock{mutex_};
    const auto found = fixtures_.find({method, path});
    if (found == fixtures_.end() || found->second.closeUnanswered == 0) {
        return false;
    }
    if (found->second.closeUnanswered > 0) {
        --found->second.closeUnanswered;
    }
    return true;
}

void RecordingServer::closeConnectionFrom(int remotePort) const {
    // The library does not hand its connections to handlers: find ours among the process's sockets.
    std::error_code ec;
    // Entry names are descriptor numbers. With the error code passed in, a folder that cannot be
    // opened gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator{"/proc/self/fd", ec}) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc{}) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Files, pipes and the listening socket fail one of these calls, as they have no connected
        // peer, and are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
            continue;
        }
        // A client in the same process has a socket with these two ports the other way round, so
        // the order of the comparison picks the server's end.
        if (portOf(local) == port_ && portOf(peer) == remotePort) {
            // Shutting down ends both directions but leaves the descriptor open for the library,
            // which still owns it. Closing it here could let the number be reused before the
            // library closes it again.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

bool RecordingServer::delay(int ms) {
    std::unique_lock lock{stopMutex_};
    // The wait yields the predicate's value: true once stopping, hence the negation, and false
    // after the full time. The predicate also absorbs spurious wake-ups.
    return !stopSignal_.wait_for(lock, std::chrono::milliseconds{ms}, [this] { return stopping_; });
}

void RecordingServer::serve(const httplib::Request& request, httplib::Response& response) {
    // Recorded before anything can cut the answer short, so closed and abandoned requests count
    // too, and a client that has its answer finds its request already in the list.
    record(request);
    if (takeUnansweredClose(request.method, request.path)) {
        closeConnectionFrom(request.remote_port);
        response.status = 500; // goes nowhere: the connection is already shut
        return;
    }
    const Fixture fixture = fixtureFor(request.method, request.path);
    if (fixture.delayMs > 0 && !delay(fixture.delayMs)) {
        response.status = 503;
        return;
    }
    response.status = fixture.status;
    for (const auto& [name, value] : fixture.headers) {
        response.set_header(name, value);
    }
    if (const char* name = encodingName(fixture.encoding)) {
        response.set_header("Content-Encoding", name);
    }
    // Shared with the provider below, which the library calls after this function has returned.
    auto payload = std::make_shared<const std::string>(encode(fixture.body, fixture.encoding));
    if (payload->empty() && !fixture.dropAfterBytes) {
        response.set_content("", fixture.contentType);
        return;
    }
    // A provider with a known length goes out byte for byte: the library compresses only plain bodies and
    // chunked providers, and a provider that refuses to go on closes the connection mid-answer.
    const std::size_t sendable = std::min(fixture.dropAfterBytes.value_or(payload->size()), payload->size());
    const bool drops = fixture.dropAfterBytes.has_value();
    response.set_content_provider(
        std::max<std::size_t>(payload->size(), 1), fixture.contentType,
        [payload, sendable, drops](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset >= sendable) {
                return !drops;
            }
            sink.write(payload->data() + offset, std::min(length, sendable - offset));
            return true;
        });
}

} // namespace test
