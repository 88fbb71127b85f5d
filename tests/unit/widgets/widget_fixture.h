#pragma once
#include "engine/device/console.h"
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgets_test {

// A headless engine with a fresh temporary folder, an empty scene layer to build on, a recorded console, and
// a finger to touch with. Time only passes when a test lets frames pass.
class WidgetFixture : public ::testing::Test {
protected:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    void SetUp() override {
        char pattern[] = "/tmp/soggiorno-widgets-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        tempDir_ = dir;
        eng::EngineConfig config;
        config.headless = true;
        config.tempDir = tempDir_;
        config.device = {"TestPhone", "Linux", "1"};
        engine_ = std::make_unique<eng::Engine>(config);
        ASSERT_TRUE(engine_->ok());
        eng::setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
        scene_ = eng::Group::create();
        engine_->stage().sceneLayer()->insert(scene_);
    }

    void TearDown() override {
        eng::setConsoleSink({});
        scene_.reset();
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }

    eng::Engine& engine() { return *engine_; }
    eng::Stage& stage() { return engine_->stage(); }
    eng::Group& scene() { return *scene_; }
    const std::string& tempDir() const { return tempDir_; }

    void touch(eng::TouchPhase phase, eng::Vec2 pos, int id = 0) {
        eng::TouchEvent e;
        e.phase = phase;
        e.pos = pos;
        if (phase == eng::TouchPhase::Began) {
            starts_[id] = pos;
        }
        e.start = starts_[id];
        e.id = id;
        engine_->stage().dispatchTouch(e);
    }
    void press(eng::Vec2 p, int id = 0) { touch(eng::TouchPhase::Began, p, id); }
    void moveTo(eng::Vec2 p, int id = 0) { touch(eng::TouchPhase::Moved, p, id); }
    void release(eng::Vec2 p, int id = 0) { touch(eng::TouchPhase::Ended, p, id); }
    void cancel(eng::Vec2 p, int id = 0) { touch(eng::TouchPhase::Cancelled, p, id); }
    void tap(eng::Vec2 p) {
        press(p);
        release(p);
    }
    // A drag with one frame of time between its steps, the way a finger moves.
    void dragOverFrames(eng::Vec2 from, eng::Vec2 to, int steps, bool lift = true) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            moveTo({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        if (lift) {
            release(to);
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->step(kFrameMs);
        }
    }
    void runFor(double ms) {
        for (double passed = 0; passed < ms; passed += kFrameMs) {
            engine_->step(kFrameMs);
        }
    }

    // Visible objects of one kind whose label contains `text`.
    std::vector<eng::Stage::VisibleObject> visible(const std::string& kind, const std::string& text = "") {
        std::vector<eng::Stage::VisibleObject> out;
        for (const auto& v : engine_->stage().visibleObjects()) {
            if (v.object->kind() == kind && v.object->label().find(text) != std::string::npos) {
                out.push_back(v);
            }
        }
        return out;
    }
    static eng::Vec2 centreOf(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    // A touch target that counts what reaches it (something for a claimed touch to fall through to).
    struct Counter {
        int began{0};
        int ended{0};
        int taps{0};
    };
    std::shared_ptr<eng::RectShape> addCatcher(eng::Group& parent, eng::Rect area,
                                               std::shared_ptr<Counter> counter) {
        auto r = eng::RectShape::create(area.w, area.h);
        r->setPosition(area.x, area.y);
        r->fill = eng::Color{230, 230, 230, 255};
        r->setTouchHandler([counter](const eng::TouchEvent& e) {
            if (e.phase == eng::TouchPhase::Began) {
                ++counter->began;
            }
            if (e.phase == eng::TouchPhase::Ended) {
                ++counter->ended;
            }
            return true;
        });
        r->setTapHandler([counter](eng::Vec2) {
            ++counter->taps;
            return true;
        });
        parent.insert(r);
        return r;
    }

    std::vector<std::string> consoleLines;

private:
    std::unique_ptr<eng::Engine> engine_;
    eng::GroupRef scene_;
    std::string tempDir_;
    std::map<int, eng::Vec2> starts_;
};

} // namespace widgets_test
