#pragma once
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/time/tween.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::lists {

// Triggers lie this far below the top of the visible part of the list.
inline constexpr float thumbnailLookAhead = 650;

// One row's thumbnail state. The row objects are weak: a record outlives its row once the rows are replaced.
struct ImageRecord {
    std::weak_ptr<eng::Group> listItem; // the row that receives the thumbnail
    std::weak_ptr<eng::Image> img;      // the turning placeholder
    std::string apt_id;
    std::string apt_img;
    std::weak_ptr<eng::Tween> spinner;
    float showOn{0};         // thumbnailLookAhead minus the row's offset in the list
    bool isLoaded{false};    // found in the cache, or its download was started
    eng::Rect thumbnailArea; // in the row's units
};

// The lazy loader's records and its walk, apart from drawing and the network so the rules can be followed on
// their own. Records are numbered from 1, like the rows.
class ThumbnailWalk {
public:
    struct Actions {
        // Shows the cached file when there is one.
        std::function<bool(ImageRecord&)> loadImgIfExists;
        // Starts fetching record i; true when the walk now waits for it (imgLoaded resumes it), false when no
        // download could be started and the walk goes on.
        std::function<bool(std::size_t i, float offset)> download;
    };

    // Records afresh; the resume marker back to 1.
    void reset();
    void add(ImageRecord record);
    std::size_t size() const { return records_.size(); }
    // Record i (from 1); nullptr when there is none.
    ImageRecord* record(std::size_t i);
    std::size_t lastLoadedImg() const { return lastLoadedImg_; }

    // loadListImgs: from record i on, in row order, each row not yet marked whose trigger the offset (the
    // list's content position, 0 at the top, negative further down) has reached is marked and shown from the
    // cache or fetched; the walk stops at the first row out of reach and pauses at each download.
    void walk(std::size_t i, float offset, const Actions& actions);

private:
    std::vector<ImageRecord> records_;
    std::size_t lastLoadedImg_{1};
};

} // namespace app::lists
