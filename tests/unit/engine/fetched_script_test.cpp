// The browser's ?script=NAME, run natively: a script served over HTTP, fetched, parsed and advanced a frame
// at a time, its outcome the last console line.
#include "engine/automation/fetched_script.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "tests/support/recording_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Runs a real engine against a local HTTP server and collects the console lines, which is where a
// script reports its outcome. The folder is declared before the engine because the engine's
// configuration needs its path, and members are destroyed in reverse order.
class FetchedScripts : public ::testing::Test {
protected:
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path(), 1)};
    test::TestScene scene;
    test::RecordingServer server;
    std::vector<std::string> console;

    void SetUp() override {
        scene.registerWith(engine.scenes());
        engine.scenes().gotoScene(test::TestScene::home, Effect::None);
        setConsoleSink([this](const std::string& l) { console.push_back(l); });
    }
    // The sink captures this fixture, so it is taken out before the fixture is destroyed; a later
    // console line would otherwise write into a dead vector.
    void TearDown() override { setConsoleSink({}); }

    // Frames (each waiting a little for the network) until the script has finished; its last line.
    std::string runToEnd(FetchedScript& script) {
        // The limit of 2000 frames keeps a script that never finishes from hanging the test run;
        // the comparison of the last line then fails instead.
        for (int i = 0; i < 2000 && !script.finished(); ++i) {
            script.beforeFrame();
            engine.http().wait(5);
            engine.step(1000.0 / 60.0);
        }
        return console.empty() ? std::string{} : console.back();
    }
};

TEST_F(FetchedScripts, RunsTheServedStepsAndEndsWithPassed) {
    server.on(
        "GET", "/app/scripts/home.flow",
        test::Fixture::text("expect \"Tap me\"\ntap \"Tap me\"\nexpect \"Taps: 1\"\n", 200, "text/plain"));
    FetchedScript script(engine, server.url() + "/app/scripts/home.flow");
    EXPECT_EQ(runToEnd(script), "SCRIPT PASSED");
    // Asks the scene itself, so the tap is proven apart from what the script reports.
    EXPECT_EQ(scene.taps(), 1);
}

TEST_F(FetchedScripts, AFailingStepNamesItsLine) {
    server.on("GET", "/app/scripts/bad.flow",
              test::Fixture::text("# a comment\nexpect \"Nowhere\"\n", 200, "text/plain"));
    FetchedScript script(engine, server.url() + "/app/scripts/bad.flow");
    EXPECT_EQ(runToEnd(script),
              "SCRIPT FAILED: line 2: expect \"Nowhere\": no visible text contains \"Nowhere\"");
}

TEST_F(FetchedScripts, AScriptThatDoesNotParseFailsBeforeAnyStep) {
    server.on("GET", "/app/scripts/typo.flow",
              test::Fixture::text("tap \"Tap me\"\nfly 3\n", 200, "text/plain"));
    FetchedScript script(engine, server.url() + "/app/scripts/typo.flow");
    const std::string last = runToEnd(script);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The parser's own reason follows the prefix and is not pinned.
    EXPECT_EQ(last.rfind("SCRIPT FAILED: line 2: fly 3: ", 0), 0u) << last;
    EXPECT_EQ(scene.taps(), 0);
}

TEST_F(FetchedScripts, AMissingOrRefusedScriptFailsOnLineZero) {
    FetchedScript missing(engine, server.url() + "/app/scripts/none.flow");
    EXPECT_EQ(runToEnd(missing), "SCRIPT FAILED: line 0: cannot fetch " + server.url() +
                                     "/app/scripts/none.flow: HTTP status 404");
    // A reason given as the third argument ends the script in the constructor: it is finished and
    // its line is on the console before any frame has run.
    FetchedScript refused(engine, "", "the script name \"../x\" is not a plain file name");
    EXPECT_TRUE(refused.finished());
    EXPECT_EQ(console.back(), "SCRIPT FAILED: line 0: the script name \"../x\" is not a plain file name");
}

} // namespace
} // namespace eng
