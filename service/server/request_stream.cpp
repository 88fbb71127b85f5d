/*
 * Lets an HTTP parser read a request from memory and write its answer to a socket through a
 * buffer. read copies from the stored bytes and never touches the socket; write gathers output,
 * and flush hands it to sendAll, which polls when the socket is full. One deadline covers every
 * flush of a stream, and the first failed send makes all later writes and flushes fail.
 */
#include "service/server/request_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace svc::server {
namespace {

constexpr std::size_t kFlushBytes{64 * 1024};

} // namespace

bool sendAll(int socket, std::string_view data, RequestStream::Clock::time_point deadline) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which would by default end the process.
        const ssize_t sent{::send(socket, data.data(), data.size(), MSG_NOSIGNAL)};
        if (sent > 0) {
            data.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RequestStream::Clock::now());
            // The deadline is looked at only when the socket is full, so data it accepts at once
            // is sent even after that time. Less than a millisecond left rounds down to 0 and
            // counts as expired.
            if (left.count() <= 0) {
                return false;
            }
            pollfd waiting{socket, POLLOUT, 0};
            // The result of a timeout or a socket error is not examined here: the next send
            // reports it.
            if (::poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

// If the lookup fails, ip and port keep what the caller put there. For a family other than IPv4 or
// IPv6, ip becomes empty and port is unchanged.
void socketAddress(int socket, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length{sizeof address};
    auto* raw{reinterpret_cast<sockaddr*>(&address)};
    if ((peer ? ::getpeername(socket, raw, &length) : ::getsockname(socket, raw, &length)) != 0) {
        return;
    }
    char text[INET6_ADDRSTRLEN]{};
    if (address.ss_family == AF_INET) {
        const auto* v4{reinterpret_cast<const sockaddr_in*>(&address)};
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6{reinterpret_cast<const sockaddr_in6*>(&address)};
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

// Holds only a view of the request, so its bytes must outlive the stream. The socket is borrowed
// and is not closed here.
RequestStream::RequestStream(int socket, std::string_view request, Clock::time_point writeDeadline)
    : socket_{socket}, request_{request}, writeDeadline_{writeDeadline} {}

bool RequestStream::is_readable() const {
    return position_ < request_.size();
}

bool RequestStream::is_writable() const {
    return !failed_;
}

// Returns 0 once the request is used up, which tells the parser that the input has ended.
ssize_t RequestStream::read(char* ptr, size_t size) {
    const std::size_t count{std::min(size, request_.size() - position_)};
    std::memcpy(ptr, request_.data() + position_, count);
    position_ += count;
    return static_cast<ssize_t>(count);
}

// Success means the bytes were gathered, not that they were sent. What stays below 64 KB leaves
// only when flush is called, so the owner must call it after the last write.
ssize_t RequestStream::write(const char* ptr, size_t size) {
    if (failed_) {
        return -1;
    }
    pending_.append(ptr, size);
    if (pending_.size() >= kFlushBytes && !flush()) {
        return -1;
    }
    return static_cast<ssize_t>(size);
}

bool RequestStream::flush() {
    if (!failed_ && !pending_.empty()) {
        failed_ = !sendAll(socket_, pending_, writeDeadline_);
        // Cleared after a failure too: part of the data may already have gone out, so sending it
        // again would repeat bytes.
        pending_.clear();
    }
    return !failed_;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    socketAddress(socket_, true, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    socketAddress(socket_, false, ip, port);
}

socket_t RequestStream::socket() const {
    return socket_;
}

} // namespace svc::server
