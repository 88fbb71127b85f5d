// soggiorno in the browser: the composition root of the web build. The page's origin is the agency service
// (requestHost: the demo service serves the app at /app/ beside its pages); the page address's query may ask
// for a script (script=NAME runs /app/scripts/NAME with the steps of --script, on real time) and a device
// (device=MODEL/PLATFORM/VERSION, as --device).
#include "app/app_context.h"
#include "app/navigation.h"
#include "app/startup.h"
#include "engine/automation/fetched_script.h"
#include "engine/device/page_query.h"
#include "engine/device/web_page.h"
#include "engine/device/web_storage.h"
#include "engine/engine.h"

#include <map>
#include <memory>
#include <string>

namespace {

constexpr const char* builtInReservationUrl = SOGGIORNO_RESERVATION_URL;

// Everything the app runs on; it lives as long as the page, past main().
struct BrowserApp {
    app::AppContext context;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::FetchedScript> script;
};

std::unique_ptr<BrowserApp>& theApp() {
    static std::unique_ptr<BrowserApp> instance;
    return instance;
}

eng::EngineConfig engineConfigFor(const std::map<std::string, std::string>& query) {
    eng::EngineConfig config;
    config.resourceDir = SOGGIORNO_WEB_ASSETS; // the preloaded files
    config.tempDir = eng::persistentTempDir;
    // Decoded by the browser while the engine starts, for the first frame (see eng::PicturePrefetch).
    config.firstPictures = app::firstScreenPictures();
    // The first frame also waits for those pictures: about what decoding them in the frame itself would take.
    config.firstFrameWaitMaxMs = 100;
    if (const auto device = query.find("device"); device != query.end() && !device->second.empty()) {
        config.device = eng::parseDeviceSpec(device->second);
    } else {
        config.device = eng::browserDeviceInfo();
    }
    return config;
}

} // namespace

int main() {
    const eng::PageAddress page = eng::pageAddress();
    const std::map<std::string, std::string> query = eng::parseQuery(page.query);

    theApp() = std::make_unique<BrowserApp>();
    BrowserApp& run = *theApp();
    run.engine = std::make_unique<eng::Engine>(engineConfigFor(query));
    if (!run.engine->ok()) {
        return 1;
    }
    app::StartupSettings settings;
    settings.requestHost = page.origin;
    settings.reservationAreaUrl = builtInReservationUrl;
    app::startApp(*run.engine, run.context, settings);

    if (const auto script = query.find("script"); script != query.end()) {
        const std::string& name = script->second;
        const bool valid = eng::isScriptName(name);
        run.script = std::make_unique<eng::FetchedScript>(
            *run.engine, valid ? page.origin + "/app/scripts/" + name : std::string{},
            "the script name \"" + name + "\" is not a plain file name");
    }
    run.engine->runInBrowser([&run] {
        if (run.script) {
            run.script->beforeFrame();
        }
    });
}
