// soggiorno-service: the demo agency service on its own.
#include "engine/device/resource_dir.h"
#include "service/demo_service.h"
#include "service/form_fields.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The demo photos and videos: beside the program (share/soggiorno installed, res/ in the build tree), or
// where the environment variable SOGGIORNO_RES_DIR says.
const eng::ResourceNames resourceNames{SOGGIORNO_RES_VARIABLE, SOGGIORNO_SHARE_FOLDER};

// Goes to stdout when asked for with --help and to stderr when the arguments are wrong.
constexpr const char* kUsage{
    "usage: soggiorno-service [--port N] [--db FILE] [--host ADDR] [--public-url URL]\n"
    "                         [--photos DIR] [--videos DIR] [--demo-password PASS] [--mail-error-email "
    "ADDR]\n"
    "                         [--password-rounds N] [--today YYYYMMDD] [--log]\n"
    "                         [--web DIR] [--scripts DIR] [--bind ADDR] [--version]\n"
    "  --port N              port to listen on (default 8080; 0 = any free port)\n"
    "  --db FILE             SQLite database (default $XDG_DATA_HOME/soggiorno/demo.sqlite)\n"
    "  --host ADDR           address to bind (default 127.0.0.1; --bind ADDR is the same)\n"
    "  --public-url URL      address written into answers (default http://HOST:PORT)\n"
    "  --demo-password PASS  password of the demo accounts (default \"benvenuto\"; the environment\n"
    "                        variable SOGGIORNO_DEMO_PASSWORD keeps it out of the process list)\n"
    "  --mail-error-email A  password recovery for this address answers MailError\n"
    "  --password-rounds N   PBKDF2 rounds for new password hashes (default 210000)\n"
    "  --today YYYYMMDD      pin the service's calendar (default: the local date)\n"
    "  --log                 one line per request: method, path, status\n"
    "  --web DIR             serve the web build (make web: build/web) at /app/\n"
    "  --scripts DIR         serve the flow files of DIR at /app/scripts/NAME\n"
    "  --version             print the program's name and version\n"};

// Help and version are only noted while parsing; main acts on them after the whole command line
// has been accepted.
struct Parsed {
    svc::ServiceSettings settings{};
    bool help{false};
    bool version{false};
};

// Applies the defaults, then the environment, then the flags from left to right, so a later
// setting replaces an earlier one. Returns nothing for an unknown flag, a missing value or a
// number out of range.
std::optional<Parsed> parseArguments(const std::vector<std::string_view>& args) {
    Parsed parsed{};
    parsed.settings.port = 8080;
    parsed.settings.resourceDir = eng::resourceDir(resourceNames);
    // An empty variable counts as unset and leaves the default password. This is read before the
    // flags, so --demo-password wins over it.
    if (const char* password = std::getenv("SOGGIORNO_DEMO_PASSWORD");
        password != nullptr && password[0] != '\0') {
        parsed.settings.demoPassword = password;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag{args[i]};
        if (flag == "--help" || flag == "-h") {
            parsed.help = true;
            continue;
        }
        if (flag == "--version") {
            parsed.version = true;
            continue;
        }
        if (flag == "--log") {
            parsed.settings.logRequests = true;
            continue;
        }
        // The flags without a value have been handled above, so whatever gets here needs a
        // following argument.
        if (i + 1 >= args.size()) {
            return std::nullopt;
        }
        // Moves past the value so the loop does not read it as a flag. It is taken as it stands:
        // "--db --log" names a database file "--log" and does not turn logging on.
        const std::string value{args[++i]};
        if (flag == "--port") {
            // Port 0 is let through on purpose: DemoService::start() then binds a free port, and
            // baseUrl() reports the real one.
            const auto port = svc::parseNumber(value, 0, 65535);
            if (!port) {
                return std::nullopt;
            }
            parsed.settings.port = *port;
        } else if (flag == "--password-rounds") {
            // Zero is refused here because start() demands a positive count. The upper limit has
            // nine digits, the most parseNumber accepts.
            const auto rounds = svc::parseNumber(value, 1, 100000000);
            if (!rounds) {
                return std::nullopt;
            }
            parsed.settings.passwordIterations = static_cast<std::uint32_t>(*rounds);
        } else if (flag == "--db") {
            parsed.settings.dbPath = value;
        } else if (flag == "--host" || flag == "--bind") {
            parsed.settings.bindAddress = value;
        } else if (flag == "--public-url") {
            parsed.settings.publicUrl = value;
        } else if (flag == "--photos") {
            parsed.settings.photoDir = value;
        } else if (flag == "--videos") {
            parsed.settings.videoDir = value;
        } else if (flag == "--demo-password") {
            parsed.settings.demoPassword = value;
        } else if (flag == "--mail-error-email") {
            parsed.settings.mailErrorEmail = value;
        } else if (flag == "--today") {
            // Stored unchecked; start() parses the date, so a bad one ends the program with status
            // 1 and a message rather than with the usage text.
            parsed.settings.today = value;
        } else if (flag == "--web") {
            parsed.settings.webDir = value;
        } else if (flag == "--scripts") {
            parsed.settings.scriptsDir = value;
        } else {
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace

// Exit status 0 means help, version or a normal stop, 1 a service that could not start, and 2
// wrong arguments.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseArguments(args);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Help is tested before version, so it wins when both are given.
    if (parsed->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parsed->version) {
        std::puts("soggiorno-service " SOGGIORNO_VERSION);
        return 0;
    }
    // Blocked before any thread starts, so every server thread inherits the mask and the signals
    // reach only the sigwait below.
    sigset_t stopSignals{};
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait also needs the signals blocked: unblocked, their default action would end the
    // process before stop() could run. One that arrives during start() stays pending and is picked
    // up by sigwait afterwards.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    svc::DemoService service{parsed->settings};
    if (!service.start()) {
        std::fprintf(stderr, "soggiorno-service: %s\n", service.lastError().c_str());
        return 1;
    }
    std::printf("soggiorno-service listening on %s\n", service.baseUrl().c_str());
    // Output to a pipe or file is usually buffered, and the wait below may last for hours; without
    // the flush a program waiting for this line would not see it.
    std::fflush(stdout);

    int received{0};
    // Holds the main thread while the service runs on its own threads. Both signals lead to the
    // same orderly stop, so the number received is not looked at.
    sigwait(&stopSignals, &received);
    // Joins the account thread first, so stopping early can take until the password hashes are
    // done.
    service.stop();
    return 0;
}
