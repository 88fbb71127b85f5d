#pragma once
#include "engine/display/group.h"

#include <memory>
#include <string>

// What the gallery shows in its photo area before the swipe view opens: its own turning loading indicator,
// or, when there is nothing to fetch, a note in the photo area.
namespace app::estate_ui {

// The photo area: from under the estate header to the bottom of the canvas.
inline constexpr float galleryAreaTop{346};

struct GalleryLoading {
    std::weak_ptr<eng::DisplayObject> image;
    std::weak_ptr<eng::DisplayObject> text;
};

// "loading.png" (200 x 200) in the middle of the canvas, one turn every 0.5 s (kept in gtStash), with
// "loading..." over it.
GalleryLoading showGalleryLoading(eng::Group& screen);
// Removes the image and its text and stops the turn.
void hideGalleryLoading(const GalleryLoading& loading);

// The photo area's black background with a picture frame and the message centred on it.
void showGalleryNote(eng::Group& screen, const std::string& message);

inline constexpr const char* noPhotosNote = "No photos of this apartment yet";
inline constexpr const char* photosUnavailableNote = "Photos not available";

} // namespace app::estate_ui
