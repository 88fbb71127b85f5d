/*
 * Checks scripts that drive the engine, from text to exit code. The parser turns text into steps
 * or names the first bad line; runScript reads a file and plays its steps on an engine, and a
 * session plays the same steps while its caller supplies the frames. The fixture puts the test
 * scene on a headless engine, writes each script to a temporary file and keeps what came out on
 * the console and on standard error. The exit codes checked are 0 for a pass, 1 for a bad or
 * failed step, 2 for a file that cannot be read, and the app's own code when it quits.
 */
#include "engine/automation/scene_query.h"
#include "engine/automation/script.h"
#include "engine/automation/script_parser.h"
#include "engine/device/console.h"
#include "engine/display/shape.h"
#include "engine/engine.h"
#include "engine/render/sdl_handles.h"
#include "tests/support/test_scene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

TEST(ScriptParser, ReadsStepsTextsAndComments) {
    const ScriptParse p = parseScript("# a comment\n"
                                      "\n"
                                      "  wait 500   # half a second\n"
                                      "tap \"Cerca \\\"ora\\\" # subito\"\n"
                                      "drag 10 20 30.5 -40 250\n"
                                      "tap-image img_btn_cerca.png\n"
                                      "until \"Risultati\" 3000\n");
    ASSERT_TRUE(p.ok) << p.error;
    // Comment lines and blank lines make no steps.
    ASSERT_EQ(p.steps.size(), 4u + 1);
    // Lines count from 1 and include the skipped ones: a comment and a blank line come before this
    // step.
    EXPECT_EQ(p.steps[0].line, 3);
    EXPECT_EQ(p.steps[0].verb, "wait");
    // Indentation and the trailing comment are cut off. Failure messages quote the step in this
    // form.
    EXPECT_EQ(p.steps[0].source, "wait 500");
    EXPECT_DOUBLE_EQ(p.steps[0].number(0), 500);
    // Inside quotes a # is plain text and \" stands for a quote mark.
    EXPECT_EQ(p.steps[1].text(0), "Cerca \"ora\" # subito");
    EXPECT_TRUE(p.steps[1].args[0].quoted);
    // Arguments count from 0 after the verb. A coordinate may be negative, while wait refuses a
    // negative time.
    EXPECT_DOUBLE_EQ(p.steps[2].number(3), -40);
    EXPECT_DOUBLE_EQ(p.steps[2].number(2), 30.5);
    EXPECT_EQ(p.steps[3].text(0), "img_btn_cerca.png");
    // The step gives 3000 itself, so the 10000 passed along is not used.
    EXPECT_DOUBLE_EQ(p.steps[4].numberOr(1, 10000), 3000);
}

struct BadLine {
    const char* script;
    int line;
    const char* why; // part of the message
};

class ScriptParserRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserRejects, WithTheLineAndWhy) {
    const BadLine c = GetParam();
    const ScriptParse p = parseScript(c.script);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.errorLine, c.line);
    // Only a part is compared, so the rest of a message can be reworded without touching the
    // table.
    EXPECT_NE(p.error.find(c.why), std::string::npos) << p.error;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScriptParserRejects,
    ::testing::Values(
        BadLine{"wait 100\nfly away\n", 2, "unknown step"}, BadLine{"wait\n", 1, "expected wait NUMBER"},
        BadLine{"wait soon\n", 1, "expected"}, BadLine{"wait -5\n", 1, "negative"},
        BadLine{"tap Cerca\n", 1, "expected tap \"TEXT\" or tap NUMBER NUMBER"}, // texts need quotes
        BadLine{"tap \"Cerca\n", 1, "not closed"}, BadLine{"expect \"a\" \"b\"\n", 1, "expected"},
        BadLine{"key enter\n", 1, "unknown key"}, BadLine{"drag 1 2 3\n", 1, "expected"},
        BadLine{"\"tap\" 1 2\n", 1, "starts with its name"}, BadLine{"dump now\n", 1, "expected dump"},
        BadLine{"idle 1 2\n", 1, "expected"}));

