#pragma once
#include "engine/automation/script.h"

#include <memory>
#include <string>

namespace eng {

class Engine;

// A script served over HTTP, run in a frame loop on real time (the browser build's `?script=NAME`): fetched,
// parsed like a --script file, then its steps advanced before each frame. Its outcome is the console's last
// line of it: "SCRIPT PASSED" or "SCRIPT FAILED: line N: STEP: WHY" (line 0 when the script could not be
// fetched). Shots go to the console as data addresses.
class FetchedScript {
public:
    // url: where the script is; "" refuses (name not a plain file name) with the reason in `refusal`.
    FetchedScript(Engine& engine, const std::string& url, std::string refusal = {});
    ~FetchedScript();
    FetchedScript(const FetchedScript&) = delete;
    FetchedScript& operator=(const FetchedScript&) = delete;

    // Once before each frame.
    void beforeFrame();
    bool finished() const { return finished_; }

private:
    void loaded(const std::string& url, long status, bool failed, const std::string& text);
    void finish(const std::string& line);

    Engine& engine_;
    std::shared_ptr<int> alive_{std::make_shared<int>(0)};
    std::unique_ptr<ScriptSession> session_;
    bool finished_{false};
};

// The file name a script NAME may have: letters, digits, '.', '_', '-', not starting with '.'.
bool isScriptName(const std::string& name);

} // namespace eng
