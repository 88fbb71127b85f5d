#pragma once
#include "app/app_context.h"
#include "app/startup.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "tests/support/app_harness.h"
#include "tests/support/recording_server.h"

#include <gtest/gtest.h>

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
class StartupHarness : public test::AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        server.on("GET", "/", test::Fixture::text("<html>agency</html>", 200, "text/html"));
        server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text(styleDocument));
        server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text(labelDocument("All zones")));
    }

    // Builds the engine and runs the start-up against `host`; "page_init_search" stands in as a recording
    // screen.
    void start(const std::string& host, eng::DeviceInfo device = {"GT-I9000", "Android", "2.3"}) {
        startEngine(std::move(device));
        startApp(engine(), context(), {host, "https://reservations.example/area/"});
        engine().scenes().registerScene("page_init_search", [this] {
            entered.push_back("init_search");
            context().currPageType = "init_search";
            return eng::Group::create();
        });
    }

    // The visible text objects containing `text`.
    std::vector<eng::Stage::VisibleObject> visibleTexts(const std::string& text) {
        return visible("text", text);
    }

    // Taps the centre of the topmost visible text containing `text`, once no screen change is running
    // (touches reach no screen while one runs).
    bool tapText(const std::string& text) {
        if (!runUntil([this] { return !engine().scenes().transitioning(); })) {
            return false;
        }
        const auto found = visibleTexts(text);
        if (found.empty()) {
            return false;
        }
        tapAt(centreOf(found.back().bounds));
        return true;
    }

    size_t requestsTo(const std::string& path) const { return server.requestsTo(path).size(); }

    test::RecordingServer server;
    std::vector<std::string> entered;
};

} // namespace app::startup_test
