#pragma once
#include <string>

namespace eng {

class Engine;

struct ScriptOptions {
    std::string path;     // the script file
    std::string shotsDir; // where `shot NAME` writes NAME.png ("" = current folder)
};

// Runs an automation script against a headless engine (virtual time, one frame step at a time). Returns 0 when
// every step passed, 1 when a step failed (its line number, text and why on standard error).
int runScript(Engine& engine, const ScriptOptions& options);

} // namespace eng
