#pragma once

#include <string>

namespace test {

// A loopback port that is bound but never listens: connections to it are refused at once, and no other
// server can take the port while this object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string url() const;

private:
    int socket_{-1};
    int port_{-1};
};

} // namespace test
