// The first screen's pictures decoded on a worker thread while the window opens (see PicturePrefetch).
#include "engine/render/picture_decode.h"

#include <thread>

namespace eng {

struct PicturePrefetch::Work {
    struct Item {
        std::string path;
        DecodedPicture picture;
        bool taken{false};
    };

    std::vector<Item> items;
    std::thread worker;
};

PicturePrefetch::PicturePrefetch(std::vector<std::string> paths) : work_{std::make_unique<Work>()} {
    for (std::string& path : paths) {
        work_->items.push_back({std::move(path), {}, false});
    }
    if (!work_->items.empty()) {
        // The worker holds the plain address of the Work, which stays put on the heap. The items
        // are all added before the thread starts and are read again only after finish() has joined
        // it, so they need no lock.
        work_->worker = std::thread{[work = work_.get()] {
            for (Work::Item& item : work->items) {
                item.picture.surface = textureLayout(decodePictureFile(item.path, item.picture.refusal));
            }
        }};
    }
}

PicturePrefetch::~PicturePrefetch() {
    // A std::thread destroyed while joinable ends the program, and the worker would still be
    // writing into the Work freed here.
    finish();
}

void PicturePrefetch::finish() {
    if (work_->worker.joinable()) {
        work_->worker.join();
    }
}

bool PicturePrefetch::decoding() const {
    return work_->worker.joinable();
}

std::optional<DecodedPicture> PicturePrefetch::take(const std::string& path) {
    finish();
    for (Work::Item& item : work_->items) {
        // The mark lets a path listed twice give its two pictures in turn, then nothing.
        if (item.path == path && !item.taken) {
            item.taken = true;
            return std::move(item.picture);
        }
    }
    return std::nullopt;
}

} // namespace eng