TEST(DumpNumbers, AreWholeOrOneDecimal) {
    EXPECT_EQ(formatDumpNumber(12), "12");
    // 12.25 is exact in binary, so this pins how a tie is rounded: away from zero, where rounding
    // to even would give 12.2.
    EXPECT_EQ(formatDumpNumber(12.25f), "12.3");
    // Rounds to 12.0, and a zero decimal is not written; 639.96 becomes 640 the same way.
    EXPECT_EQ(formatDumpNumber(12.04f), "12");
    // A tiny negative value rounds to zero and must not leave a minus sign behind.
    EXPECT_EQ(formatDumpNumber(-0.01f), "0");
    EXPECT_EQ(formatDumpNumber(-3.5f), "-3.5");
    EXPECT_EQ(formatDumpNumber(639.96f), "640");
}

TEST(ImageNames, MatchWithOrWithoutTheExtension) {
    EXPECT_TRUE(imageNameMatches("img_btn_cerca.png", "img_btn_cerca.png"));
    EXPECT_TRUE(imageNameMatches("img_btn_cerca.png", "img_btn_cerca"));
    // A name without its extension has to match the whole stem, so a button is not confused with
    // its other states or with a shorter prefix.
    EXPECT_FALSE(imageNameMatches("img_btn_cerca_hov.png", "img_btn_cerca"));
    EXPECT_FALSE(imageNameMatches("img_btn_cerca.png", "img_btn"));
}

// A headless engine on the test scene, with scripts written to files and their output captured.
class Scripting : public ::testing::Test {
protected:
    test::TempFolder folder;
    // With 2 here the shots come out at 1280 x 1920, twice the 640 x 960 canvas, while dumps and
    // touches stay in canvas units.
    Engine engine{test::headlessConfig(folder.path(), 2)};
    test::TestScene scene;
    std::vector<std::string> console;
    // Standard error of the latest run() only, whereas console keeps growing over all runs of a
    // case.
    std::string errors;

    void SetUp() override {
        scene.registerWith(engine.scenes());
        engine.scenes().gotoScene(test::TestScene::home, Effect::None);
        // Installed after the home screen is up, so lines written while it was being built are not
        // collected.
        setConsoleSink([this](const std::string& l) { console.push_back(l); });
    }
    void TearDown() override { setConsoleSink({}); }

    int run(const std::string& script) {
        const std::string path = folder.path() + "/script.txt";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // runScript opens it.
        std::ofstream(path) << script;
        ::testing::internal::CaptureStderr();
        const int code = runScript(engine, {path, shots()});
        // Ends the capture begun before the script ran; the two calls have to stay paired.
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }
    std::string shots() const { return folder.path() + "/shots"; }
    bool consoleHas(const std::string& line) const {
        return std::find(console.begin(), console.end(), line) != console.end();
    }
};

