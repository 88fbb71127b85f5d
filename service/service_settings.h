#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

// A client account of the demo agency. All demo accounts share the password of the settings.
struct DemoAccount {
    std::string login{};
    std::string nameFull{};
    std::string email{};
    std::string country{};
    std::string phone{};
};

inline constexpr const char* kDefaultDemoPassword{"benvenuto"};
inline constexpr const char* kDefaultMailErrorEmail{"casella.piena@soggiorno-roma.example"};

std::vector<DemoAccount> defaultDemoAccounts();

struct ServiceSettings {
    std::string bindAddress{"127.0.0.1"};
    int port{0};               // 0: any free port
    std::string dbPath{};      // "": defaultDbPath()
    std::string resourceDir{}; // holds photos/ and videos/, found by the program; "": the build tree's
    std::string photoDir{};    // "": photos/ in resourceDir
    std::string videoDir{};    // "": videos/ in resourceDir
    std::string publicUrl{};   // address written into answers; "": the bound address
    std::string webDir{};      // the web build served at /app/; "": none
    std::string scriptsDir{};  // flow files served at /app/scripts/NAME; "": none
    std::string demoPassword{kDefaultDemoPassword};
    std::vector<DemoAccount> accounts{defaultDemoAccounts()};
    std::string mailErrorEmail{kDefaultMailErrorEmail}; // recovery for it answers "MailError"
    std::uint32_t passwordIterations{210000};           // PBKDF2-HMAC-SHA256 rounds
    std::string today{};                                // "YYYYMMDD" to pin the calendar; "": local date
    std::size_t maxFieldBytes{4096};
    std::size_t maxBodyBytes{65536};
    bool logRequests{false}; // one console line per request: method, path, status (never a body)
    // From a request's first byte to its last; a client that takes longer is answered 408 and dropped.
    std::chrono::milliseconds requestTimeout{10000};
    // A kept-alive connection with no request begun is closed after this; longer than a client
    // keeps an idle connection for reuse, so a client never sends on one the service is closing.
    std::chrono::milliseconds keepAliveTimeout{std::chrono::seconds{150}};
    // Told the time of each answer, from the request read whole to the answer written to the socket, on
    // the service's own threads (benchmarks compare a client's time with it). Empty: nothing is timed.
    std::function<void(std::string_view path, std::chrono::nanoseconds serviceTime)> serviceTimes{};
};

// $XDG_DATA_HOME/soggiorno/demo.sqlite, or ~/.local/share/soggiorno/demo.sqlite.
std::string defaultDbPath();

} // namespace svc
