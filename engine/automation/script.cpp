#include "engine/automation/script.h"

#include "engine/automation/scene_query.h"
#include "engine/automation/script_parser.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "engine/net/download_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

constexpr int touchId = 0;

// Runs the steps of one script against one engine.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, const ScriptOptions& options) : engine_{engine}, options_{options} {}

    // "" when the step held, else why it did not.
    std::string run(const ScriptStep& s) {
        const std::string& v = s.verb;
        if (v == "wait") {
            return waitFor(s.number(0));
        }
        if (v == "until") {
            return until([&] { return findVisibleText(stage(), s.text(0)).has_value(); },
                         s.numberOr(1, scriptDefaultTimeoutMs),
                         "no visible text contains \"" + s.text(0) + "\"");
        }
        if (v == "until-image") {
            return until([&] { return findVisibleImage(stage(), s.text(0)).has_value(); },
                         s.numberOr(1, scriptDefaultTimeoutMs), "no visible image " + s.text(0));
        }
        if (v == "idle") {
            return until([&] { return engine_.idle(); }, s.numberOr(0, scriptDefaultTimeoutMs),
                         "still busy (requests, timers or animations pending)");
        }
        if (v == "tap" || v == "tap-image") {
            return tap(s);
        }
        if (v == "press") {
            pressAt_ = {static_cast<float>(s.number(0)), static_cast<float>(s.number(1))};
            touch(TouchPhase::Began, pressAt_);
            return frame();
        }
        if (v == "release") {
            touch(TouchPhase::Ended, {static_cast<float>(s.number(0)), static_cast<float>(s.number(1))});
            return frame();
        }
        if (v == "drag") {
            return drag(s);
        }
        if (v == "type" || v == "key") {
            return keyboard(s);
        }
        if (v == "alert") {
            return alert(s.text(0));
        }
        if (v == "expect" || v == "expect-no") {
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

private:
    Engine& engine_;
    const ScriptOptions& options_;
    Vec2 pressAt_;

    Stage& stage() { return engine_.stage(); }

    std::string frame() {
        if (engine_.http().inFlight() > 0) {
            engine_.http().wait(static_cast<long>(std::ceil(scriptFrameMs)));
        }
        engine_.step(scriptFrameMs);
        return {};
    }

    std::string waitFor(double ms) {
        const double end = engine_.clock().nowMs() + ms;
        while (engine_.clock().nowMs() + 1e-6 < end && !appQuit()) {
            frame();
        }
        return {};
    }

    template <class Condition> std::string until(Condition holds, double timeoutMs, const std::string& why) {
        const double end = engine_.clock().nowMs() + timeoutMs;
        while (!holds()) {
            if (appQuit()) {
                return {};
            }
            if (engine_.clock().nowMs() + 1e-6 >= end) {
                char after[64];
                std::snprintf(after, sizeof after, " after %.0f ms", timeoutMs);
                return why + after;
            }
            frame();
        }
        return {};
    }

    void touch(TouchPhase phase, Vec2 at) {
        const Vec2 start = phase == TouchPhase::Began ? at : pressAt_;
        stage().dispatchTouch({phase, at, start, touchId});
    }

    std::string tapAt(Vec2 at) {
        pressAt_ = at;
        touch(TouchPhase::Began, at);
        frame();
        touch(TouchPhase::Ended, at);
        return frame();
    }

    std::string tap(const ScriptStep& s) {
        if (s.verb == "tap" && s.args.size() == 2) {
            return tapAt({static_cast<float>(s.number(0)), static_cast<float>(s.number(1))});
        }
        const auto found =
            s.verb == "tap" ? findVisibleText(stage(), s.text(0)) : findVisibleImage(stage(), s.text(0));
        if (!found) {
            return s.verb == "tap" ? "no visible text contains \"" + s.text(0) + "\""
                                   : "no visible image " + s.text(0);
        }
        return tapAt(centreOf(found->bounds));
    }

    std::string drag(const ScriptStep& s) {
        const Vec2 from{static_cast<float>(s.number(0)), static_cast<float>(s.number(1))};
        const Vec2 to{static_cast<float>(s.number(2)), static_cast<float>(s.number(3))};
        const double ms = s.numberOr(4, scriptDefaultDragMs);
        const int frames = std::max(1, static_cast<int>(std::lround(ms / scriptFrameMs)));
        pressAt_ = from;
        touch(TouchPhase::Began, from);
        frame();
        for (int i = 1; i <= frames; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(frames);
            touch(TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            frame();
        }
        touch(TouchPhase::Ended, to);
        return frame();
    }

    std::string keyboard(const ScriptStep& s) {
        if (s.verb == "type") {
            if (!stage().keyboardActive()) {
                return "no text input has the keyboard focus";
            }
            stage().dispatchText(s.text(0));
            return frame();
        }
        // Keys reach the focused input or, when it leaves them or none has the focus, the screen.
        const std::optional<KeyPress> press = scriptKey(s.text(0));
        if (!press) {
            return "unknown key " + s.text(0);
        }
        if (!stage().dispatchKey(*press)) {
            const bool editing = press->key == Key::Return || press->key == Key::Backspace;
            return editing ? "no text input has the keyboard focus"
                           : "nothing on the screen takes the key " + s.text(0);
        }
        return frame();
    }

    std::string alert(const std::string& button) {
        if (!engine_.alertShown()) {
            return "no alert is shown";
        }
        if (!engine_.pressAlertButton(button)) {
            return "the alert has no button \"" + button + "\"";
        }
        return frame();
    }

    std::string shot(const std::string& name) {
        const std::string file = name + ".png";
        // The name becomes a file name: nothing that could point outside the shots folder.
        if (!detail::isPlainFileName(file)) {
            return "a shot name must be a plain file name";
        }
        std::string path = file;
        if (!options_.shotsDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(options_.shotsDir, ec);
            path = options_.shotsDir + "/" + file;
        }
        if (!engine_.writeCanvasPng(path)) {
            return "cannot write " + path;
        }
        return {};
    }
};

bool readFile(const std::string& path, std::string& out) {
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
    ScriptRunner runner(engine, options);
    for (const ScriptStep& step : parsed.steps) {
        if (runner.appQuit()) {
            return engine.exitCode();
        }
        const std::string why = runner.run(step);
        if (!why.empty()) {
            report(step.line, step.source, why);
            return 1;
        }
    }
    return runner.appQuit() ? engine.exitCode() : 0;
}

} // namespace eng
