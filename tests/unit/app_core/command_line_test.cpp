/*
 * Checks the command line parser through its result: ok with the options, or not ok with an error
 * text. Accepted input is compared field by field, while rejected input runs as a parameterised
 * table whose rows pair arguments with a fragment of the expected message. The last tests cover
 * the usage text, the exit codes and the argc/argv form.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

CommandLineResult parse(std::vector<std::string> args) {
    return parseCommandLine(args);
}

TEST(CommandLine, ReadsEveryFlagOfTheContract) {
    const auto r = parse({"--host", "https://agency.example/", "--headless", "--script", "flows/search.txt",
                          "--shots", "out", "--device", "iPhone4/iPhone OS/6.1", "--scale=2", "--temp",
                          "/tmp/s", "--reservation-url", "https://agency.example/area/"});
    ASSERT_TRUE(r.ok) << r.error;
    const CommandLine& o = r.options;
    // The host loses its trailing slash, while the reservation URL below keeps its own.
    EXPECT_EQ(o.host, "https://agency.example");
    EXPECT_FALSE(o.demo);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "flows/search.txt");
    EXPECT_EQ(o.shotsDir, "out");
    ASSERT_TRUE(o.device.has_value());
    EXPECT_EQ(o.device->model, "iPhone4");
    EXPECT_EQ(o.device->platformName, "iPhone OS");
    EXPECT_EQ(o.device->platformVersion, "6.1");
    EXPECT_FLOAT_EQ(o.scale, 2);
    EXPECT_EQ(o.tempDir, "/tmp/s");
    EXPECT_EQ(o.reservationUrl, "https://agency.example/area/");
    // The argument is the built-in host; with it empty, the host given by flag is what rules the
    // demo out.
    EXPECT_FALSE(o.runsDemo(""));
}

TEST(CommandLine, DefaultsRunTheDemoUnlessAHostIsBuiltIn) {
    const auto r = parse({});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FLOAT_EQ(r.options.scale, 1);
    EXPECT_FALSE(r.options.device.has_value());
    EXPECT_TRUE(r.options.runsDemo(""));
    EXPECT_FALSE(r.options.runsDemo("https://built.in"));
    const auto demo = parse({"--demo", "--headless"});
    ASSERT_TRUE(demo.ok);
    // The flag wins even over a built-in host, which alone turned the demo off above.
    EXPECT_TRUE(demo.options.runsDemo("https://built.in"));
    EXPECT_TRUE(parse({"-h"}).options.help);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
    EXPECT_FALSE(r.options.version);
    EXPECT_FALSE(parse({"--version=1"}).ok);
    // 2028 is a leap year, so 29 February passes; the table of rejects has 20250229, which does
    // not exist.
    EXPECT_EQ(parse({"--today", "20280229"}).options.today, "20280229");
}

struct Bad {
    std::vector<std::string> args;
    const char* why;
};

class CommandLineRejects : public ::testing::TestWithParam<Bad> {};

TEST_P(CommandLineRejects, WithOneLineSayingWhy) {
    const auto r = parse(GetParam().args);
    EXPECT_FALSE(r.ok);
    // A fragment is enough, so the wording around it can change without touching the table.
    EXPECT_NE(r.error.find(GetParam().why), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Many rows sit just past a rule: scale 9 is above 4 and 2x has trailing text; 20270230 and
// 20261301 have the right shape but name no real day, while 19691231 is a real day and still
// refused.
INSTANTIATE_TEST_SUITE_P(
    Usage, CommandLineRejects,
    ::testing::Values(
        Bad{{"--host", "https://a.example", "--demo"}, "exclude each other"},
        Bad{{"--host"}, "needs a value"}, Bad{{"--host", "ftp://a.example"}, "http:// or https://"},
        Bad{{"--host", "https://"}, "http:// or https://"},
        Bad{{"--host", "https://a.example --evil"}, "http:// or https://"},
        Bad{{"--scale", "0"}, "0.25 to 4"}, Bad{{"--scale", "big"}, "0.25 to 4"},
        Bad{{"--scale", "9"}, "0.25 to 4"}, Bad{{"--scale=2x"}, "0.25 to 4"},
        Bad{{"--device", "/iPhone OS/6"}, "MODEL/PLATFORM/VERSION"}, Bad{{"--script", ""}, "needs a value"},
        Bad{{"--headless", "--headless"}, "given twice"}, Bad{{"--headless=yes"}, "takes no value"},
        Bad{{"--fullscreen"}, "unknown option"}, Bad{{"script.txt"}, "unexpected argument"},
        Bad{{"--reservation-url", "javascript:alert(1)"}, "http:// or https://"},
        Bad{{"--today", "2027-03-15"}, "YYYYMMDD"}, Bad{{"--today", "20270230"}, "YYYYMMDD"},
        Bad{{"--today", "20261301"}, "YYYYMMDD"}, Bad{{"--today", "19691231"}, "YYYYMMDD"},
        Bad{{"--today", "20250229"}, "YYYYMMDD"}));

TEST(CommandLine, UsageNamesEveryFlagAndTheExitCodes) {
    const std::string u = usageText("soggiorno");
    for (const char* flag : {"--host", "--demo", "--headless", "--script", "--shots", "--device", "--scale",
                             "--temp", "--reservation-url", "--today", "--version"}) {
        EXPECT_NE(u.find(flag), std::string::npos) << flag;
    }
    EXPECT_NE(u.find("2 bad usage"), std::string::npos);
    EXPECT_EQ(exitBadUsage, 2);
    EXPECT_EQ(exitStepFailed, 1);
}

TEST(CommandLine, TakesArgvAsGiven) {
    const char* argv[] = {"soggiorno", "--headless", "--scale", "1.5"};
    // The count of 4 includes the program name, which has to be skipped: a bare word would be
    // refused as an unexpected argument.
    const auto r = parseCommandLine(4, argv);
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(r.options.scale, 1.5f);
}

} // namespace
} // namespace app
