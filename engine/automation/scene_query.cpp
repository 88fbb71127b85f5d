/*
 * Looks up and prints what the stage currently shows, all from one walk over
 * stage.visibleObjects(), whose order runs from bottom to top. The find functions therefore keep
 * the last match instead of stopping at the first. Nothing found is an empty optional, which
 * callers turn into their own failure text.
 */
#include "engine/automation/scene_query.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

bool showsText(const DisplayObject& o) {
    return o.kind() == "text" || o.kind() == "input";
}

// Escapes quotes, backslashes and newlines so that a label with line breaks still takes one dump
// line.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

// An empty text is contained in every label, so it finds the topmost text or input.
std::optional<Stage::VisibleObject> findVisibleText(const Stage& stage, const std::string& text) {
    std::optional<Stage::VisibleObject> found;
    for (const Stage::VisibleObject& v : stage.visibleObjects()) {
        if (showsText(*v.object) && v.object->label().find(text) != std::string::npos) {
            found = v; // later ones are drawn above
        }
    }
    return found;
}

bool imageNameMatches(const std::string& fileName, const std::string& name) {
    if (fileName == name) {
        return true;
    }
    // Only the last extension is optional: "a.b.png" matches "a.b" but not "a". A leading dot is
    // no extension, so ".png" does not match an empty name.
    const size_t dot = fileName.find_last_of('.');
    return dot != std::string::npos && dot > 0 && fileName.compare(0, dot, name) == 0 && name.size() == dot;
}

std::optional<Stage::VisibleObject> findVisibleImage(const Stage& stage, const std::string& name) {
    std::optional<Stage::VisibleObject> found;
    for (const Stage::VisibleObject& v : stage.visibleObjects()) {
        if (v.object->kind() == "image" && imageNameMatches(v.object->label(), name)) {
            found = v;
        }
    }
    return found;
}

std::string formatDumpNumber(float v) {
    // Rounds to tenths first, so 12.04 prints as "12", 12.34 as "12.3" and -0.04 as "0".
    double r = std::round(static_cast<double>(v) * 10) / 10;
    if (r == 0) {
        r = 0; // no "-0"
    }
    // Room for the largest float, which has 39 digits before the point, plus a sign and the final
    // null.
    char buf[48];
    if (r == std::round(r)) {
        std::snprintf(buf, sizeof buf, "%.0f", r);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", r);
    }
    return buf;
}

std::vector<std::string> dumpLines(const Stage& stage) {
    std::vector<std::string> lines;
    for (const Stage::VisibleObject& v : stage.visibleObjects()) {
        const Rect& b = v.bounds;
        lines.push_back(v.object->kind() + " " + quoted(v.object->label()) + " " + formatDumpNumber(b.x) +
                        " " + formatDumpNumber(b.y) + " " + formatDumpNumber(b.w) + " " +
                        formatDumpNumber(b.h));
    }
    return lines;
}

Vec2 centreOf(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

} // namespace eng
