/*
 * Turns the text of an automation script into checked steps, or into the first error found.
 * parseScript takes one line at a time: tokenize cuts it into arguments, the first becomes the
 * verb, and checkStep compares the rest with the table in shapes(). Nothing is run here, and the
 * first bad line ends the parse with its number, its text and the reason. Arguments stay text
 * inside a step; ScriptStep::number and scriptKey turn them into values when asked, and checkStep
 * uses both to refuse bad times and keys early.
 */
#include "engine/automation/script_parser.h"

#include "engine/text/number_text.h"

#include <cmath>
#include <map>
#include <sstream>

namespace eng {
namespace {

// The pieces of one line. A non-empty error means a quote was left open; the unfinished text is
// then still the last entry of args, so source can show it.
struct Tokens {
    std::vector<ScriptArg> args;
    std::string source;
    std::string error;
};

// Every pass either skips a blank, stops at a comment or takes at least one character, so the loop
// ends. Blanks between arguments are optional next to a quote: tap"OK" gives the word tap and the
// text OK.
Tokens tokenize(const std::string& line) {
    Tokens t;
    size_t i = 0;
    size_t sourceEnd = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        ScriptArg arg;
        if (c == '"') {
            arg.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    arg.value += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    arg.value += q;
                }
            }
            if (!closed) {
                t.error = "a text is not closed with \"";
            }
        } else {
            // A bare word also ends at '#' or a quote, so shot a#b names just a.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"') {
                arg.value += line[i++];
            }
        }
        sourceEnd = i;
        t.args.push_back(std::move(arg));
        if (!t.error.empty()) {
            break;
        }
    }
    // The source runs from the first non-blank to the end of the last argument. For two spaces and
    // then tap "OK" # go, begin is 2 and sourceEnd 10, which gives tap "OK". On a blank or
    // comment-only line sourceEnd stays 0; the test keeps substr from throwing at npos and from
    // returning the comment.
    const size_t begin = line.find_first_not_of(" \t");
    t.source = begin == std::string::npos || sourceEnd <= begin ? std::string{}
                                                                : line.substr(begin, sourceEnd - begin);
    return t;
}

// What each verb takes. T: a quoted text; W: a word (file name, key); N: a number.
struct Shape {
    // One letter stands for one argument, in order; the empty form means the verb may stand alone.
    std::vector<std::string> forms; // alternatives, e.g. {"T", "NN"}
};

const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> table = {
        {"wait", {{"N"}}},
        {"until", {{"T", "TN"}}},
        {"until-image", {{"W", "WN"}}},
        {"idle", {{"", "N"}}},
        {"tap", {{"T", "NN"}}},
        {"tap-image", {{"W"}}},
        {"press", {{"NN"}}},
        {"release", {{"NN"}}},
        {"drag", {{"NNNN", "NNNNN"}}},
        {"type", {{"T"}}},
        {"key", {{"W"}}},
        {"alert", {{"T"}}},
        {"expect", {{"T"}}},
        {"expect-no", {{"T"}}},
        {"expect-image", {{"W"}}},
        {"expect-no-image", {{"W"}}},
        {"shot", {{"W"}}},
        {"dump", {{""}}},
    };
    return table;
}

// The count must match exactly. Numbers must be bare and texts quoted, which is how tap "5" stays
// a text.
bool fits(const std::vector<ScriptArg>& args, const std::string& form) {
    if (args.size() != form.size()) {
        return false;
    }
    for (size_t i = 0; i < form.size(); ++i) {
        double n = 0;
        switch (form[i]) {
        case 'T':
            if (!args[i].quoted) {
                return false;
            }
            break;
        case 'W':
            if (args[i].value.empty()) {
                return false; // a file name may be written bare or in quotes
            }
            break;
        case 'N':
            if (args[i].quoted || !parseFiniteNumber(args[i].value, n)) {
                return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

std::string describe(const std::string& verb, const std::string& form) {
    std::string out = verb;
    for (const char c : form) {
        out += c == 'T' ? " \"TEXT\"" : c == 'W' ? " NAME" : " NUMBER";
    }
    return out;
}

std::string checkStep(const ScriptStep& step) {
    const auto it = shapes().find(step.verb);
    if (it == shapes().end()) {
        return "unknown step \"" + step.verb + "\"";
    }
    // The first form that fits ends the search. The error is built only once the last form has
    // failed, recognised by its address, so it can list them all: tap 5 gives expected tap "TEXT"
    // or tap NUMBER NUMBER.
    for (const std::string& form : it->second.forms) {
        if (fits(step.args, form)) {
            break;
        }
        if (&form == &it->second.forms.back()) {
            std::string expected;
            for (const std::string& f : it->second.forms) {
                expected += (expected.empty() ? "" : " or ") + describe(step.verb, f);
            }
            return "expected " + expected;
        }
    }
    // Only times are limited. For drag that is the optional fifth argument (index 4); its four
    // coordinates may be negative.
    for (size_t i = 0; i < step.args.size(); ++i) {
        if (!step.args[i].quoted &&
            (step.verb == "wait" || step.verb == "until" || step.verb == "until-image" ||
             step.verb == "idle" || (step.verb == "drag" && i == 4))) {
            if (step.number(i) < 0) {
                return "a time cannot be negative";
            }
        }
    }
    // The W form accepts any non-empty word, so the name is looked up here to report a wrong key
    // before the script starts.
    if (step.verb == "key" && !scriptKey(step.text(0))) {
        return "unknown key \"" + step.text(0) + "\" (return, backspace, tab, shift+tab or escape)";
    }
    return {};
}

} // namespace

// Reads the text afresh on each call. An index past the last argument throws std::out_of_range;
// numberOr is the way to read an optional one.
double ScriptStep::number(size_t i) const {
    double n = 0;
    parseFiniteNumber(args.at(i).value, n);
    return n;
}

// Names match exactly, capitals included. shift+tab is the same key as tab with the flag set.
std::optional<KeyPress> scriptKey(const std::string& name) {
    static const std::map<std::string, KeyPress> keys{{"return", {Key::Return, false}},
                                                      {"backspace", {Key::Backspace, false}},
                                                      {"tab", {Key::Tab, false}},
                                                      {"shift+tab", {Key::Tab, true}},
                                                      {"escape", {Key::Escape, false}}};
    const auto it = keys.find(name);
    return it == keys.end() ? std::nullopt : std::optional{it->second};
}

ScriptParse parseScript(const std::string& content) {
    ScriptParse result;
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number is the one an editor shows.
        ++number;
        Tokens tokens = tokenize(line);
        if (tokens.args.empty() && tokens.error.empty()) {
            continue;
        }
        ScriptStep step;
        step.line = number;
        step.source = tokens.source;
        std::string error = tokens.error;
        if (error.empty()) {
            // There is a first argument here: lines without any were skipped above.
            if (tokens.args.front().quoted) {
                error = "a step starts with its name, not a text";
            } else {
                step.verb = tokens.args.front().value;
                step.args.assign(tokens.args.begin() + 1, tokens.args.end());
                error = checkStep(step);
            }
        }
        // Steps read before the bad line stay in the result while ok stays false, so callers must
        // look at ok first. A script with no steps at all is ok.
        if (!error.empty()) {
            result.errorLine = number;
            result.errorSource = step.source;
            result.error = error;
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    result.ok = true;
    return result;
}

} // namespace eng
