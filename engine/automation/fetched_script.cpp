/*
 * Fetches a script through the engine's HTTP client, parses the answer and drives a script session
 * from the caller's frame loop. The constructor either refuses at once or starts the request;
 * loaded() creates the session when the answer parses, and until then beforeFrame() does nothing.
 * Every outcome ends in finish(), which prints one line and stops further advancing.
 */
#include "engine/automation/fetched_script.h"

#include "engine/automation/script_parser.h"
#include "engine/device/console.h"
#include "engine/engine.h"

#include <algorithm>
#include <cctype>

namespace eng {

bool isScriptName(const std::string& name) {
    return !name.empty() && name.size() <= 128 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(),
                       [](char c) {
                           // The cast matters: isalnum on a negative char is undefined, and bytes
                           // of non-ASCII letters can be negative.
                           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' ||
                                  c == '-';
                       }) &&
           name.find("..") == std::string::npos;
}

FetchedScript::FetchedScript(Engine& engine, const std::string& url, std::string refusal) : engine_{engine} {
    if (url.empty()) {
        finish("SCRIPT FAILED: line 0: " + refusal);
        return;
    }
    HttpRequest get;
    get.url = url;
    // The callback copies url because the constructor's reference may be gone when the answer
    // comes.
    engine_.http().request(
        get,
        [this, url](const HttpResponse& answer) { loaded(url, answer.status, answer.isError, answer.text); },
        alive_);
}

FetchedScript::~FetchedScript() = default;

void FetchedScript::loaded(const std::string& url, long status, bool failed, const std::string& text) {
    // Any status but 200 fails, even another 2xx; on a transport error, text holds the reason
    // instead of a script.
    if (failed || status != 200) {
        finish("SCRIPT FAILED: line 0: cannot fetch " + url + ": " +
               (failed ? text : "HTTP status " + std::to_string(status)));
        return;
    }
    const ScriptParse parsed = parseScript(text);
    if (!parsed.ok) {
        finish("SCRIPT FAILED: line " + std::to_string(parsed.errorLine) + ": " + parsed.errorSource + ": " +
               parsed.error);
        return;
    }
    ScriptOptions options;
    options.shotsDir = "/tmp/soggiorno-shots";
    options.shotsToConsole = true;
    session_ = std::make_unique<ScriptSession>(engine_, parsed.steps, options);
}

void FetchedScript::beforeFrame() {
    if (finished_ || !session_) {
        return;
    }
    // NeedsFrame leaves the session in place, so the next call goes on with the same step.
    switch (session_->advance()) {
    case ScriptSession::State::NeedsFrame:
        return;
    case ScriptSession::State::Passed:
        finish("SCRIPT PASSED");
        return;
    case ScriptSession::State::AppQuit:
        // The app ended during the script: as natively, its exit code decides.
        finish(engine_.exitCode() == 0
                   ? "SCRIPT PASSED"
                   : "SCRIPT FAILED: line 0: the app ended with code " + std::to_string(engine_.exitCode()));
        return;
    case ScriptSession::State::Failed:
        finish("SCRIPT FAILED: " + session_->failure());
        return;
    }
}

void FetchedScript::finish(const std::string& line) {
    finished_ = true;
    console(line);
}

} // namespace eng
