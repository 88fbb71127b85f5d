/*
 * Draws the turning loading indicator and keeps track of the one on show through ctx().loading,
 * whose references do not own the objects. Showing one first hides the last, then stores the new
 * references for hideLoading and loadingShown.
 */
#include "app/loading.h"

#include "app/app_context.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/engine.h"

namespace app {
namespace {

constexpr const char* loadingImage = "loading.png";
constexpr const char* loadingTween = "loading";
constexpr double turnMs = 500;

void showIndicator(eng::Group& group, eng::Vec2 centre, float imageSize) {
    hideLoading();
    ctx().loading = drawLoadingIndicator(group, centre, imageSize, loadingTween);
}

} // namespace

void showLoading(eng::Group& screen) {
    showIndicator(screen, {320, 480}, 200);
}

void showLoadingForm(eng::Group& form) {
    showIndicator(form, formSubmitButtonCentre, 120);
}

// ctx().loading is not touched here, so hideLoading does not reach an indicator drawn directly;
// its caller removes it with the returned references.
LoadingRefs drawLoadingIndicator(eng::Group& group, eng::Vec2 centre, float imageSize,
                                 const std::string& tweenName) {
    auto image = eng::Image::create(loadingImage, imageSize, imageSize);
    image->setAnchor(0.5f, 0.5f);
    image->setPosition(centre.x, centre.y);
    group.insert(image);

    auto text = eng::Text::create("loading...", boldStyle("defaultFontSize23", labelColour));
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(centre.x, centre.y);
    group.insert(text);

    return {image, text, stashSpin(tweenName, image, turnMs)};
}

eng::TweenRef stashSpin(const std::string& name, const eng::DisplayObjectRef& image, double turnMs) {
    eng::TweenSpec turn;
    // A full turn ends where it began, so the endless repeat shows no jump.
    turn.to = {{eng::Prop::Rotation, 360}};
    turn.durationMs = turnMs;
    turn.easing = eng::Easing::Linear;
    turn.repeat = -1;
    return stashTween(name, image, std::move(turn));
}

void hideLoading() {
    LoadingRefs refs;
    // Emptied before anything is removed, so a second call finds nothing to do.
    std::swap(refs, ctx().loading);
    if (auto image = refs.image.lock()) {
        image->removeSelf();
    }
    if (auto text = refs.text.lock()) {
        text->removeSelf();
    }
    // gtStash holds the tween too, so removing the image alone would not drop it.
    if (auto turn = refs.turn.lock()) {
        turn->cancel();
    }
}

bool loadingShown() {
    const auto image = ctx().loading.image.lock();
    return image && !image->removed();
}

} // namespace app
