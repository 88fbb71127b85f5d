/*
 * Keeps the thumbnail records in row order and, as the list scrolls, takes each one reached first
 * to the cache and then to a download.
 */
#include "screens/lists/thumbnail_walk.h"

namespace app::lists {

void ThumbnailWalk::reset() {
    records_.clear();
    lastLoadedImg_ = 1;
}

void ThumbnailWalk::add(ImageRecord record) {
    records_.push_back(std::move(record));
}

// The pointer leads into the vector, so a later add or reset can leave it dangling.
ImageRecord* ThumbnailWalk::record(std::size_t i) {
    if (i < 1 || i > records_.size()) {
        return nullptr;
    }
    return &records_[i - 1];
}

void ThumbnailWalk::walk(std::size_t i, float offset, const Actions& actions) {
    for (; i >= 1 && i <= records_.size(); ++i) {
        ImageRecord& current = records_[i - 1];
        if (current.isLoaded) {
            continue;
        }
        // A row 1000 units down has showOn 650 - 1000 = -350: at offset 0 the walk stops here, at
        // -350 it goes on. Stopping is right only while records are added from the top row down.
        if (current.showOn < offset) {
            return;
        }
        // Marked before anything else, so a second walk started meanwhile never fetches this row again.
        current.isLoaded = true;
        lastLoadedImg_ = i;
        if (actions.loadImgIfExists && actions.loadImgIfExists(current)) {
            continue;
        }
        if (actions.download && actions.download(i, offset)) {
            return;
        }
    }
}

} // namespace app::lists
