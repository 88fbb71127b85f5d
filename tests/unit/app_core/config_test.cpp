#include "app/config.h"
#include "engine/device/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// Collects console lines for the duration of a test.
class ConsoleCapture {
public:
    ConsoleCapture() {
        eng::setConsoleSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~ConsoleCapture() { eng::setConsoleSink({}); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    std::vector<std::string> lines;
};

struct ThresholdCase {
    eng::DeviceInfo device;
    float threshold;
    const char* deviceClass;
};

class HiResThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(HiResThreshold, FollowsTheTableAndNamesTheRowOnTheConsole) {
    const ThresholdCase& c = GetParam();
    ConsoleCapture console;
    const DisplayConfig config = readDisplayConfig(c.device);
    EXPECT_EQ(config.hiResThreshold, c.threshold);
    EXPECT_EQ(hiResThreshold(c.device), c.threshold);
    EXPECT_EQ(console.lines, (std::vector<std::string>{c.device.model, c.deviceClass}));
    EXPECT_EQ(config.canvasWidth, 640);
    EXPECT_EQ(config.canvasHeight, 960);
    EXPECT_EQ(config.framesPerSecond, 60);
    EXPECT_TRUE(config.statusBarHidden);
}

INSTANTIATE_TEST_SUITE_P(Rows, HiResThreshold,
                         testing::Values(
                             // First row: "Droid" only from 2, even on Android.
                             ThresholdCase{{"Droid", "Android", "2.2"}, 2, "Droid"},
                             // Second row: "iPhone4" and "iPad" from 1, on any platform.
                             ThresholdCase{{"iPhone4", "iPhone OS", "6.1"}, 1, "others"},
                             ThresholdCase{{"iPad", "iPhone OS", "6.0"}, 1, "others"},
                             ThresholdCase{{"iPad", "Android", "4.0"}, 1, "others"},
                             // Third row: any other model on Android from 1.
                             ThresholdCase{{"Nexus One", "Android", "2.3"}, 1, "others"},
                             // Last row: every other device from 2 (names are compared exactly).
                             ThresholdCase{{"iPhone", "iPhone OS", "6.1"}, 2, "iPhone"},
                             ThresholdCase{{"ipad", "iPhone OS", "6.1"}, 2, "iPhone"},
                             ThresholdCase{{"droid", "Linux", "6.1"}, 2, "iPhone"},
                             ThresholdCase{{"workstation", "Linux", "6.1"}, 2, "iPhone"},
                             ThresholdCase{{"", "", ""}, 2, "iPhone"}));

} // namespace
} // namespace app
