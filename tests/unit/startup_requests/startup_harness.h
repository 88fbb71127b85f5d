#pragma once
#include "app/app_context.h"
#include "app/startup.h"
#include "engine/device/console.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "tests/support/recording_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::startup_test {

inline const std::string styleDocument = R"(<?xml version="1.0"?>
<devices>
  <device model="GT-I9000" platformName="" platformVersion=""><css type="all" value="1"/>
    <css type="FKB_txtHeigth" value="58"/></device>
  <device model="iPhone4" platformName="iPhone OS" platformVersion=""><css type="all" value="-1"/></device>
</devices>)";

// A label document for one language: each id's text is the id with a language mark, plus the all-zones title.
inline std::string labelDocument(const std::string& allZones) {
    return "<?xml version=\"1.0\"?><labels><label><id>mobileSearchAllZones</id><txt>" + allZones +
           "</txt></label><label><id>lblZone</id><txt>Zone</txt></label></labels>";
}

// The app started in-process (headless engine, fresh context) against a recording server, with time passed
// frame by frame and real waits only while a request is in flight.
class StartupHarness : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
        char pattern[] = "/tmp/soggiorno-startup-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        tempDir_ = dir;
        server.on("GET", "/", test::Fixture::text("<html>agency</html>", 200, "text/html"));
        server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text(styleDocument));
        server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text(labelDocument("All zones")));
    }

    void TearDown() override {
        setContext(nullptr);
        engine_.reset();
        eng::setConsoleSink({});
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }

    // Builds the engine and runs the start-up against `host`; "page_init_search" stands in as a recording
    // screen.
    void start(const std::string& host, eng::DeviceInfo device = {"GT-I9000", "Android", "2.3"}) {
        eng::EngineConfig config;
        config.headless = true;
        config.tempDir = tempDir_;
        config.device = device;
        config.drawHeadlessFrames = false;
        engine_ = std::make_unique<eng::Engine>(config);
        ASSERT_TRUE(engine_->ok());
        startApp(*engine_, context_, {host, "https://reservations.example/area/"});
        engine_->scenes().registerScene("page_init_search", [this] {
            entered.push_back("init_search");
            context_.currPageType = "init_search";
            return eng::Group::create();
        });
    }

    // Frames until the condition holds; gives up after 10 s of real time (a hung request, not a slow
    // machine).
    bool runUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (engine_->http().inFlight() > 0) {
                engine_->http().wait(10);
            }
            engine_->step();
        }
        return true;
    }

    void runFrames(double ms) {
        for (double passed = 0; passed < ms; passed += 1000.0 / 60.0) {
            engine_->step();
        }
    }

    // The visible text objects containing `text`.
    std::vector<eng::Stage::VisibleObject> visibleTexts(const std::string& text) {
        std::vector<eng::Stage::VisibleObject> found;
        for (const auto& shown : engine_->stage().visibleObjects()) {
            if (shown.object->kind() == "text" && shown.object->label().find(text) != std::string::npos) {
                found.push_back(shown);
            }
        }
        return found;
    }

    // Taps the centre of the topmost visible text containing `text`, once no screen change is running
    // (touches reach no screen while one runs).
    bool tapText(const std::string& text) {
        if (!runUntil([this] { return !engine_->scenes().transitioning(); })) {
            return false;
        }
        const auto found = visibleTexts(text);
        if (found.empty()) {
            return false;
        }
        const eng::Rect& r = found.back().bounds;
        const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine_->stage().dispatchTouch({eng::TouchPhase::Began, at, at, 0});
        engine_->stage().dispatchTouch({eng::TouchPhase::Ended, at, at, 0});
        return true;
    }

    bool consoleHas(const std::string& start) const {
        for (const std::string& line : consoleLines) {
            if (line.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    size_t requestsTo(const std::string& path) const { return server.requestsTo(path).size(); }

    eng::Engine& engine() { return *engine_; }
    AppContext& context() { return context_; }

    test::RecordingServer server;
    std::vector<std::string> entered;
    std::vector<std::string> consoleLines;

private:
    std::string tempDir_;
    std::unique_ptr<eng::Engine> engine_;
    AppContext context_;
};

} // namespace app::startup_test
