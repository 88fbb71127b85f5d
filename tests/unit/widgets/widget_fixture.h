#pragma once
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "tests/support/headless_engine.h"

#include <map>
#include <memory>

namespace widgets_test {

// A headless engine with a fresh temporary folder, an empty scene layer to build on, a recorded console, and
// fingers to touch with. Time only passes when a test lets frames pass.
class WidgetFixture : public test::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        startEngine();
        scene_ = eng::Group::create();
        engine().stage().sceneLayer()->insert(scene_);
    }

    void TearDown() override {
        scene_.reset();
        HeadlessEngineTest::TearDown();
    }

    eng::Stage& stage() { return engine().stage(); }
    eng::Group& scene() { return *scene_; }

    // Multi-touch: each finger (id) remembers where it began.
    void touch(eng::TouchPhase phase, eng::Vec2 pos, int id = 0) {
        eng::TouchEvent e;
        e.phase = phase;
        e.pos = pos;
        if (phase == eng::TouchPhase::Began) {
            starts_[id] = pos;
        }
        e.start = starts_[id];
        e.id = id;
        engine().stage().dispatchTouch(e);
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

private:
    eng::GroupRef scene_;
    std::map<int, eng::Vec2> starts_;
};

} // namespace widgets_test
