// soggiorno: the app. Reads the command line, starts the embedded demo service when asked (or when there is
// no service address), builds the engine and runs the app windowed or through an automation script.
#include "app/app_context.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/navigation.h"
#include "app/startup.h"
#include "engine/automation/script.h"
#include "engine/device/heap.h"
#include "engine/device/resource_dir.h"
#include "engine/engine.h"
#include "service/demo_service.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* builtInRequestHost = SOGGIORNO_REQUEST_HOST;
constexpr const char* builtInReservationUrl = SOGGIORNO_RESERVATION_URL;
constexpr const char* windowTitle = "Soggiorno";
// The images and the demo service's photos: beside the program (share/soggiorno installed, res/ in the build
// tree), or where the environment variable SOGGIORNO_RES_DIR says.
const eng::ResourceNames resourceNames{SOGGIORNO_RES_VARIABLE, SOGGIORNO_SHARE_FOLDER};
// A release talks to the agency over TLS only; plain HTTP is for the demo on loopback.
static_assert(std::string_view{SOGGIORNO_REQUEST_HOST}.empty() ||
                  std::string_view{SOGGIORNO_REQUEST_HOST}.starts_with("https://"),
              "SOGGIORNO_REQUEST_HOST must be an https:// address");

// The app's temporary folder: --temp, or the per-user default.
std::string tempDirFor(const app::CommandLine& options) {
    return options.tempDir.empty() ? eng::defaultTempDir() : options.tempDir;
}

// The demo service on a free loopback port; its database in the --temp folder when one is given (so a run in
// a fresh folder starts from a fresh database), otherwise the service's default.
std::unique_ptr<svc::DemoService> startDemo(const app::CommandLine& options, const std::string& resourceDir) {
    svc::ServiceSettings settings;
    settings.resourceDir = resourceDir;
    settings.bindAddress = "127.0.0.1";
    settings.port = 0;
    settings.today = options.today; // the service's calendar and the app's agree on the day
    if (!options.tempDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.tempDir, ignored);
        settings.dbPath = (std::filesystem::path{options.tempDir} / "demo-service.sqlite").string();
    }
    auto service = std::make_unique<svc::DemoService>(settings);
    if (!service->start()) {
        std::fprintf(stderr, "soggiorno: the demo service did not start: %s\n", service->lastError().c_str());
        return nullptr;
    }
    return service;
}

eng::EngineConfig engineConfigFor(const app::CommandLine& options) {
    eng::EngineConfig config;
    config.windowTitle = windowTitle;
    config.resourceDir = eng::resourceDir(resourceNames);
    config.headless = options.headless;
    config.scale = options.scale;
    config.tempDir = tempDirFor(options);
    if (options.device) {
        config.device = *options.device;
    }
    config.hiResThreshold =
        app::hiResThreshold(config.device.model.empty() ? eng::hostDeviceInfo() : config.device);
    config.firstPictures = app::firstScreenPictures();
    return config;
}

app::StartupSettings startupSettingsFor(const app::CommandLine& options, const svc::DemoService* demo) {
    app::StartupSettings settings;
    if (demo != nullptr) {
        settings.requestHost = demo->baseUrl();
    } else if (!options.host.empty()) {
        settings.requestHost = options.host;
    } else {
        settings.requestHost = builtInRequestHost;
    }
    settings.reservationAreaUrl =
        options.reservationUrl.empty() ? builtInReservationUrl : options.reservationUrl;
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    eng::keepFreedHeap();
    const app::CommandLineResult parsed = app::parseCommandLine(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "soggiorno: %s\n%s", parsed.error.c_str(), app::usageText().c_str());
        return app::exitBadUsage;
    }
    const app::CommandLine& options = parsed.options;
    if (options.help) {
        std::fputs(app::usageText().c_str(), stdout);
        return app::exitPassed;
    }
    if (options.version) {
        std::puts("soggiorno " SOGGIORNO_VERSION);
        return app::exitPassed;
    }
    if (options.headless && options.scriptPath.empty()) {
        std::fprintf(stderr, "soggiorno: --headless needs --script FILE\n%s", app::usageText().c_str());
        return app::exitBadUsage;
    }

    // Declared first so it outlives the engine: the app's last requests may still be answered while it goes.
    std::unique_ptr<svc::DemoService> demo;
    app::AppContext context;
    // The engine first: with no display to open a window on, the app says so before starting anything else.
    // The demo service starts while the window opens.
    const bool runsDemo = options.runsDemo(builtInRequestHost);
    eng::EngineConfig config = engineConfigFor(options);
    if (runsDemo) {
        config.whileWindowOpens = [&demo, &options, resources = config.resourceDir] {
            demo = startDemo(options, resources);
        };
    }
    eng::Engine engine{std::move(config)};
    if (!engine.ok()) {
        return app::exitStepFailed;
    }
    if (runsDemo && !demo) {
        return app::exitStepFailed;
    }
    app::startApp(engine, context, startupSettingsFor(options, demo.get()),
                  app::startMoment(options.today, std::time(nullptr)));

    const int exitCode = options.scriptPath.empty()
                             ? engine.run()
                             : eng::runScript(engine, {options.scriptPath, options.shotsDir});
    app::setContext(nullptr);
    return exitCode;
}
