/*
 * Keeps client connections open between requests: one loop thread watches waiting sockets with
 * epoll, and two lanes of worker threads write the answers. adopt() passes an accepted socket in
 * through a mutex-guarded inbox; the loop reads it until a request is whole, then moves the
 * connection out of open_ into a lane. The worker answers and returns it through the same inbox,
 * and the loop watches it again or closes it after a short linger. A connection thus has one owner
 * at a time, so its fields need no lock. start() must come before adopt().
 */
#include "service/server/connection_hub.h"

#include "service/server/request_stream.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace svc::server {
namespace {

constexpr std::chrono::milliseconds kLinger{2000};
constexpr std::size_t kReadChunk{16384};
constexpr int kMaxWaitMs{1000};
constexpr std::string_view kContinue{"HTTP/1.1 100 Continue\r\n\r\n"};

using State = RequestFrame::State;

// MSG_PEEK leaves the byte in the socket for readFrom(). An end of stream or an error counts as
// nothing unread.
bool hasUnreadBytes(int socket) {
    char byte{};
    return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// A chunked body carries line overhead besides its bytes; past this a request is refused.
std::size_t maxBufferedBytes(const FrameLimits& limits) {
    // With a head limit of 8192 and a body limit of 65536 this gives 8192 + 262144 + 4096 = 274432
    // bytes.
    return limits.maxHeadBytes + 4 * limits.maxBodyBytes + 4096;
}

} // namespace

void ConnectionHub::Lane::start(unsigned workers, std::function<void(Job&)> work) {
    for (unsigned i = 0; i < workers; ++i) {
        threads_.emplace_back([this, work] {
            while (true) {
                Job job{};
                {
                    std::unique_lock lock{mutex_};
                    ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                    // Tested on the queue, not on stopping_: after stop() the workers still run
                    // the jobs left and exit once none remain.
                    if (jobs_.empty()) {
                        return;
                    }
                    job = std::move(jobs_.front());
                    jobs_.pop_front();
                }
                work(job);
            }
        });
    }
}

void ConnectionHub::Lane::push(Job job) {
    {
        std::scoped_lock lock{mutex_};
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void ConnectionHub::Lane::stop() {
    {
        std::scoped_lock lock{mutex_};
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
    threads_.clear();
}

ConnectionHub::ConnectionHub(HubLimits limits, Answer answer, Refusal refusal, Chooser separate)
    : limits_{limits}, answer_{std::move(answer)}, refusal_{std::move(refusal)}, separate_{
                                                                                     std::move(separate)} {}

ConnectionHub::~ConnectionHub() {
    stop();
}

// Workers read timing_ without a lock, so it has to be set before start().
void ConnectionHub::setTiming(Timing timing) {
    timing_ = std::move(timing);
}

bool ConnectionHub::start() {
    if (running_) {
        return true;
    }
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
        return false;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0) {
        return false;
    }
    stopping_ = false;
    // At least one worker per lane, as a lane with none would never run its jobs and their
    // connections would never return.
    main_.start(std::max(1u, limits_.workers), [this](Job& job) { work(job); });
    separateLane_.start(std::max(1u, limits_.separateWorkers), [this](Job& job) { work(job); });
    thread_ = std::thread{[this] { loop(); }};
    running_ = true;
    return true;
}

// Takes ownership of the socket: it is either queued for the loop or closed here, when the hub is
// stopped or not yet running.
void ConnectionHub::adopt(int socket) {
    {
        std::scoped_lock lock{inboxMutex_};
        if (!stopping_ && running_) {
            accepted_.push_back(socket);
            socket = -1;
        }
    }
    if (socket >= 0) {
        closeNow(socket);
        return;
    }
    wake();
}

void ConnectionHub::stop() {
    if (running_) {
        {
            // Set under the lock adopt() takes, so no socket can enter accepted_ after this.
            std::scoped_lock lock{inboxMutex_};
            stopping_ = true;
        }
        wake();
        // The loop goes first, as it is what feeds the lanes; the lanes then finish their queued
        // jobs, whose connections end up in returned_. wake_ is still open for the wake() in
        // giveBack().
        thread_.join();
        main_.stop();
        separateLane_.stop();
        for (auto& [connection, close] : returned_) {
            closeNow(connection->socket);
        }
        returned_.clear();
        for (const int socket : accepted_) {
            closeNow(socket);
        }
        accepted_.clear();
        running_ = false;
    }
    // Outside the running_ test, so descriptors left by a failed start() are closed too.
    for (int* descriptor : {&epoll_, &wake_}) {
        if (*descriptor >= 0) {
            ::close(*descriptor);
            *descriptor = -1;
        }
    }
}

void ConnectionHub::wake() {
    const std::uint64_t one{1};
    // The result can be ignored: a full counter refuses the write, but then it is already non-zero
    // and wakes the loop anyway.
    [[maybe_unused]] const ssize_t written{::write(wake_, &one, sizeof one)};
}

void ConnectionHub::loop() {
    std::array<epoll_event, 64> events{};
    while (true) {
        const int count{::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                                     nextTimeoutMs(Clock::now()))};
        const Clock::time_point now{Clock::now()};
        for (int i = 0; i < count; ++i) {
            const int socket{events[static_cast<std::size_t>(i)].data.fd};
            if (socket == wake_) {
                std::uint64_t drained{0};
                // One read resets the counter however many wake() calls added to it; left unread,
                // it would make epoll_wait return at once on each turn.
                [[maybe_unused]] const ssize_t read{::read(wake_, &drained, sizeof drained)};
                continue;
            }
            const auto found = open_.find(socket);
            if (found != open_.end()) {
                readFrom(*found->second, now);
            }
        }
        // After the events, because makeRoom() can close a socket here and a new one may get the
        // same number, which a remaining event would then be matched to.
        takeInbox(now);
        if (stopping_) {
            break;
        }
        expire(now);
        for (const int socket : toClose_) {
            if (open_.erase(socket) == 1) {
                closeNow(socket);
            }
        }
        toClose_.clear();
    }
    // Stopping: a client whose request was still arriving hears so; idle ones are just closed.
    const Clock::time_point now{Clock::now()};
    for (auto& [socket, connection] : open_) {
        if (connection->requestStarted && !connection->closing) {
            refuse(*connection, 503, now);
        }
        closeNow(socket);
    }
    open_.clear();
}

void ConnectionHub::takeInbox(Clock::time_point now) {
    std::vector<int> accepted{};
    std::vector<std::pair<ConnectionPtr, bool>> returned{};
    {
        std::scoped_lock lock{inboxMutex_};
        accepted.swap(accepted_);
        if (!stopping_) {
            returned.swap(returned_);
        }
    }
    // Returned connections come first: an idle one is then in open_, where makeRoom() can give it
    // up for a new client.
    for (auto& [connection, close] : returned) {
        welcomeBack(std::move(connection), close, now);
    }
    for (const int socket : accepted) {
        adoptNow(socket, now);
    }
}

void ConnectionHub::adoptNow(int socket, Clock::time_point now) {
    // Connections held by workers are absent from open_, so busy_ is added: with a limit of 100,
    // 70 open and 30 busy are full.
    if (stopping_ || (open_.size() + busy_ >= limits_.maxConnections && !makeRoom())) {
        // Full of connections that all have a request under way: this one is told to come back.
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        refuse(*connection, 503, now);
        closeNow(socket);
        return;
    }
    const int flags{::fcntl(socket, F_GETFL, 0)};
    const int on{1};
    // Non-blocking mode is required by readFrom(), which reads until the socket reports EAGAIN; a
    // blocking one would stall the loop and the other connections with it.
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        closeNow(socket);
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->idleSince = now;
    Connection& added{*connection};
    // Registered before watch(), since a failed watch() only lists the socket in toClose_, and the
    // loop closes just those found in open_.
    open_.emplace(socket, std::move(connection));
    watch(added);
}

// The oldest idle connection gives way to a new one: it has nothing under way, and its client
// reconnects when it needs to.
bool ConnectionHub::makeRoom() {
    auto oldest = open_.end();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        const Connection& candidate{*it->second};
        if (!candidate.requestStarted && !candidate.closing &&
            (oldest == open_.end() || candidate.idleSince < oldest->second->idleSince)) {
            oldest = it;
        }
    }
    if (oldest == open_.end()) {
        return false;
    }
    closeNow(oldest->first);
    open_.erase(oldest);
    return true;
}

void ConnectionHub::watch(Connection& connection) {
    epoll_event event{};
    // Level-triggered, as EPOLLET is not set: bytes left unread are reported again on the next
    // wait.
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection.socket;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection.socket, &event) != 0) {
        toClose_.push_back(connection.socket);
    }
}

