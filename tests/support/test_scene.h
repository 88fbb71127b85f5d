#pragma once
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "tests/support/temp_folder.h"

#include <string>

namespace test {

// Writes the test scene's images into dir/images: "tile.png" (40 x 40, red with a white centre),
// "tile@2.png" (80 x 80, blue with a white centre), "badge.png" (30 x 30, green, no "@2" variant).
void writeTestImages(const std::string& dir);

// A headless engine over a resource folder holding the test images and a temporary folder, both in `dir`.
eng::EngineConfig headlessConfig(const std::string& dir, float scale = 1);

// The colours of the test images.
inline constexpr eng::Color tileColour{220, 30, 30, 255};
inline constexpr eng::Color tileHiResColour{30, 60, 220, 255};
inline constexpr eng::Color badgeColour{30, 170, 60, 255};

// A small two-screen app for engine and automation tests.
// "page_test_home": texts in Italian (accents), Russian and Japanese; a "Tap me" button counting its taps
// into "Taps: N"; a draggable handle reporting "Handle at X"; a list of ten rows of which only the first
// three show through its mask; a secure-looking field; and the image "tile.png" that leads (slide from the
// right) to "page_test_next", which shows "Second screen", the image "badge.png" and a "Back" button (slide
// from the left).
class TestScene {
public:
    void registerWith(eng::SceneManager& scenes);
    int taps() const { return taps_; }
    int homeBuilds() const { return homeBuilds_; }
    eng::Vec2 handlePos() const;

    static constexpr const char* home = "page_test_home";
    static constexpr const char* next = "page_test_next";

private:
    int taps_{0};
    int homeBuilds_{0};
    std::weak_ptr<eng::DisplayObject> handle_;
    eng::GroupRef buildHome();
    eng::GroupRef buildNext();
};

} // namespace test
