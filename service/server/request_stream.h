#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>

namespace svc::server {

// What the HTTP parser of a worker reads and writes: the request's bytes, already received in
// full, and the connection's socket. The answer is gathered and leaves in one write (large
// answers in 64 KB steps), so its head and body never wait apart for the client's
// acknowledgement.
class RequestStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    RequestStream(int socket, std::string_view request, Clock::time_point writeDeadline);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // Sends what is gathered. False when the client is gone or did not take it by the deadline.
    bool flush();

private:
    int socket_;
    std::string_view request_;
    std::size_t position_{0};
    std::string pending_{};
    Clock::time_point writeDeadline_;
    bool failed_{false};
};

// Writes all of data to a non-blocking socket, waiting for room until the deadline.
bool sendAll(int socket, std::string_view data, RequestStream::Clock::time_point deadline);

// The peer's or the local address of a socket, as text, and its port.
void socketAddress(int socket, bool peer, std::string& ip, int& port);

} // namespace svc::server
