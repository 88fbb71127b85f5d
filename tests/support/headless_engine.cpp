/*
 * Runs an engine without a window inside a test and drives it frame by frame, so time passes only
 * when a helper calls `step`. `SetUp` starts collecting console lines, `startEngine` must come
 * before any helper that steps, looks or touches, and `TearDown` undoes both. The lookups read the
 * stage's currently visible objects, and the gestures send touches straight to the stage, with
 * `tapImage` joining the two.
 */
#include "tests/support/headless_engine.h"

#include "engine/device/console.h"

#include <algorithm>
#include <chrono>

namespace test {

void HeadlessEngineTest::SetUp() {
    eng::setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
}

void HeadlessEngineTest::TearDown() {
    // The engine goes first, so that lines it writes while shutting down still reach the sink. The
    // sink must then be cleared, because it holds a pointer to this fixture.
    engine_.reset();
    eng::setConsoleSink({});
}

void HeadlessEngineTest::startEngine(eng::DeviceInfo device) {
    eng::EngineConfig config;
    config.headless = true;
    config.tempDir = folder_.path();
    config.device = std::move(device);
    engine_ = std::make_unique<eng::Engine>(config);
    // A failed ASSERT returns from this function only; the calling test carries on unless it
    // checks for the failure.
    ASSERT_TRUE(engine_->ok());
}

// The condition is tested before the first step, so one that already holds costs no frame. The
// limit of ten seconds is real time, not engine time, and false means that it ran out.
bool HeadlessEngineTest::runUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Frames can pass far faster than a reply arrives, so the loop waits on the network while
        // requests are pending instead of spinning.
        if (engine_->http().inFlight() > 0) {
            engine_->http().wait(5);
        }
        engine_->step(frameMs);
    }
    return true;
}

// Rounds up to whole frames: with frames of 16 ms, 40 ms would take three steps, starting at 0, 16
// and 32.
void HeadlessEngineTest::runFor(double ms) {
    for (double passed = 0; passed < ms; passed += frameMs) {
        engine_->step(frameMs);
    }
}

void HeadlessEngineTest::frames(int count) {
    for (int n = 0; n < count; ++n) {
        engine_->step(frameMs);
    }
}

std::vector<eng::Stage::VisibleObject> HeadlessEngineTest::visible(const std::string& kind,
                                                                   const std::string& containing) const {
    std::vector<eng::Stage::VisibleObject> found;
    for (const auto& shown : engine_->stage().visibleObjects()) {
        if (shown.object->kind() == kind && shown.object->label().find(containing) != std::string::npos) {
            found.push_back(shown);
        }
    }
    return found;
}

bool HeadlessEngineTest::textShown(const std::string& containing) const {
    return !visible("text", containing).empty();
}

bool HeadlessEngineTest::imageShown(const std::string& containing) const {
    return !visible("image", containing).empty();
}

// `visible` matches any label that contains the name, so "a.png" would also find "data.png"; the
// second comparison keeps exact labels only.
std::size_t HeadlessEngineTest::imagesNamed(const std::string& file) const {
    const auto found = visible("image", file);
    return static_cast<std::size_t>(std::count_if(
        found.begin(), found.end(), [&](const auto& shown) { return shown.object->label() == file; }));
}

std::optional<eng::Vec2> HeadlessEngineTest::imageCentre(const std::string& file, std::size_t nth) const {
    std::size_t seen{0};
    for (const auto& shown : visible("image", file)) {
        // `nth` counts from 0. The && raises `seen` only for exact labels, so partial matches do
        // not shift the numbering.
        if (shown.object->label() == file && seen++ == nth) {
            return centreOf(shown.bounds);
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<eng::Text>> HeadlessEngineTest::visibleTexts(const std::string& text) const {
    std::vector<std::shared_ptr<eng::Text>> found;
    for (const auto& shown : engine_->stage().visibleObjects()) {
        // Unlike `textShown`, this wants the entire text to be equal, and it returns the typed
        // objects so that a test can examine them.
        if (auto t = std::dynamic_pointer_cast<eng::Text>(shown.object); t && t->text() == text) {
            found.push_back(t);
        }
    }
    return found;
}

std::vector<std::shared_ptr<eng::Image>> HeadlessEngineTest::visibleImages(const std::string& file) const {
    std::vector<std::shared_ptr<eng::Image>> found;
    for (const auto& shown : engine_->stage().visibleObjects()) {
        if (auto i = std::dynamic_pointer_cast<eng::Image>(shown.object); i && i->fileName() == file) {
            found.push_back(i);
        }
    }
    return found;
}

std::shared_ptr<eng::Text> HeadlessEngineTest::visibleText(const std::string& text) const {
    auto found = visibleTexts(text);
    // Null stands for none and for several alike, so a test cannot pick an ambiguous match by
    // accident.
    return found.size() == 1 ? found.front() : nullptr;
}

std::shared_ptr<eng::Image> HeadlessEngineTest::visibleImage(const std::string& file) const {
    auto found = visibleImages(file);
    return found.size() == 1 ? found.front() : nullptr;
}

void HeadlessEngineTest::touch(eng::TouchPhase phase, eng::Vec2 at, eng::Vec2 start) {
    engine_->stage().dispatchTouch({phase, at, start, 0});
}

// Ten equal moves with a frame after each: from x 0 to x 50 they land on 5, 10 and so on up to 50.
// The start point is sent with every touch of the gesture.
void HeadlessEngineTest::drag(eng::Vec2 from, eng::Vec2 to) {
    touch(eng::TouchPhase::Began, from, from);
    constexpr int steps = 10;
    for (int s = 1; s <= steps; ++s) {
        const float f = static_cast<float>(s) / steps;
        touch(eng::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, from);
        frames(1);
    }
    frames(12); // 200 ms without moving: no momentum
    touch(eng::TouchPhase::Ended, to, from);
    frames(2);
}

// Both touches are sent without a frame in between; a test that expects a result needing time must
// step the engine itself.
void HeadlessEngineTest::tapAt(eng::Vec2 at) {
    touch(eng::TouchPhase::Began, at, at);
    touch(eng::TouchPhase::Ended, at, at);
}

// When no such image is visible, no touch is sent and the result is false, so the caller should
// check it.
bool HeadlessEngineTest::tapImage(const std::string& file, std::size_t nth) {
    const auto centre = imageCentre(file, nth);
    if (centre) {
        tapAt(*centre);
    }
    return centre.has_value();
}

bool HeadlessEngineTest::consoleHas(const std::string& line) const {
    return std::find(consoleLines.begin(), consoleLines.end(), line) != consoleLines.end();
}

bool HeadlessEngineTest::consoleHasLineStarting(const std::string& start) const {
    // `rfind` with position 0 can match only at the very start, so it tests the prefix without
    // searching the rest of the line.
    return std::any_of(consoleLines.begin(), consoleLines.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

} // namespace test
