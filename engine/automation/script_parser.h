#pragma once
#include "engine/input/key.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

// One argument of a step: a word or a text written in double quotes.
struct ScriptArg {
    std::string value;
    bool quoted{false};
};

// One step of an automation script, checked for its shape (verb and arguments) but not yet run.
struct ScriptStep {
    int line{0};
    std::string source; // the step as written, without its comment
    std::string verb;
    std::vector<ScriptArg> args;

    const std::string& text(size_t i) const { return args.at(i).value; }
    double number(size_t i) const;
    double numberOr(size_t i, double fallback) const { return i < args.size() ? number(i) : fallback; }
};

struct ScriptParse {
    bool ok{false};
    std::vector<ScriptStep> steps;
    int errorLine{0};
    std::string errorSource;
    std::string error;
};

// Reads a script: one step a line, `#` starts a comment (outside quotes), texts in double quotes (a backslash
// escapes a quote or a backslash inside them). Every line is checked before anything runs, so a typo late in
// a script fails at once.
ScriptParse parseScript(const std::string& content);

// The keys of `key NAME`: return, backspace, tab, shift+tab, escape.
std::optional<KeyPress> scriptKey(const std::string& name);

} // namespace eng
