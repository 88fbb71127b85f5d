/*
 * Runs the steps of a parsed script against the engine, one frame at a time. For each step,
 * Runner::start() either fails, finishes the work at once or fills a Plan with actions and a
 * condition; ScriptSession::advance() works through that plan and returns NeedsFrame whenever the
 * caller has to run a frame. runScript() is the loop around it: it calls advance(), then makes a
 * frame, on real time when the renderer has a window and on virtual time otherwise. Touches share
 * pressAt_, which each press sets and later moves and releases read.
 */
#include "engine/automation/script.h"

#include "engine/automation/base64.h"
#include "engine/automation/scene_query.h"
#include "engine/automation/script_parser.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "engine/net/download_file.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

namespace eng {
namespace {

// Scripts have one finger: each touch they send carries this id.
constexpr int touchId = 0;

// Declared here because Runner::shot() reads its picture back; the definition follows the class.
bool readFile(const std::string& path, std::string& out);

} // namespace

// What a started step still has to do, one frame at a time.
struct ScriptSession::Plan {
    // Each runs before one frame; the step is over after the frame that follows the last.
    std::deque<std::function<void()>> beforeFrames;
    // Then (or instead) time passes until this holds; past the deadline the step fails with `why`.
    std::function<bool()> until;
    // A clock time, not a duration. It is looked at only while `until` is set and does not hold,
    // so a plan of actions alone cannot time out.
    double deadlineMs{0};
    // The clock time by which a frame must run even if nothing else happens (the end of a wait, a deadline).
    double wakeMs{std::numeric_limits<double>::infinity()};
    std::string why;
};
using StepPlan = ScriptSession::Plan;

// Runs the steps of one script against one engine.
class ScriptSession::Runner {
public:
    // Options are kept by reference and must outlive the runner. The session passes its own
    // member, since its constructor's argument has been moved from.
    Runner(Engine& engine, const ScriptOptions& options) : engine_{engine}, options_{options} {}

    // Starts a step: "" and a plan (maybe empty) when it can go on, else why it did not hold.
    std::string start(const ScriptStep& s, StepPlan& plan) {
        const std::string& v = s.verb;
        if (v == "wait") {
            // At clock time 1000, a wait of 500 ends at 1500. The small tolerance in the condition
            // keeps rounding in the clock's sum from costing one frame more.
            const double end = now() + s.number(0);
            plan.until = [this, end] { return now() + 1e-6 >= end || appQuit(); };
            // A wait cannot fail: it has no deadline, and only wakeMs tells the loop when to come
            // back.
            plan.deadlineMs = std::numeric_limits<double>::infinity();
            plan.wakeMs = end;
            return {};
        }
        if (v == "until") {
            const std::string text = s.text(0);
            return until(
                plan, [this, text] { return findVisibleText(stage(), text).has_value(); },
                s.numberOr(1, scriptDefaultTimeoutMs), "no visible text contains \"" + text + "\"");
        }
        if (v == "until-image") {
            const std::string name = s.text(0);
            return until(
                plan, [this, name] { return findVisibleImage(stage(), name).has_value(); },
                s.numberOr(1, scriptDefaultTimeoutMs), "no visible image " + name);
        }
        if (v == "idle") {
            // Here the timeout is the first argument, as the step names nothing to look for.
            return until(
                plan, [this] { return engine_.idle(); }, s.numberOr(0, scriptDefaultTimeoutMs),
                "still busy (requests, timers or animations pending)");
        }
        if (v == "tap" || v == "tap-image") {
            return tap(s, plan);
        }
        if (v == "press") {
            const Vec2 at{static_cast<float>(s.number(0)), static_cast<float>(s.number(1))};
            plan.beforeFrames.push_back([this, at] {
                // pressAt_ outlives this step, so a later release reports where the finger went
                // down.
                pressAt_ = at;
                touch(TouchPhase::Began, at);
            });
            return {};
        }
        if (v == "release") {
            const Vec2 at{static_cast<float>(s.number(0)), static_cast<float>(s.number(1))};
            plan.beforeFrames.push_back([this, at] { touch(TouchPhase::Ended, at); });
            return {};
        }
        if (v == "drag") {
            drag(s, plan);
            return {};
        }
        if (v == "type" || v == "key") {
            return keyboard(s, plan);
        }
        if (v == "alert") {
            return alert(s.text(0), plan);
        }
        if (v == "expect" || v == "expect-no") {
            // Checked at once against the stage as it is; on success the plan stays empty and
            // advance() goes on to the next step without a frame. For expect-no with the text
            // showing, true differs from false, so the step fails.
            const bool shown = findVisibleText(stage(), s.text(0)).has_value();
            if (shown != (v == "expect")) {
                return shown ? "a visible text contains \"" + s.text(0) + "\""
                             : "no visible text contains \"" + s.text(0) + "\"";
            }
            return {};
        }
        if (v == "expect-image" || v == "expect-no-image") {
            const bool shown = findVisibleImage(stage(), s.text(0)).has_value();
            if (shown != (v == "expect-image")) {
                return shown ? "the image " + s.text(0) + " is visible" : "no visible image " + s.text(0);
            }
            return {};
        }
        if (v == "shot") {
            return shot(s.text(0));
        }
        if (v == "dump") {
            for (const std::string& line : dumpLines(stage())) {
                console(line);
            }
            return {};
        }
        return "unknown step";
    }

