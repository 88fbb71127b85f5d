#pragma once
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "tests/support/app_harness.h"
#include "tests/support/time_zone.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// A headless engine with the app's screens registered and a fresh app context (English labels, start-up at
// 10:00 on 1 March 2013 in Rome), for tests that build screens and touch them.
class UiFixture : public AppHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the screen "page_<type>" by one that records its entry and whether the stashes were empty
    // then.
    void recordScreen(const std::string& type);
    // A screen of the given type that draws only the header bar.
    void registerHeaderScreen(const std::string& type);
    // Enters the screen with no effect and lets a frame pass.
    void show(const std::string& type);

    void press(eng::Vec2 pos) { touch(eng::TouchPhase::Began, pos, pos); }
    void release(eng::Vec2 pos) { touch(eng::TouchPhase::Ended, pos, pos); }
    void tap(eng::Vec2 pos) { tapAt(pos); }
    void tap(const eng::DisplayObjectRef& object);

    // Every image of exactly this file on the current screen, shown or not.
    std::vector<std::shared_ptr<eng::Image>> imagesOnScreen(const std::string& file);

    std::vector<std::string> entered;
    std::vector<bool> stashesEmptyOnEntry;

private:
    std::unique_ptr<FixedTimeZone> zone_;
};

} // namespace test
