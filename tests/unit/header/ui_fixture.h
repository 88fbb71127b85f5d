/*
 * Runs the app inside a test without a window, with a fixed time zone, a temporary directory, an
 * engine and an app context that live for one test. A test may replace scenes with recorders or
 * drawings of its own, then enters one with show(), sends touches straight to the stage and steps
 * frames by hand. Lookups search either what the stage shows or the whole tree of the current
 * scene. App code reaches the context through a shared pointer, which SetUp aims at this fixture's
 * member and TearDown clears.
 */
#pragma once
#include "app/app_context.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/startup.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "tests/unit/header/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app::testing_support {

// A headless engine with the app's screens registered and a fresh app context (English labels, start-up at
// 10:00 on 1 March 2013 in Rome), for tests that build screens and touch them.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The zone comes first because localMoment() below converts through mktime, which depends
        // on it.
        zone_ = std::make_unique<FixedTimeZone>("Europe/Rome");
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/soggiorno-ui-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        // The returned pointer refers to the local array, so the path is copied into a member that
        // TearDown can still use.
        tempDir_ = dir;
        eng::EngineConfig config;
        config.headless = true;
        config.tempDir = tempDir_;
        config.device = {"TestPhone", "Linux", "1"};
        engine_ = std::make_unique<eng::Engine>(config);
        ASSERT_TRUE(engine_->ok());
        initAppContext(context_, {"http://127.0.0.1:9", ""}, localMoment(2013, 3, 1, 10, 0));
        // Scene builders use ctx(), so the pointer is set before any screen can be entered.
        setContext(&context_);
        // Replaces the whole label table. The date strip, for instance, takes "From", "to" and
        // "for" from here.
        context_.lbl = {
            {"lblZone", "Zone"},
            {"lblDay", "Day"},
            {"lblMonth", "Month"},
            {"lblYear", "Year"},
            {"mobileNumOfNights", "Nights"},
            {"mobileNumOfGuests", "Guests"},
            {"mobileSearchAccomodation", "Search apartments"},
            {"mobileCheckInDate", "Check-in"},
            {"mobileCheckOutDate", "Check-out"},
            {"mobileSetDate", "Confirm"},
            {"mobileDateFrom", "From"},
            {"mobileDateTo", "to"},
            {"mobileFor", "for"},
            {"mobileWelcome", "Welcome"},
            {"mobileSearchAllZones", "Search all the zones"},
        };
        context_.zoneList().front().title = "Search all the zones";
        // Assigned after the title is set, so the selected zone carries the new title too.
        context_.clConfig.selectedZone = context_.zoneList().front();
        // The real screens go in last, and a test can then replace single ones by registering the
        // same name again.
        registerScreens(engine_->scenes());
    }

    void TearDown() override {
        setContext(nullptr);
        // The engine ends while its temporary directory and context_ still exist. Left to reverse
        // member order, context_ would be destroyed first.
        engine_.reset();
        std::error_code ignored;
        // The error_code overload reports a failed deletion through its argument instead of
        // throwing, so leftovers do not fail the test.
        std::filesystem::remove_all(tempDir_, ignored);
        // Destroying the zone object puts the process's own TZ back, after everything that ran
        // under the test's zone.
        zone_.reset();
    }

    // Replaces the screen "page_<type>" by one that records its entry and whether the stashes were empty
    // then.
    void recordScreen(const std::string& type) {
        // Capturing this is sound because the fixture owns the engine that holds the scene; the
        // type is copied because the builder runs later.
        engine_->scenes().registerScene("page_" + type, [this, type] {
            entered.push_back(type);
            // Sampled while the new screen is being built, so it shows whether the previous
            // screen's timers, transitions and transition handles were already gone.
            stashesEmptyOnEntry.push_back(context_.timerStash.empty() && context_.transitionStash.empty() &&
                                          context_.gtStash.empty());
            ctx().currPageType = type;
            return newScreenGroup();
        });
    }

    // A screen of the given type that draws only the header bar.
    void registerHeaderScreen(const std::string& type) {
        engine_->scenes().registerScene("page_" + type, [type] {
            ctx().currPageType = type;
            eng::GroupRef screen = newScreenGroup();
            getMainMenu(screen);
            return screen;
        });
    }

    // Enters the screen with no effect and lets a frame pass.
    void show(const std::string& type) {
        ASSERT_TRUE(engine_->scenes().gotoScene("page_" + type, eng::Effect::None));
        engine_->step();
    }

    // Dispatches at once, without a frame. press() and release() pass one point as both position
    // and start, so the touch has not moved; a drag passes a different start. The constant id
    // makes successive phases belong to the same touch.
    void touch(eng::TouchPhase phase, eng::Vec2 pos, eng::Vec2 start) {
        eng::TouchEvent event;
        event.phase = phase;
        event.pos = pos;
        event.start = start;
        event.id = 0;
        engine_->stage().dispatchTouch(event);
    }
    void press(eng::Vec2 pos) { touch(eng::TouchPhase::Began, pos, pos); }
    void release(eng::Vec2 pos) { touch(eng::TouchPhase::Ended, pos, pos); }
    // A touch that begins and ends at one point, with no frame between.
    void tap(eng::Vec2 pos) {
        press(pos);
        release(pos);
    }
    // Taps the middle of the object's canvas bounds; a null object fails the test instead of being
    // dereferenced.
    void tap(const eng::DisplayObjectRef& object) {
        ASSERT_TRUE(object);
        tap(centreOf(*object));
    }

    // Lets virtual time pass, one 60 Hz frame at a time.
    void runFor(double ms) {
        // Part of a frame counts as a whole one: 20 ms steps twice, at 0 and 16.7, while 0 ms
        // steps not at all.
        for (double passed = 0; passed < ms; passed += 1000.0 / 60.0) {
            engine_->step();
        }
    }

    static eng::Vec2 centreOf(const eng::DisplayObject& object) {
        // Bounds of (200, 300) with size 400 by 46 give the centre (400, 323).
        const eng::Rect r = object.canvasBounds();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Visible objects on the stage.
    std::vector<std::shared_ptr<eng::Text>> visibleTexts(const std::string& text) const {
        std::vector<std::shared_ptr<eng::Text>> found;
        for (const auto& shown : engine_->stage().visibleObjects()) {
            // The cast gives null for objects that are not texts, and the comparison takes the
            // whole string, not a part of it.
            if (auto t = std::dynamic_pointer_cast<eng::Text>(shown.object); t && t->text() == text) {
                found.push_back(t);
            }
        }
        return found;
    }
    std::vector<std::shared_ptr<eng::Image>> visibleImages(const std::string& file) const {
        std::vector<std::shared_ptr<eng::Image>> found;
        for (const auto& shown : engine_->stage().visibleObjects()) {
            if (auto i = std::dynamic_pointer_cast<eng::Image>(shown.object); i && i->fileName() == file) {
                found.push_back(i);
            }
        }
        return found;
    }
    std::shared_ptr<eng::Text> visibleText(const std::string& text) const {
        auto found = visibleTexts(text);
        // Null means none or several. To tell these apart, or to prove absence, use the vector
        // returned by visibleTexts().
        return found.size() == 1 ? found.front() : nullptr;
    }
    std::shared_ptr<eng::Image> visibleImage(const std::string& file) const {
        auto found = visibleImages(file);
        // Gives null for duplicates as well as for no match, as visibleText() does.
        return found.size() == 1 ? found.front() : nullptr;
    }

    // Every object of the current screen, shown or not, depth first.
    template <class T> std::vector<std::shared_ptr<T>> allOnScreen() const {
        std::vector<std::shared_ptr<T>> found;
        // Starts at the current scene's root, so hidden objects are included and objects outside
        // that scene are not.
        collect<T>(engine_->scenes().current(), found);
        return found;
    }
    std::vector<std::shared_ptr<eng::Image>> imagesOnScreen(const std::string& file) const {
        std::vector<std::shared_ptr<eng::Image>> found;
        for (auto& image : allOnScreen<eng::Image>()) {
            if (image->fileName() == file) {
                found.push_back(image);
            }
        }
        return found;
    }

    eng::Engine& engine() { return *engine_; }
    AppContext& context() { return context_; }

    // Page types in order of arrival; recordScreen() adds one element here and one to the stash
    // flags at each entry.
    std::vector<std::string> entered;
    std::vector<bool> stashesEmptyOnEntry;

private:
    template <class T>
    static void collect(const eng::DisplayObjectRef& object, std::vector<std::shared_ptr<T>>& found) {
        // Ends the walk on a null reference, so having no current scene yields an empty result.
        if (!object) {
            return;
        }
        if (auto typed = std::dynamic_pointer_cast<T>(object)) {
            found.push_back(typed);
        }
        // Tested separately from the type match above, so a group that is itself a match still has
        // its children searched, after it.
        if (auto group = std::dynamic_pointer_cast<eng::Group>(object)) {
            for (const auto& child : group->children()) {
                collect<T>(child, found);
            }
        }
    }

    std::unique_ptr<FixedTimeZone> zone_;
    std::string tempDir_;
    std::unique_ptr<eng::Engine> engine_;
    AppContext context_;
};

} // namespace app::testing_support
