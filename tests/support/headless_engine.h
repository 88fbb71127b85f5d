#pragma once
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

// A headless engine for one test: a temporary folder of its own, the console recorded in consoleLines, time
// that passes only frame by frame, and a finger. Derived fixtures build the engine (startEngine) in their
// SetUp or in the test, once they know the device.
class HeadlessEngineTest : public ::testing::Test {
protected:
    static constexpr double frameMs{1000.0 / 60.0};

    void SetUp() override;
    void TearDown() override;

    // The engine over the test's temporary folder, as a phone of that kind; fails the test when it cannot
    // draw.
    void startEngine(eng::DeviceInfo device = {"TestPhone", "Linux", "1"});

    // Frames until the condition holds, with real waits only while a request is in flight; gives up after 10
    // s of real time (a hung request, not a slow machine).
    bool runUntil(const std::function<bool()>& condition);
    // Lets virtual time pass, one 60 Hz frame at a time.
    void runFor(double ms);
    void frames(int count);

    // The visible objects of one kind whose label contains the text.
    std::vector<eng::Stage::VisibleObject> visible(const std::string& kind,
                                                   const std::string& containing = "") const;
    bool textShown(const std::string& containing) const;
    bool imageShown(const std::string& containing) const;
    // How many visible images are of exactly this file.
    std::size_t imagesNamed(const std::string& file) const;
    // The centre of the nth visible image of exactly this file (0 = the first drawn).
    std::optional<eng::Vec2> imageCentre(const std::string& file, std::size_t nth = 0) const;
    static eng::Vec2 centreOf(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    static eng::Vec2 centreOf(const eng::DisplayObject& object) { return centreOf(object.canvasBounds()); }

    // Visible objects on the stage of exactly that text or file.
    std::vector<std::shared_ptr<eng::Text>> visibleTexts(const std::string& text) const;
    std::vector<std::shared_ptr<eng::Image>> visibleImages(const std::string& file) const;
    // The one such object, or nullptr when there is none or more than one.
    std::shared_ptr<eng::Text> visibleText(const std::string& text) const;
    std::shared_ptr<eng::Image> visibleImage(const std::string& file) const;

    // Every object of a kind under the current screen, shown or not, depth first; nothing of a removed tree.
    template <class T> std::vector<std::shared_ptr<T>> onScreen() const {
        std::vector<std::shared_ptr<T>> found;
        collect<T>(engine().scenes().current(), found);
        return found;
    }

    void touch(eng::TouchPhase phase, eng::Vec2 at, eng::Vec2 start);
    // A touch that begins and ends at one point, with no frame between.
    void tapAt(eng::Vec2 at);
    // A finger pressed at `from`, moved to `to` over several frames, held still, lifted: what it dragged
    // rests at once.
    void drag(eng::Vec2 from, eng::Vec2 to);
    // Taps the centre of the nth visible image of exactly this file; false when there is none.
    bool tapImage(const std::string& file, std::size_t nth = 0);

    bool consoleHas(const std::string& line) const;
    bool consoleHasLineStarting(const std::string& start) const;

    eng::Engine& engine() const { return *engine_; }
    const std::string& tempDir() const { return folder_.path(); }

    std::vector<std::string> consoleLines;

private:
    template <class T>
    static void collect(const eng::DisplayObjectRef& object, std::vector<std::shared_ptr<T>>& found) {
        if (!object || object->removed()) {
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

    TempFolder folder_;
    std::unique_ptr<eng::Engine> engine_;
};

} // namespace test
