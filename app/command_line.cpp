/*
 * Turns the program's arguments into a CommandLineResult and words the help text. parseCommandLine
 * goes through the arguments once: it splits off an inline value, checks the name against the two
 * flag sets, refuses repeats, then either sets a switch or hands the value to apply, which checks
 * and stores it. The first problem ends the parse with its message in error, and ok turns true
 * only after the last check. A new flag has to be entered in one of the sets, in the code that
 * stores it and in usageText.
 */
#include "app/command_line.h"

#include "engine/text/number_text.h"

#include <cmath>
#include <set>

namespace app {
namespace {

// A name listed here but not handled in apply would be accepted and its value dropped, since
// apply's chain ends in an empty string, meaning no error.
const std::set<std::string>& valueFlags() {
    static const std::set<std::string> flags = {"--host",  "--script", "--shots",           "--device",
                                                "--scale", "--temp",   "--reservation-url", "--today"};
    return flags;
}

const std::set<std::string>& switchFlags() {
    static const std::set<std::string> flags = {"--demo", "--headless", "--help", "-h", "--version"};
    return flags;
}

// Eight digits naming a calendar day from 1970 to 9999 (the day's length per month, leap years included).
bool isCompactDate(const std::string& value) {
    // The digit test comes first so that std::stoi cannot throw; four digits also keep the year at
    // 9999 or below.
    if (value.size() != 8 || value.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int year = std::stoi(value.substr(0, 4));
    const int month = std::stoi(value.substr(4, 2));
    const int day = std::stoi(value.substr(6, 2));
    if (year < 1970 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is known to be 1 to 12 here, so the index stays inside the table. 20280229 passes,
    // as 29 <= 28 + 1, while 20270229 fails, as 2027 is no leap year.
    return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string withoutTrailingSlashes(std::string s) {
    while (!s.empty() && s.back() == '/') {
        s.pop_back();
    }
    return s;
}

// "" when the value is acceptable for the flag; the options are updated.
std::string apply(CommandLine& o, const std::string& flag, const std::string& value) {
    // Catches both an empty next argument and an inline form such as --host= with nothing after
    // the sign.
    if (value.empty()) {
        return flag + " needs a value";
    }
    if (flag == "--host") {
        if (!eng::Device::isWebAddress(value)) {
            return "--host needs an http:// or https:// address, not \"" + value + "\"";
        }
        o.host = withoutTrailingSlashes(value);
    } else if (flag == "--script") {
        o.scriptPath = value;
    } else if (flag == "--shots") {
        o.shotsDir = value;
    } else if (flag == "--temp") {
        o.tempDir = value;
    } else if (flag == "--reservation-url") {
        if (!eng::Device::isWebAddress(value)) {
            return "--reservation-url needs an http:// or https:// address, not \"" + value + "\"";
        }
        o.reservationUrl = value;
    } else if (flag == "--today") {
        if (!isCompactDate(value)) {
            return "--today needs a day as YYYYMMDD, e.g. 20270315, not \"" + value + "\"";
        }
        o.today = value;
    } else if (flag == "--device") {
        eng::DeviceInfo info = eng::parseDeviceSpec(value);
        if (info.model.empty()) {
            return "--device needs \"MODEL/PLATFORM/VERSION\", e.g. \"iPhone4/iPhone OS/6.1\"";
        }
        o.device = std::move(info);
    } else if (flag == "--scale") {
        double s = 0;
        // Both limits are themselves accepted. The message spells them out as text, as does
        // usageText, so a change to minScaleFlag or maxScaleFlag has to be made there too.
        if (!eng::parseFiniteNumber(value, s) || s < minScaleFlag || s > maxScaleFlag) {
            return "--scale needs a number from 0.25 to 4, not \"" + value + "\"";
        }
        o.scale = static_cast<float>(s);
    }
    return {};
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only names starting with -- are split, at the first =, so --script=a=b.txt gives the
        // value a=b.txt, while -h=1 stays whole and is reported as unknown.
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const bool takesValue = valueFlags().count(flag) != 0;
        if (!takesValue && switchFlags().count(flag) == 0) {
            r.error =
                flag.rfind('-', 0) == 0 ? "unknown option " + flag : "unexpected argument \"" + flag + "\"";
            return r;
        }
        // Both spellings of help count as one flag, so -h --help is refused as given twice.
        const std::string canonical = flag == "-h" ? "--help" : flag;
        if (!seen.insert(canonical).second) {
            r.error = canonical + " is given twice";
            return r;
        }
        if (!takesValue) {
            // Tests for presence, not content: --demo= is refused as well as --demo=1.
            if (inlineValue) {
                r.error = flag + " takes no value";
                return r;
            }
            // |= keeps what earlier arguments set, as each comparison is false for the other
            // switches.
            r.options.demo |= flag == "--demo";
            r.options.headless |= flag == "--headless";
            r.options.help |= canonical == "--help";
            r.options.version |= flag == "--version";
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like and steps past it, so --script --demo
            // sets the script path to "--demo" and leaves demo off.
            value = args[++i];
        } else {
            r.error = flag + " needs a value";
            return r;
        }
        if (std::string why = apply(r.options, flag, value); !why.empty()) {
            r.error = why;
            return r;
        }
    }
    // Waits until the whole list is read, so the order of the two flags does not matter.
    if (r.options.demo && !r.options.host.empty()) {
        r.error = "--host and --demo exclude each other";
        return r;
    }
    r.ok = true;
    return r;
}

// Skips the program name in argv[0]. A null entry becomes an empty argument, which is then refused
// as unexpected or as a missing value.
CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return parseCommandLine(args);
}

std::string usageText(const std::string& program) {
    // The 8 covers "usage: " and the space after the name, so continuation lines start under the
    // first option: 17 blanks for soggiorno.
    const std::string pad(program.size() + 8, ' ');
    return "usage: " + program + " [--host URL | --demo] [--headless] [--script FILE] [--shots DIR]\n" + pad +
           "[--device \"MODEL/PLATFORM/VERSION\"] [--scale N] [--temp DIR] [--reservation-url URL]\n" + pad +
           "[--today YYYYMMDD] [--version]\n"
           "\n"
           "  --host URL             the agency's web service (scheme and host)\n"
           "  --demo                 start the demo service on 127.0.0.1 and use it (also the default when "
           "no\n"
           "                         --host is given and the build has no service address of its own)\n"
           "  --headless             no window: offscreen drawing and virtual time\n"
           "  --script FILE          run an automation script, then exit\n"
           "  --shots DIR            where `shot NAME` writes NAME.png (default: the current folder)\n"
           "  --device M/P/V         the device the app believes it runs on, e.g. \"iPhone4/iPhone OS/6.1\"\n"
           "  --scale N              device pixels per canvas unit, 0.25 to 4 (headless: a 640N x 960N "
           "canvas)\n"
           "  --temp DIR             the app's temporary folder\n"
           "  --reservation-url URL  the reservation area opened after a booking\n"
           "  --today YYYYMMDD       start the app's clock on that day (noon, local time) and pin the demo\n"
           "                         service's calendar to it, so pictures and tests do not change daily\n"
           "  --version              print the program's name and version\n"
           "  -h, --help             show this text\n"
           "\n"
           "Script steps (one a line, # starts a comment, texts in double quotes):\n"
           "  wait MS | until \"TEXT\" [MS] | until-image NAME [MS] | idle [MS]\n"
           "  tap \"TEXT\" | tap-image NAME | tap X Y | press X Y | release X Y | drag X1 Y1 X2 Y2 [MS]\n"
           "  type \"TEXT\" | key return|backspace|tab|shift+tab|escape | alert \"BUTTON\"\n"
           "  expect \"TEXT\" | expect-no \"TEXT\" | expect-image NAME | expect-no-image NAME\n"
           "  shot NAME | dump\n"
           "\n"
           "Exit codes: 0 the script passed (or the app was quit), 1 a step failed, 2 bad usage.\n";
}

} // namespace app
