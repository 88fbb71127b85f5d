/*
 * Works out which neighbours the shown estate has in the last result list and draws an arrow for
 * each. A touch slides the arrow fully into the canvas; the release slides it back and asks for a
 * delayed change to the reloader, with a step that writes the new index and id into clConfig. What
 * differs between left and right lies in two ArrowSide constants, so the same functions serve
 * both. Positions count from 1, the id vector from 0.
 */
#include "screens/estate/apt_dett_arrows.h"

#include "app/app_context.h"
#include "app/navigation.h"
#include "engine/display/image.h"

#include <algorithm>

namespace app::estate_ui {
namespace {

constexpr double slideMs{200};
constexpr double stepDelayMs{200};

struct ArrowSide {
    const char* image;
    float anchorX;
    float restX; // the anchor's x at rest, partly outside the canvas
    float shownX;
    eng::Effect effect;
    // Each side has its own name, so the slides of the two arrows are stashed apart.
    const char* slideName;
};

// Anchor 0 makes x the picture's left edge: at -28 it shows 44 of its 72 units, at 0 all of them.
constexpr ArrowSide previousSide{"img_slide_apt_sx.png", 0, -arrowHiddenPart, 0, eng::Effect::SlideFromLeft,
                                 "aptDettArrowPrevious"};
// Anchor 1 makes x the right edge, so resting at canvasWidth + 28 hides the same 28 units on the
// other side.
constexpr ArrowSide nextSide{"img_slide_apt_dx.png",
                             1,
                             eng::canvasWidth + arrowHiddenPart,
                             eng::canvasWidth,
                             eng::Effect::SlideFromRight,
                             "aptDettArrowNext"};

void slide(const eng::DisplayObjectRef& arrow, const ArrowSide& side, float toX) {
    eng::TweenSpec spec;
    spec.to = {{eng::Prop::X, toX}};
    spec.durationMs = slideMs;
    spec.easing = eng::Easing::OutCubic;
    stashTransition(side.slideName, arrow, std::move(spec));
}

// The reloader shows the detail screen again (currPageType stays "apt_dett") for the estate at `target`.
void stepTo(int target, eng::Effect effect) {
    standardScreenChange(
        "reloader", effect,
        [target] {
            ClConfig& config = ctx().clConfig;
            // The target was drawn from these ids; should they have changed meanwhile, the reloader shows the
            // current estate again rather than one that is no longer in the list.
            if (target >= 1 && static_cast<std::size_t>(target) <= config.lastEstateListIds.size()) {
                // Index and id are written together so that they keep naming the same estate:
                // target 3 takes element 2 of the vector.
                config.currEstateIndex = target;
                config.currEstateID = config.lastEstateListIds[static_cast<std::size_t>(target) - 1];
            }
        },
        stepDelayMs);
}

void drawArrow(eng::Group& screen, const ArrowSide& side, int target, float centreY) {
    auto arrow = eng::Image::create(side.image, arrowWidth, arrowHeight);
    arrow->setAnchor(side.anchorX, 0.5f);
    arrow->setPosition(side.restX, centreY);
    std::weak_ptr<eng::Image> weak = arrow;
    // The pointer outlives this call because both sides passed in are namespace constants. A local
    // ArrowSide would leave the touch handler with a dangling pointer.
    const ArrowSide* sideRef = &side;
    arrow->setTouchHandler([weak, sideRef, target](const eng::TouchEvent& event) {
        const auto self = weak.lock();
        if (!self) {
            return false;
        }
        switch (event.phase) {
        case eng::TouchPhase::Began:
            slide(self, *sideRef, sideRef->shownX);
            break;
        case eng::TouchPhase::Ended:
            slide(self, *sideRef, sideRef->restX);
            stepTo(target, sideRef->effect);
            break;
        // A cancelled touch brings the arrow back to rest without stepping to another estate.
        case eng::TouchPhase::Cancelled:
            slide(self, *sideRef, sideRef->restX);
            break;
        case eng::TouchPhase::Moved:
            break;
        }
        return true;
    });
    screen.insert(arrow);
}

} // namespace

ArrowTargets arrowTargets(int currEstateIndex, std::size_t idCount) {
    const auto holdsId = [idCount](int position) {
        return position >= 1 && static_cast<std::size_t>(position) <= idCount;
    };
    ArrowTargets targets;
    // With 3 ids, index 4 still gives previous = 3, but index 7 gives nothing, since position 6
    // holds no id.
    if (currEstateIndex > 1 && holdsId(currEstateIndex - 1)) {
        targets.previous = currEstateIndex - 1;
    }
    // The max keeps a negative index from becoming a huge unsigned number in the comparison. Index
    // 0 with a filled list leads to position 1; index -1 is turned down by holdsId, as position 0
    // holds no id.
    if (static_cast<std::size_t>(std::max(currEstateIndex, 0)) < idCount && holdsId(currEstateIndex + 1)) {
        targets.next = currEstateIndex + 1;
    }
    return targets;
}

void drawEstateArrows(eng::Group& screen, float centreY) {
    const ArrowTargets targets =
        arrowTargets(ctx().clConfig.currEstateIndex, ctx().clConfig.lastEstateListIds.size());
    if (targets.previous) {
        drawArrow(screen, previousSide, *targets.previous, centreY);
    }
    if (targets.next) {
        drawArrow(screen, nextSide, *targets.next, centreY);
    }
}

} // namespace app::estate_ui