    bool appQuit() const { return engine_.quitRequested(); }
    double now() const { return engine_.clock().nowMs(); }

private:
    Engine& engine_;
    const ScriptOptions& options_;
    Vec2 pressAt_;

    Stage& stage() { return engine_.stage(); }

    template <class Condition>
    std::string until(StepPlan& plan, Condition holds, double timeoutMs, const std::string& why) {
        // A quit counts as holding, so a closing app does not turn into a timeout; advance() then
        // reports the quit at the top of its loop. The condition is first tested in the call that
        // starts the step, so one that already holds costs no frame.
        plan.until = [this, holds] { return appQuit() || holds(); };
        // At clock time 2000, a timeout of 5000 gives a deadline of 7000 and a reason ending in "
        // after 5000 ms".
        plan.deadlineMs = now() + timeoutMs;
        plan.wakeMs = plan.deadlineMs;
        char after[64];
        std::snprintf(after, sizeof after, " after %.0f ms", timeoutMs);
        plan.why = why + after;
        return {};
    }

    void touch(TouchPhase phase, Vec2 at) {
        // A touch that begins starts at its own point; later phases report the point of the last
        // press, which must have been stored before.
        const Vec2 start = phase == TouchPhase::Began ? at : pressAt_;
        stage().dispatchTouch({phase, at, start, touchId});
    }

    void tapAt(Vec2 at, StepPlan& plan) {
        // Press and release are separate actions, so one frame runs with the finger down.
        plan.beforeFrames.push_back([this, at] {
            pressAt_ = at;
            touch(TouchPhase::Began, at);
        });
        plan.beforeFrames.push_back([this, at] { touch(TouchPhase::Ended, at); });
    }

    std::string tap(const ScriptStep& s, StepPlan& plan) {
        // Two arguments are coordinates; a single one is the text to look for.
        if (s.verb == "tap" && s.args.size() == 2) {
            tapAt({static_cast<float>(s.number(0)), static_cast<float>(s.number(1))}, plan);
            return {};
        }
        const auto found =
            s.verb == "tap" ? findVisibleText(stage(), s.text(0)) : findVisibleImage(stage(), s.text(0));
        if (!found) {
            return s.verb == "tap" ? "no visible text contains \"" + s.text(0) + "\""
                                   : "no visible image " + s.text(0);
        }
        // The point is fixed when the step starts: if the object moves during the tap, both
        // touches still land here.
        tapAt(centreOf(found->bounds), plan);
        return {};
    }

