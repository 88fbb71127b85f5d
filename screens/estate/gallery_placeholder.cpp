#include "screens/estate/gallery_placeholder.h"

#include "app/app_context.h"
#include "app/loading.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"

#include <array>

namespace app::estate_ui {
namespace {

// Showing and hiding must use the same key, as it is how the running turn is found again.
constexpr const char* turnTween = "galleryLoading";
constexpr float loadingSize{200};
constexpr eng::Vec2 canvasMiddle{eng::canvasWidth / 2, eng::canvasHeight / 2};

// The note's picture frame: a landscape frame with a sun and a hill line, in soft greys on the black area.
constexpr eng::Color frameColour{120, 120, 128, 255};
constexpr eng::Color noteColour{205, 205, 210, 255};
constexpr float frameWidth{150};
constexpr float frameHeight{104};
constexpr float sunSize{26};

void drawPictureFrame(eng::Group& screen, eng::Vec2 centre) {
    auto frame = eng::RectShape::create(frameWidth, frameHeight, 14);
    // With no fill, the black area behind shows through the frame.
    frame->fill.reset();
    frame->stroke = frameColour;
    frame->strokeWidth = 5;
    frame->setAnchor(0.5f, 0.5f);
    frame->setPosition(centre.x, centre.y);
    screen.insert(frame);

    // A corner radius of half the side turns the 26-unit square into a disc.
    auto sun = eng::RectShape::create(sunSize, sunSize, sunSize / 2);
    sun->fill = frameColour;
    sun->setAnchor(0.5f, 0.5f);
    sun->setPosition(centre.x + frameWidth * 0.24f, centre.y - frameHeight * 0.22f);
    screen.insert(sun);

    // Two hills as one line across the frame's lower half.
    constexpr std::array<eng::Vec2, 5> ridge{
        {{-0.38f, 0.30f}, {-0.12f, -0.06f}, {0.06f, 0.16f}, {0.18f, 0.04f}, {0.38f, 0.30f}}};
    for (std::size_t i = 0; i + 1 < ridge.size(); ++i) {
        const eng::Vec2 from{centre.x + ridge[i].x * frameWidth, centre.y + ridge[i].y * frameHeight};
        const eng::Vec2 to{centre.x + ridge[i + 1].x * frameWidth, centre.y + ridge[i + 1].y * frameHeight};
        // A line takes its end relative to its own position, hence the differences. Five points
        // make four segments.
        auto segment = eng::Line::create(to.x - from.x, to.y - from.y, frameColour, 5);
        segment->setPosition(from.x, from.y);
        screen.insert(segment);
    }
}

} // namespace

GalleryLoading showGalleryLoading(eng::Group& screen) {
    const LoadingRefs drawn = drawLoadingIndicator(screen, canvasMiddle, loadingSize, turnTween);
    return {drawn.image, drawn.text};
}

void hideGalleryLoading(const GalleryLoading& loading) {
    if (const auto turn = ctx().gtStash.find(turnTween); turn != ctx().gtStash.end()) {
        // The entry may hold an empty reference, so it is tested before the cancel and erased in
        // either case.
        if (turn->second) {
            turn->second->cancel();
        }
        ctx().gtStash.erase(turn);
    }
    for (const auto& weak : {loading.image, loading.text}) {
        // An object that is already gone locks to null and is skipped, so hiding twice does
        // nothing more.
        if (const auto object = weak.lock()) {
            object->removeSelf();
        }
    }
}

void showGalleryNote(eng::Group& screen, const std::string& message) {
    const float areaHeight = eng::canvasHeight - galleryAreaTop;
    auto area = eng::RectShape::create(eng::canvasWidth, areaHeight);
    area->fill = eng::Color{0, 0, 0, 255};
    area->setPosition(0, galleryAreaTop);
    screen.insert(area);

    // The frame sits 40 units above the area's middle to make room for the message below it.
    const eng::Vec2 centre{eng::canvasWidth / 2, galleryAreaTop + areaHeight / 2 - 40};
    drawPictureFrame(screen, centre);

    eng::TextStyle style = boldStyle("defaultFontSize30", noteColour);
    style.align = eng::TextAlign::Center;
    style.wrapWidth = eng::canvasWidth - 80;
    auto text = eng::Text::create(message, style);
    // Anchored at its top centre, the message grows downwards when it wraps and stays 30 units
    // clear of the frame.
    text->setAnchor(0.5f, 0);
    text->setPosition(eng::canvasWidth / 2, centre.y + frameHeight / 2 + 30);
    screen.insert(text);
}

} // namespace app::estate_ui
