#pragma once
#include "engine/automation/script_parser.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct ScriptOptions {
    std::string path;     // the script file
    std::string shotsDir; // where `shot NAME` writes NAME.png ("" = current folder)
    // `shot NAME` also writes "SHOT NAME data:image/png;base64,..." to the console (and keeps no file): the
    // browser build's way to hand pictures to the test that drives it.
    bool shotsToConsole{false};
};

// The steps of one script run against one engine, a frame at a time: advance() before each frame runs every
// step that needs no frame and starts the next one that does. The same steps on virtual time (runScript) and
// on real time (the browser's frame loop).
class ScriptSession {
public:
    enum class State { NeedsFrame, Passed, Failed, AppQuit };
    ScriptSession(Engine& engine, std::vector<ScriptStep> steps, ScriptOptions options);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    State advance();
    // The clock time by which the next frame must run for the script to go on (now, the end of a wait, a
    // deadline); nothing when only what the app does can move it on.
    std::optional<double> wakeMs() const;
    // When Failed: "line N: STEP: WHY".
    const std::string& failure() const { return failure_; }

    struct Plan;

private:
    class Runner;
    State failWith(const std::string& why);

    ScriptOptions options_;
    std::vector<ScriptStep> steps_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<Plan> plan_;
    std::size_t next_{0};
    bool started_{false};
    State state_{State::NeedsFrame};
    std::string failure_;
};

// Runs an automation script against a headless engine (virtual time, one frame step at a time; in a window,
// real time at 60 frames a second). Returns 0 when every step passed, 1 when a step failed (its line number,
// text and why on standard error: "line N: STEP: WHY"), 2 when the script cannot be read. When the app quits
// during the script, the rest is skipped and the app's exit code is returned. While requests are in flight
// each frame also waits (really) for the network, up to one frame, so virtual time never races far ahead of a
// real server.
int runScript(Engine& engine, const ScriptOptions& options);

// The frame step of scripts: one 60 Hz frame of virtual time.
inline constexpr double scriptFrameMs = 1000.0 / 60.0;
// Time limit of `until`, `until-image` and `idle` when the step gives none.
inline constexpr double scriptDefaultTimeoutMs = 10000;
// Time of a `drag` when the step gives none.
inline constexpr double scriptDefaultDragMs = 300;

} // namespace eng
