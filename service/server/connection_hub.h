#pragma once

#include "service/server/request_framing.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace svc::server {

struct HubLimits {
    FrameLimits frame{};
    // From a request's first byte to its last: a client that has not sent it all by then is
    // answered 408 and dropped, however it trickles.
    std::chrono::milliseconds requestTimeout{10000};
    // A kept-alive connection with no request begun is closed after this. Idle connections cost
    // no worker, so this can be longer than the time a client keeps an idle connection for reuse,
    // and the client, not the service, is the one that lets it go.
    std::chrono::milliseconds idleTimeout{120000};
    std::chrono::milliseconds writeTimeout{10000};
    std::size_t maxConnections{512};
    std::size_t maxRequestsPerConnection{1000};
    unsigned workers{4};
    unsigned separateWorkers{2};
};

// The connections of one server. One thread waits on every socket at once (epoll) and gathers
// each request until it is whole; only then does a worker take it, answer it and hand the
// connection back. Idle, slow and half-sent connections so cost no worker, and workers serve
// whole requests first come, first served, whoever sent them. Requests the chooser picks run on
// workers of their own, so slow work there never delays the other pages.
class ConnectionHub {
public:
    // Answers one request read from the stream; false when the connection must close.
    using Answer = std::function<bool(httplib::Stream& stream, bool closeAfter, bool continueSent,
                                      bool& connectionClosed)>;
    // The whole answer, head and body, for a request refused before a worker saw it.
    using Refusal = std::function<std::string(int status, const RequestFrame& frame)>;
    using Chooser = std::function<bool(const RequestFrame& frame)>;
    // Told, on the worker's thread, how long each answer took: from the request read whole to the answer
    // written to the socket.
    using Timing = std::function<void(const RequestFrame& frame, std::chrono::nanoseconds serviceTime)>;

    ConnectionHub(HubLimits limits, Answer answer, Refusal refusal, Chooser separate);
    ~ConnectionHub();
    ConnectionHub(const ConnectionHub&) = delete;
    ConnectionHub& operator=(const ConnectionHub&) = delete;

    // Before start().
    void setTiming(Timing timing);
    bool start();
    // Takes an accepted socket; closes it when the hub is not running.
    void adopt(int socket);
    // Answers the whole requests already received, tells a client whose request was still
    // arriving that the service is stopping, and closes every connection.
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        int socket{-1};
        std::string received{};
        Clock::time_point idleSince{};
        Clock::time_point requestDeadline{}; // meaningful while requestStarted
        Clock::time_point closeBy{};         // meaningful while closing
        bool requestStarted{false};
        bool closing{false};
        bool continueSent{false};
        bool peerFinished{false}; // the client shut its sending side
        std::size_t served{0};
    };
    using ConnectionPtr = std::unique_ptr<Connection>;

    struct Job {
        ConnectionPtr connection{};
        RequestFrame frame{};
        Clock::time_point readAt{}; // when the request was whole
    };

    class Lane {
    public:
        void start(unsigned workers, std::function<void(Job&)> work);
        void push(Job job);
        void stop();

    private:
        std::mutex mutex_{};
        std::condition_variable ready_{};
        std::deque<Job> jobs_{};
        std::vector<std::thread> threads_{};
        bool stopping_{false};
    };

    void loop();
    void takeInbox(Clock::time_point now);
    void adoptNow(int socket, Clock::time_point now);
    void welcomeBack(ConnectionPtr connection, bool close, Clock::time_point now);
    void readFrom(Connection& connection, Clock::time_point now);
    // False when the connection went to a worker: the caller may not touch it any more.
    bool examine(Connection& connection, Clock::time_point now);
    void dispatch(Connection& connection, RequestFrame frame, Clock::time_point now);
    void refuse(Connection& connection, int status, Clock::time_point now);
    void beginClose(Connection& connection, Clock::time_point now);
    void expire(Clock::time_point now);
    int nextTimeoutMs(Clock::time_point now) const;
    bool makeRoom();
    void watch(Connection& connection);
    void closeNow(int socket);
    void work(Job& job);
    void giveBack(ConnectionPtr connection, bool close);
    void wake();

    HubLimits limits_;
    Answer answer_;
    Refusal refusal_;
    Chooser separate_;
    Timing timing_{};

    int epoll_{-1};
    int wake_{-1};
    std::thread thread_{};
    std::atomic<bool> stopping_{false};
    bool running_{false};

    // Owned by the hub's thread: the connections it watches.
    std::unordered_map<int, ConnectionPtr> open_{};
    std::vector<int> toClose_{};

    std::mutex inboxMutex_{};
    std::vector<int> accepted_{};
    std::vector<std::pair<ConnectionPtr, bool>> returned_{};
    std::size_t busy_{0}; // connections with a worker, guarded by inboxMutex_

    Lane main_{};
    Lane separateLane_{};
};

} // namespace svc::server
