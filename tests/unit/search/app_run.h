#pragma once
#include <string>
#include <vector>

namespace app::testing_support {

struct AppRun {
    int exitCode{-1};
    std::string out; // standard output: console lines and dumps
    std::string err;
};

// Runs the app program headless on its embedded demo service with the script text, in the given time zone,
// with a temporary folder of its own; started with an argument vector, no shell.
AppRun runAppScript(const std::string& script, const std::string& timeZone);

// One line of a `dump`: KIND "TEXT-OR-FILE" X Y W H.
struct DumpLine {
    std::string kind;
    std::string label;
    float x{0};
    float y{0};
    float w{0};
    float h{0};
    float centreX() const { return x + w / 2; }
    float centreY() const { return y + h / 2; }
};

// The dumps in the output, in order; a dump begins at each line of the screens' main background.
std::vector<std::vector<DumpLine>> readDumps(const std::string& out);

// The text of a dump whose box centre lies within rx units of x and ry units of y; "" when there is none.
std::string textNear(const std::vector<DumpLine>& dump, float x, float y, float rx = 20, float ry = 20);

} // namespace app::testing_support
