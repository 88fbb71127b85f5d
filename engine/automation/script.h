#pragma once
#include <string>

namespace eng {

class Engine;

struct ScriptOptions {
    std::string path;     // the script file
    std::string shotsDir; // where `shot NAME` writes NAME.png ("" = current folder)
};

// Runs an automation script against a headless engine (virtual time, one frame step at a time). Returns 0
// when every step passed, 1 when a step failed (its line number, text and why on standard error: "line N:
// STEP: WHY"), 2 when the script cannot be read. When the app quits during the script, the rest is skipped
// and the app's exit code is returned. While requests are in flight each frame also waits (really) for the
// network, up to one frame, so virtual time never races far ahead of a real server.
int runScript(Engine& engine, const ScriptOptions& options);

// The frame step of scripts: one 60 Hz frame of virtual time.
inline constexpr double scriptFrameMs = 1000.0 / 60.0;
// Time limit of `until`, `until-image` and `idle` when the step gives none.
inline constexpr double scriptDefaultTimeoutMs = 10000;
// Time of a `drag` when the step gives none.
inline constexpr double scriptDefaultDragMs = 300;

} // namespace eng