TEST_F(Scripting, DrivesTheTestSceneThroughTapsDragsWaitsAndChecks) {
    // A text matches by any part of it: the first expect finds the end of the title. The drag goes
    // from x 100 to x 400 and the handle's own label confirms where it stopped. The dump comes
    // while home is still shown, before the tile leads to the second screen.
    const int code = run(R"(# the home screen
expect "è già più vicino"
expect "Квартиры"
expect "アパート"
tap "Tap me"
tap "Tap me"
expect "Taps: 2"
drag 100 460 400 460 200
expect "Handle at 400"
expect "Row 3"
expect-no "Row 4"          # clipped away by the list's mask
expect-no "Hidden text"
expect-no "Transparent text"
expect-image badge.png
expect-image tile
shot home
dump
tap-image tile.png
until "Second screen" 2000
idle
expect-no-image tile.png
wait 100
shot second
tap "Back"
until "Tap me"
idle
)");
    EXPECT_EQ(code, 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(scene.taps(), 2);
    EXPECT_EQ(engine.scenes().currentName(), test::TestScene::home);

    for (const char* name : {"home", "second"}) {
        // IMG_Load returns null if the shot was not written, so the pointer is checked before the
        // size is read.
        SurfacePtr png{IMG_Load((shots() + "/" + name + ".png").c_str())};
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->w, 1280);
        EXPECT_EQ(png->h, 1920);
    }
    // The dump: kinds, labels, and canvas boxes of what was visible.
    EXPECT_TRUE(consoleHas("rect \"\" 0 0 640 960"));
    EXPECT_TRUE(consoleHas("image \"tile.png\" 40 780 80 80"));
    EXPECT_TRUE(consoleHas("line \"\" 38.5 738.5 563 3"));
    bool sawTitle = false, sawRow3 = false, sawRow4 = false, sawHidden = false;
    for (const std::string& l : console) {
        // rfind with position 0 tests for a prefix. The title's width and height, which follow
        // from the font, are left open.
        sawTitle |= l.rfind("text \"Soggiorno a Roma: è già più vicino\" 30 30 ", 0) == 0;
        sawRow3 |= l.rfind("text \"Row 3\" 104 ", 0) == 0;
        sawRow4 |= l.rfind("text \"Row 4\"", 0) == 0;
        sawHidden |= l.find("Hidden text") != std::string::npos;
    }
    EXPECT_TRUE(sawTitle);
    EXPECT_TRUE(sawRow3);
    // The dump must leave out what expect cannot see: the clipped row and the hidden text.
    EXPECT_FALSE(sawRow4);
    EXPECT_FALSE(sawHidden);
}

TEST_F(Scripting, PressAndReleaseAreTheTwoHalvesOfATap) {
    // The pair with a wait between counts as one tap, and a whole tap after it still works, so no
    // touch is left hanging.
    EXPECT_EQ(
        run("press 170 340\nwait 50\nrelease 170 340\nexpect \"Taps: 1\"\ntap 170 340\nexpect \"Taps: 2\"\n"),
        0)
        << errors;
}

// A script and the exact line it must leave: the line number, the step as written without its
// comment, then the reason.
struct Failure {
    const char* script;
    const char* message; // the whole line on standard error
};

// Scripting is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ScriptFailures : public Scripting, public ::testing::WithParamInterface<Failure> {};