void ConnectionHub::welcomeBack(ConnectionPtr connection, bool close, Clock::time_point now) {
    --busy_;
    Connection& back{*connection};
    back.requestStarted = false;
    back.continueSent = false;
    back.idleSince = now;
    open_.emplace(back.socket, std::move(connection));
    watch(back);
    if (close || back.peerFinished) {
        beginClose(back, now);
        return;
    }
    // Bytes that came with the last request (a pipelined one) start the next.
    if (!back.received.empty()) {
        back.requestStarted = true;
        back.requestDeadline = now + limits_.requestTimeout;
        examine(back, now);
    }
}

void ConnectionHub::readFrom(Connection& connection, Clock::time_point now) {
    std::array<char, kReadChunk> buffer{};
    const std::size_t cap{maxBufferedBytes(limits_.frame)};
    while (true) {
        const ssize_t count{::recv(connection.socket, buffer.data(), buffer.size(), 0)};
        if (count > 0) {
            if (!connection.closing) {
                connection.received.append(buffer.data(), static_cast<std::size_t>(count));
                // Past the cap the rest stays in the socket; examine() then dispatches a request
                // that is already whole or refuses it.
                if (connection.received.size() > cap) {
                    break;
                }
            }
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // The client closed its side (0) or the connection failed.
        connection.peerFinished = true;
        break;
    }
    if (connection.closing) {
        if (connection.peerFinished) {
            toClose_.push_back(connection.socket);
        }
        return;
    }
    if (!connection.received.empty() && !connection.requestStarted) {
        connection.requestStarted = true;
        // Counted from the first bytes and set once per request, so later bytes do not extend it.
        connection.requestDeadline = now + limits_.requestTimeout;
    }
    // Copied now, since examine() may pass the connection to a worker, after which it must not be
    // touched here.
    const int socket{connection.socket};
    const bool finished{connection.peerFinished};
    if (!examine(connection, now)) {
        return; // a worker has it now
    }
    // A client that stopped sending before its request was whole has no one left to answer.
    if (finished && !connection.closing) {
        toClose_.push_back(socket);
    }
}

// Returns false only when the connection went to a worker; the caller must then leave its
// reference alone. Refused and unfinished requests return true and stay in open_.
bool ConnectionHub::examine(Connection& connection, Clock::time_point now) {
    if (connection.received.empty()) {
        return true;
    }
    RequestFrame frame{frameRequest(connection.received, limits_.frame)};
    switch (frame.state) {
    case State::Incomplete:
        if (connection.received.size() > maxBufferedBytes(limits_.frame)) {
            refuse(connection, 413, now);
        } else if (frame.headBytes > 0 && frame.expectsContinue && !connection.continueSent) {
            // The body comes after this; its length is within the cap, or the frame would say so.
            connection.continueSent = sendAll(connection.socket, kContinue, now);
        }
        return true;
    case State::Complete:
        dispatch(connection, std::move(frame), now);
        return false;
    case State::BodyTooLarge:
        refuse(connection, 413, now);
        return true;
    case State::HeadTooLarge:
        refuse(connection, 431, now);
        return true;
    case State::Malformed:
        refuse(connection, 400, now);
        return true;
    }
    return true;
}

void ConnectionHub::dispatch(Connection& connection, RequestFrame frame, Clock::time_point now) {
    const int socket{connection.socket};
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    const auto found = open_.find(socket);
    // The pointer moves but the Connection stays at its address; it leaves epoll and open_ before
    // the push, so the loop cannot read it while a worker does.
    Job job{std::move(found->second), std::move(frame), now};
    open_.erase(found);
    ++busy_;
    // Chosen while job still holds the frame, before the move below. With no separate_ set,
    // requests go to main_.
    Lane& lane{separate_ && separate_(job.frame) ? separateLane_ : main_};
    lane.push(std::move(job));
}

void ConnectionHub::refuse(Connection& connection, int status, Clock::time_point now) {
    const RequestFrame frame{frameRequest(connection.received, limits_.frame)};
    // One try: the answer is small and the socket's buffer empty; a client that cannot take it
    // is not waited for.
    sendAll(connection.socket, refusal_(status, frame), now);
    beginClose(connection, now);
}

// The answer has gone; the client's remaining bytes are read and dropped for a moment, so the
// close does not reset the connection before the client has read the answer.
void ConnectionHub::beginClose(Connection& connection, Clock::time_point now) {
    ::shutdown(connection.socket, SHUT_WR);
    connection.closing = true;
    connection.closeBy = now + kLinger;
    connection.received.clear();
    connection.received.shrink_to_fit();
    if (connection.peerFinished) {
        toClose_.push_back(connection.socket);
    }
}

void ConnectionHub::expire(Clock::time_point now) {
    for (auto& [socket, connection] : open_) {
        if (connection->closing) {
            if (now >= connection->closeBy) {
                toClose_.push_back(socket);
            }
        } else if (connection->requestStarted) {
            if (now >= connection->requestDeadline) {
                refuse(*connection, 408, now);
            }
        } else if (now - connection->idleSince >= limits_.idleTimeout && !hasUnreadBytes(socket)) {
            // A request that arrived since the wait ended is read on the next turn, not cut off.
            toClose_.push_back(socket);
        }
    }
    std::sort(toClose_.begin(), toClose_.end());
    toClose_.erase(std::unique(toClose_.begin(), toClose_.end()), toClose_.end());
}

int ConnectionHub::nextTimeoutMs(Clock::time_point now) const {
    Clock::time_point next{now + std::chrono::milliseconds{kMaxWaitMs}};
    for (const auto& [socket, connection] : open_) {
        const Clock::time_point due{connection->closing ? connection->closeBy
                                    : connection->requestStarted
                                        ? connection->requestDeadline
                                        : connection->idleSince + limits_.idleTimeout};
        next = std::min(next, due);
    }
    if (!toClose_.empty()) {
        return 0;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
    // The cast drops fractions, so 1 is added to wake after the deadline: 250.7 ms left becomes
    // 251, not 250, which would be too early. One overdue by 5 ms gives -4, clamped to 0.
    return static_cast<int>(std::clamp<long long>(wait + 1, 0, kMaxWaitMs));
}

void ConnectionHub::closeNow(int socket) {
    if (socket >= 0) {
        ::close(socket);
    }
}

void ConnectionHub::work(Job& job) {
    Connection& connection{*job.connection};
    // With a limit of 100, the 100th answer is the last on the connection.
    const bool closeAfter{stopping_ || ++connection.served >= limits_.maxRequestsPerConnection ||
                          connection.peerFinished};
    bool connectionClosed{false};
    bool kept{false};
    {
        // The stream works on a view into received, so those bytes may be erased only after this
        // block.
        RequestStream stream{connection.socket,
                             std::string_view{connection.received}.substr(0, job.frame.totalBytes),
                             Clock::now() + limits_.writeTimeout};
        kept = answer_(stream, closeAfter, connection.continueSent, connectionClosed);
        // flush() stands first so that it runs even when kept is already false.
        kept = stream.flush() && kept;
    }
    if (timing_) {
        timing_(job.frame, Clock::now() - job.readAt);
    }
    // Only this request goes: of 900 bytes with totalBytes 600, 300 stay, and welcomeBack() starts
    // the next request with them unless the connection is closing.
    connection.received.erase(0, job.frame.totalBytes);
    // The socket is not closed here even on failure; the loop does that, as epoll and open_ belong
    // to it.
    giveBack(std::move(job.connection), !kept || connectionClosed || closeAfter);
}

void ConnectionHub::giveBack(ConnectionPtr connection, bool close) {
    {
        std::scoped_lock lock{inboxMutex_};
        returned_.emplace_back(std::move(connection), close);
    }
    wake();
}

} // namespace svc::server
