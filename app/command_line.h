#pragma once
#include "engine/device/device.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// The `soggiorno` command line, the app's: what it fills in the engine's config (headless, scale, device,
// temporary folder) and in the app's start (host or demo, reservation area, day), and the script to run.
//
//   soggiorno [--host URL | --demo] [--headless] [--script FILE] [--shots DIR]
//             [--device "MODEL/PLATFORM/VERSION"] [--scale N] [--temp DIR] [--reservation-url URL]
//             [--today YYYYMMDD] [--version]
// Each flag takes its value as the next argument or after "=" (--scale=2).
struct CommandLine {
    std::string host;                      // --host: scheme and host, no trailing "/" ("" = not given)
    bool demo{false};                      // --demo
    bool headless{false};                  // --headless
    std::string scriptPath;                // --script
    std::string shotsDir;                  // --shots
    std::optional<eng::DeviceInfo> device; // --device
    float scale{1};                        // --scale
    std::string tempDir;                   // --temp ("" = the default temporary folder)
    std::string reservationUrl;            // --reservation-url ("" = the built-in setting)
    std::string today;                     // --today YYYYMMDD: the day the app's clock starts on ("" = today)
    bool help{false};                      // -h / --help
    bool version{false};                   // --version

    // The embedded demo service runs when asked for, or when no host is given and the build has none built
    // in.
    bool runsDemo(const std::string& builtInHost) const {
        return demo || (host.empty() && builtInHost.empty());
    }
};

struct CommandLineResult {
    bool ok{false};
    CommandLine options;
    std::string error; // one line saying what is wrong (when !ok)
};

// args: the arguments after the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
CommandLineResult parseCommandLine(int argc, const char* const* argv);
std::string usageText(const std::string& program = "soggiorno");

// Exit codes of the contract.
inline constexpr int exitPassed = 0;
inline constexpr int exitStepFailed = 1;
inline constexpr int exitBadUsage = 2;

inline constexpr float minScaleFlag = 0.25f;
inline constexpr float maxScaleFlag = 4.0f;

} // namespace app