TEST_P(ScriptFailures, StopWithTheLineTheStepAndWhy) {
    // The last case never gets as far as running, as its step is unknown to the parser, yet it
    // ends with the same code and the same form of message.
    EXPECT_EQ(run(GetParam().script), 1);
    EXPECT_EQ(errors, std::string(GetParam().message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptFailures,
    ::testing::Values(
        Failure{"expect \"Taps: 0\"\nexpect \"Nowhere\"  # gone\n",
                "line 2: expect \"Nowhere\": no visible text contains \"Nowhere\""},
        Failure{"expect-no \"Tap me\"\n", "line 1: expect-no \"Tap me\": a visible text contains \"Tap me\""},
        Failure{"expect-image nothing.png\n",
                "line 1: expect-image nothing.png: no visible image nothing.png"},
        Failure{"expect-no-image tile\n", "line 1: expect-no-image tile: the image tile is visible"},
        Failure{"tap \"Row 5\"\n", "line 1: tap \"Row 5\": no visible text contains \"Row 5\""},
        Failure{"tap-image ghost\n", "line 1: tap-image ghost: no visible image ghost"},
        Failure{"until \"Never\" 500\n",
                "line 1: until \"Never\" 500: no visible text contains \"Never\" after 500 ms"},
        Failure{"until-image ghost.png 100\n",
                "line 1: until-image ghost.png 100: no visible image ghost.png after 100 ms"},
        Failure{"type \"hello\"\n", "line 1: type \"hello\": no text input has the keyboard focus"},
        Failure{"key return\n", "line 1: key return: no text input has the keyboard focus"},
        Failure{"key escape\n", "line 1: key escape: nothing on the screen takes the key escape"},
        Failure{"key shift+tab\n", "line 1: key shift+tab: nothing on the screen takes the key shift+tab"},
        Failure{"alert \"OK\"\n", "line 1: alert \"OK\": no alert is shown"},
        Failure{"shot ../escape\n", "line 1: shot ../escape: a shot name must be a plain file name"},
        Failure{"wait 10\nhop 3\n", "line 2: hop 3: unknown step \"hop\""}));

TEST_F(Scripting, UntilTimesOutInVirtualTime) {
    const double before = engine.clock().nowMs();
    EXPECT_EQ(run("until \"Never\" 7000\n"), 1);
    const double passed = engine.clock().nowMs() - before;
    // Measured on the engine's clock: the limit must be waited out in full and noticed less than
    // 100 ms later.
    EXPECT_GE(passed, 7000);
    EXPECT_LT(passed, 7100);
}

TEST_F(Scripting, WaitLetsTimersFire) {
    bool fired = false;
    // Due at 5000 ms, between the two runs' ends at about 4900 and 5100. The clock carries on from
    // one run to the next.
    engine.timers().after(5000, [&] { fired = true; });
    EXPECT_EQ(run("wait 4900\n"), 0);
    EXPECT_FALSE(fired);
    EXPECT_EQ(run("wait 200\n"), 0);
    EXPECT_TRUE(fired);
}

TEST_F(Scripting, IdleWaitsForFiniteWorkButNotForEndlessTweens) {
    auto spinner = RectShape::create(10, 10);
    engine.stage().overlayLayer()->insert(spinner);
    TweenSpec spin;
    spin.to = {{Prop::Rotation, 360}};
    spin.durationMs = 1000;
    // Repeats without end; if idle counted this tween as work, it could never pass.
    spin.repeat = -1;
    engine.animator().to(spinner, spin);
    bool fired = false;
    engine.timers().after(3000, [&] { fired = true; });
    EXPECT_EQ(run("idle\n"), 0) << errors;
    // The timer was 3000 ms away, so idle waited for it although the spinner was still turning.
    EXPECT_TRUE(fired);
    engine.timers().after(20000, [] {});
    // The new timer is 20 seconds off, so the 1000 ms limit runs out first and the step fails.
    EXPECT_EQ(run("idle 1000\n"), 1);
    EXPECT_NE(errors.find("line 1: idle 1000: still busy"), std::string::npos) << errors;
}

// A minimal text input: a shape, so it can stand on the stage, and a keyboard target, so it can
// take typed text. Its kind and label are what the dump prints, and the label is the text that
// expect searches.
class Field : public RectShape, public TextInputTarget {
public:
    Field() : RectShape(300, 40, 0) {}
    std::string text;
    int returns = 0;
    std::string kind() const override { return "input"; }
    std::string label() const override { return text; }
    void onTextInput(const std::string& t) override { text += t; }
    void onTextEditing(const std::string&) override {}
    // Keys other than these two are ignored. The empty check matters because pop_back on an empty
    // string is undefined; it removes one byte, which is one letter for the ASCII text typed here.
    void onKey(Key k) override {
        if (k == Key::Return) {
            ++returns;
        } else if (k == Key::Backspace && !text.empty()) {
            text.pop_back();
        }
    }
    void onFocusLost() override {}
};

TEST_F(Scripting, TypesIntoTheFocusedInputWhoseShownTextCountsForExpect) {
    auto field = std::make_shared<Field>();
    field->setPosition(100, 900);
    engine.stage().overlayLayer()->insert(std::static_pointer_cast<RectShape>(field));
    // Both casts share ownership of the same field: the stage's layer sees it as a shape, the
    // focus as a text target.
    engine.stage().setKeyboardFocus(std::static_pointer_cast<TextInputTarget>(field));
    // Backspace turns "Mario Rossi" into "Mario Ross", so the check that "Rossi" is gone shows
    // that the field's current text is searched.
    EXPECT_EQ(run("type \"Mario Rossi\"\nkey backspace\nkey return\nexpect \"Mario Ross\"\nexpect-no "
                  "\"Rossi\"\ndump\n"),
              0)
        << errors;
    EXPECT_EQ(field->text, "Mario Ross");
    EXPECT_EQ(field->returns, 1);
    EXPECT_TRUE(consoleHas("input \"Mario Ross\" 100 900 300 40"));
}

TEST_F(Scripting, PressesTheButtonOfTheAlertShown) {
    std::vector<std::string> pressed;
    // Stands in for an alert with two buttons. Returning false says there is no such button, which
    // the script reports as its failure; true says the button was pressed.
    engine.setActiveAlert([&](const std::string& b) {
        if (b != "Retry" && b != "Exit") {
            return false;
        }
        pressed.push_back(b);
        return true;
    });
    EXPECT_EQ(run("alert \"Retry\"\n"), 0);
    EXPECT_EQ(run("alert \"Later\"\n"), 1);
    EXPECT_EQ(errors, "line 1: alert \"Later\": the alert has no button \"Later\"\n");
    EXPECT_EQ(pressed, std::vector<std::string>{"Retry"});
}

TEST_F(Scripting, AQuitAppEndsTheScriptWithItsCode) {
    // Falls inside the 1000 ms wait. The expect after it would fail with 1, so a result of 3 shows
    // that the script stopped at the quit.
    engine.timers().after(100, [this] { engine.quit(3); });
    EXPECT_EQ(run("wait 1000\nexpect \"never checked\"\n"), 3);
}

// The browser's way: the same steps a frame at a time, each frame of the caller's choosing, and shots as data
// addresses on the console with no file left behind.
TEST_F(Scripting, ASessionAdvancesAFrameAtATimeAndCanShootToTheConsole) {
    const ScriptParse parsed =
        parseScript("expect \"Tap me\"\ntap \"Tap me\"\nexpect \"Taps: 1\"\nshot home\n");
    ASSERT_TRUE(parsed.ok);
    ScriptOptions options;
    options.shotsDir = shots();
    options.shotsToConsole = true;
    ScriptSession session(engine, parsed.steps, options);
    int frames = 0;
    // Runs as far as it can without a frame. On NeedsFrame the caller has to step the engine
    // before it calls again.
    ScriptSession::State state = session.advance();
    // The cap keeps a session that never finishes from hanging the test.
    while (state == ScriptSession::State::NeedsFrame && frames < 100) {
        engine.step(17);
        ++frames;
        state = session.advance();
    }
    EXPECT_EQ(state, ScriptSession::State::Passed) << session.failure();
    EXPECT_EQ(frames, 2); // the touch's begin and end, each followed by a frame
    const auto shot = std::find_if(console.begin(), console.end(),
                                   [](const std::string& l) { return l.rfind("SHOT home ", 0) == 0; });
    ASSERT_NE(shot, console.end());
    EXPECT_EQ(shot->rfind("SHOT home data:image/png;base64,iVBORw0KGgo", 0), 0u);
    // A shots folder was given, but with shotsToConsole on nothing may be written there.
    EXPECT_FALSE(std::filesystem::exists(shots() + "/home.png"));
}

TEST_F(Scripting, ASessionReportsTheFailingLine) {
    const ScriptParse parsed = parseScript("# first\nexpect \"Tap me\"\nuntil \"Never there\" 50\n");
    ASSERT_TRUE(parsed.ok);
    ScriptSession session(engine, parsed.steps, {});
    ScriptSession::State state = session.advance();
    // A 50 ms limit takes about three frames of 17 ms, so the cap of 100 is reached only if the
    // session fails to time out.
    for (int i = 0; i < 100 && state == ScriptSession::State::NeedsFrame; ++i) {
        engine.step(17);
        state = session.advance();
    }
    EXPECT_EQ(state, ScriptSession::State::Failed);
    EXPECT_EQ(session.failure(),
              "line 3: until \"Never there\" 50: no visible text contains \"Never there\" after 50 ms");
}

TEST_F(Scripting, AScriptThatCannotBeReadIsBadUsage) {
    ::testing::internal::CaptureStderr();
    // An unreadable file gives 2, apart from the 1 of a failing step, and the message has to name
    // the file.
    EXPECT_EQ(runScript(engine, {folder.path() + "/missing.txt", ""}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("missing.txt"), std::string::npos);
}

} // namespace
} // namespace eng