    void drag(const ScriptStep& s, StepPlan& plan) {
        const Vec2 from{static_cast<float>(s.number(0)), static_cast<float>(s.number(1))};
        const Vec2 to{static_cast<float>(s.number(2)), static_cast<float>(s.number(3))};
        const double ms = s.numberOr(4, scriptDefaultDragMs);
        // At least one move, even for a drag of 0 ms, which also keeps the fraction below from
        // dividing by zero.
        const int frames = std::max(1, static_cast<int>(std::lround(ms / scriptFrameMs)));
        plan.beforeFrames.push_back([this, from] {
            pressAt_ = from;
            touch(TouchPhase::Began, from);
        });
        for (int i = 1; i <= frames; ++i) {
            // With 4 frames from x = 100 to x = 300, the moves are at 150, 200, 250 and 300. With
            // the press before and the release after them, the drag takes 6 frames.
            const float f = static_cast<float>(i) / static_cast<float>(frames);
            const Vec2 at{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            plan.beforeFrames.push_back([this, at] { touch(TouchPhase::Moved, at); });
        }
        plan.beforeFrames.push_back([this, to] { touch(TouchPhase::Ended, to); });
    }

    std::string keyboard(const ScriptStep& s, StepPlan& plan) {
        if (s.verb == "type") {
            if (!stage().keyboardActive()) {
                return "no text input has the keyboard focus";
            }
            stage().dispatchText(s.text(0));
            // The text has already been delivered; the empty action only makes advance() ask for
            // one frame, so the next step sees its effect.
            plan.beforeFrames.push_back([] {});
            return {};
        }
        // Keys reach the focused input or, when it leaves them or none has the focus, the screen.
        const std::optional<KeyPress> press = scriptKey(s.text(0));
        if (!press) {
            return "unknown key " + s.text(0);
        }
        if (!stage().dispatchKey(*press)) {
            // Return and Backspace get the message about focus because they edit text; for the
            // other keys the screen could have answered too.
            const bool editing = press->key == Key::Return || press->key == Key::Backspace;
            return editing ? "no text input has the keyboard focus"
                           : "nothing on the screen takes the key " + s.text(0);
        }
        plan.beforeFrames.push_back([] {});
        return {};
    }

    std::string alert(const std::string& button, StepPlan& plan) {
        if (!engine_.alertShown()) {
            return "no alert is shown";
        }
        if (!engine_.pressAlertButton(button)) {
            return "the alert has no button \"" + button + "\"";
        }
        // Lets one frame run after the button, so that what it caused can show before the next
        // step.
        plan.beforeFrames.push_back([] {});
        return {};
    }

    std::string shot(const std::string& name) {
        const std::string file = name + ".png";
        // The name becomes a file name: nothing that could point outside the shots folder.
        if (!detail::isPlainFileName(file)) {
            return "a shot name must be a plain file name";
        }
        std::string path = file;
        if (!options_.shotsDir.empty()) {
            // With an error code this does not throw; if the folder could not be made, writing the
            // picture fails below and gives the step its reason.
            std::error_code ec;
            std::filesystem::create_directories(options_.shotsDir, ec);
            path = options_.shotsDir + "/" + file;
        }
        if (!engine_.writeCanvasPng(path)) {
            return "cannot write " + path;
        }
        if (options_.shotsToConsole) {
            std::string png;
            // The picture goes through a file even when it is meant for the console: written, read
            // back, removed, then printed as one line.
            if (!readFile(path, png)) {
                return "cannot read " + path;
            }
            std::remove(path.c_str());
            console("SHOT " + name + " data:image/png;base64," + base64(png));
        }
        return {};
    }
};

namespace {

bool readFile(const std::string& path, std::string& out) {
    // Binary, as this reads PNG pictures as well as scripts and must not translate line ends. An
    // empty file is a success with an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void report(int line, const std::string& source, const std::string& why) {
    std::fprintf(stderr, "line %d: %s: %s\n", line, source.c_str(), why.c_str());
    std::fflush(stderr);
}

} // namespace

// The plan exists from the start, so wakeMs() can read it before any step has begun.
ScriptSession::ScriptSession(Engine& engine, std::vector<ScriptStep> steps, ScriptOptions options)
    : options_{std::move(options)}, steps_{std::move(steps)},
      runner_{std::make_unique<Runner>(engine, options_)}, plan_{std::make_unique<Plan>()} {}

ScriptSession::~ScriptSession() = default;

// Goes as far as it can without a frame, possibly through several steps. A tap takes three calls:
// the first starts it and presses, the second releases, the third finds the plan used up and moves
// on to the next step within the same call.
ScriptSession::State ScriptSession::advance() {
    for (;;) {
        // An end state stays: further calls return it again and run nothing.
        if (state_ != State::NeedsFrame) {
            return state_;
        }
        // Tested before the steps left, so an app that quits on the script's last step ends as
        // AppQuit, not Passed, and its exit code counts.
        if (runner_->appQuit()) {
            return state_ = State::AppQuit;
        }
        if (!started_) {
            if (next_ >= steps_.size()) {
                return state_ = State::Passed;
            }
            *plan_ = StepPlan{};
            // Starts from an emptied plan; otherwise the condition or deadline of the previous
            // step would still apply.
            const std::string why = runner_->start(steps_[next_], *plan_);
            started_ = true;
            if (!why.empty()) {
                return failWith(why);
            }
        }
        if (!plan_->beforeFrames.empty()) {
            // One action per call: it is taken off the queue, run, and followed by a frame before
            // the next one or the condition is looked at.
            const std::function<void()> action = std::move(plan_->beforeFrames.front());
            plan_->beforeFrames.pop_front();
            action();
            return state_; // the frame after it
        }
        // The condition comes before the deadline, so one that becomes true just as time runs out
        // still passes.
        if (plan_->until && !plan_->until()) {
            if (runner_->now() + 1e-6 >= plan_->deadlineMs) {
                return failWith(plan_->why);
            }
            return state_;
        }
        started_ = false;
        ++next_;
    }
}

// Tells the real-time loop when the script next needs a frame: now if actions are queued or no
// step is under way, else at the end of a wait or the deadline of a condition. Nothing means the
// step sets no time.
std::optional<double> ScriptSession::wakeMs() const {
    if (!plan_->beforeFrames.empty() || !started_) {
        return runner_->now();
    }
    if (std::isfinite(plan_->wakeMs)) {
        return plan_->wakeMs;
    }
    return std::nullopt;
}

ScriptSession::State ScriptSession::failWith(const std::string& why) {
    // next_ moves on only after a step has succeeded, so it still points at the one that failed.
    const ScriptStep& step = steps_[next_];
    failure_ = "line " + std::to_string(step.line) + ": " + step.source + ": " + why;
    return state_ = State::Failed;
}

namespace {

// A script in a window runs on real time and on the loop's own policy, as the user's run does: frames while
// something moves, rest otherwise until the script's next deadline, an event or the network.
class RealTimeFrames {
public:
    RealTimeFrames(Engine& engine, const ScriptSession& session) : engine_{engine}, session_{session} {}
    // The wait after the last frame (the script has looked at what it did), then the next frame.
    void frame() {
        // No wait before the first frame. Later the wait comes first, after advance() has run, so
        // the wake time belongs to the step now under way.
        if (started_) {
            if (const std::optional<double> wake = session_.wakeMs()) {
                engine_.requestFrameAt(*wake);
            }
            engine_.waitForNextFrame();
        }
        started_ = true;
        engine_.stepRealTime();
    }

private:
    Engine& engine_;
    const ScriptSession& session_;
    bool started_{false};
};

} // namespace

// Returns 0 when the script passes, 2 when it cannot be read, 1 when it does not parse or a step
// fails, and the app's own exit code when the app quits first.
int runScript(Engine& engine, const ScriptOptions& options) {
    std::string content;
    if (!readFile(options.path, content)) {
        std::fprintf(stderr, "soggiorno: cannot read the script %s\n", options.path.c_str());
        return 2;
    }
    const ScriptParse parsed = parseScript(content);
    if (!parsed.ok) {
        report(parsed.errorLine, parsed.errorSource, parsed.error);
        return 1;
    }
    ScriptSession session(engine, parsed.steps, options);
    // Refers to the session, so it is declared after it and destroyed before it.
    RealTimeFrames realTime{engine, session};
    for (;;) {
        switch (session.advance()) {
        case ScriptSession::State::NeedsFrame:
            if (engine.renderer().windowed()) {
                realTime.frame();
                break;
            }
            // Virtual time: while requests are in flight, wait (really) up to one frame for the network.
            if (engine.http().inFlight() > 0) {
                // Rounded up because the wait takes whole milliseconds and the cast alone would
                // drop the fraction.
                engine.http().wait(static_cast<long>(std::ceil(scriptFrameMs)));
            }
            // The engine moves on by the same amount each time, however long the frame or the
            // network wait really took.
            engine.step(scriptFrameMs);
            break;
        case ScriptSession::State::Passed:
            return 0;
        case ScriptSession::State::AppQuit:
            return engine.exitCode();
        case ScriptSession::State::Failed:
            std::fprintf(stderr, "%s\n", session.failure().c_str());
            std::fflush(stderr);
            return 1;
        }
    }
}

} // namespace eng
