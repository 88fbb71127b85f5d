#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where one HTTP request ends in the bytes a connection has received so far. The server reads
// whole requests before a worker sees them, so a slow or silent client never holds a worker; the
// worker's HTTP parser then reads exactly these bytes.
namespace svc::server {

struct RequestFrame {
    enum class State {
        Incomplete,   // more bytes are needed
        Complete,     // head and body are all there: totalBytes of them
        BodyTooLarge, // the declared body is over the cap (known from the head alone)
        HeadTooLarge, // no end of the head within the cap
        Malformed,    // a framing that cannot be read (a bad length, a bad chunk)
    };
    State state{State::Incomplete};
    std::size_t headBytes{0};  // through the blank line; 0 while the head is incomplete
    std::size_t totalBytes{0}; // head and body, when Complete
    bool expectsContinue{false};
    std::string method{};
    std::string path{}; // the target without its query, as it came
};

struct FrameLimits {
    std::size_t maxHeadBytes{16384};
    std::size_t maxBodyBytes{65536};
};

RequestFrame frameRequest(std::string_view received, const FrameLimits& limits);

} // namespace svc::server
