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

    using AppHarness::centreOf;
    static eng::Vec2 centreOf(const eng::DisplayObject& object) { return centreOf(object.canvasBounds()); }

    // Visible objects on the stage of exactly that text or file.
    std::vector<std::shared_ptr<eng::Text>> visibleTexts(const std::string& text) const;
    std::vector<std::shared_ptr<eng::Image>> visibleImages(const std::string& file) const;
    // The one such object, or nullptr when there is none or more than one.
    std::shared_ptr<eng::Text> visibleText(const std::string& text) const;
    std::shared_ptr<eng::Image> visibleImage(const std::string& file) const;

    // Every object of the current screen, shown or not, depth first.
    template <class T> std::vector<std::shared_ptr<T>> allOnScreen() {
        std::vector<std::shared_ptr<T>> found;
        collect<T>(engine().scenes().current(), found);
        return found;
    }
    std::vector<std::shared_ptr<eng::Image>> imagesOnScreen(const std::string& file);

    std::vector<std::string> entered;
    std::vector<bool> stashesEmptyOnEntry;

private:
    template <class T>
    static void collect(const eng::DisplayObjectRef& object, std::vector<std::shared_ptr<T>>& found) {
        if (!object) {
            return;
        }
        if (auto typed = std::dynamic_pointer_cast<T>(object)) {
            found.push_back(typed);
        }
        if (auto group = std::dynamic_pointer_cast<eng::Group>(object)) {
            for (const auto& child : group->children()) {
                collect<T>(child, found);
            }
        }
    }

    std::unique_ptr<FixedTimeZone> zone_;
};

} // namespace test
