/*
 * Plans an address and a local file name for each photo, then downloads them strictly in sequence.
 * Each download's end handler starts the next one, so the index passed along is the walk's only
 * position. The list of arrived names grows in photo order.
 */
#include "screens/estate/gallery_downloads.h"

#include "app/picture_download.h"
#include "engine/device/console.h"
#include "engine/engine.h"

namespace app::estate_ui {

std::optional<std::vector<GalleryPhoto>> galleryPlan(const std::vector<estate::Photo>& photos,
                                                     std::string_view estateId) {
    std::vector<GalleryPhoto> plan;
    plan.reserve(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        std::optional<std::string> fileName = estate::galleryFileName(estateId, static_cast<int>(i) + 1);
        if (!fileName) {
            // One unusable name drops the whole plan. An empty photo list gives an empty plan
            // instead, because no name is asked for.
            return std::nullopt;
        }
        plan.push_back({estate::galleryImageAddress(photos[i], galleryPhotoWidth, galleryPhotoHeight),
                        std::move(*fileName)});
    }
    return plan;
}

GalleryDownloads::GalleryDownloads(Passkey, std::vector<GalleryPhoto> photos, eng::Scope& scope,
                                   AllArrived done)
    : photos_{std::move(photos)}, scope_{scope}, done_{std::move(done)} {}

std::shared_ptr<GalleryDownloads> GalleryDownloads::create(std::vector<GalleryPhoto> photos,
                                                           eng::Scope& scope, AllArrived done) {
    // The private Passkey leaves this as the way in, so the object is owned by a shared_ptr, which
    // weak_from_this in fetch depends on.
    return std::make_shared<GalleryDownloads>(Passkey{}, std::move(photos), scope, std::move(done));
}

GalleryDownloads::~GalleryDownloads() {
    if (download_) {
        download_->cancel();
    }
}

void GalleryDownloads::start() {
    arrived_.clear();
    stopped_ = false;
    fetch(0);
}

void GalleryDownloads::fetch(std::size_t index) {
    if (index >= photos_.size()) {
        // With no photos, start ends here: no request is made and done_ is not called.
        return;
    }
    const GalleryPhoto& photo = photos_[index];
    eng::console("Downloading: " + photo.address);
    std::weak_ptr<GalleryDownloads> weak = weak_from_this();
    download_ = eng::Engine::current().http().download(
        photo.address, photo.fileName,
        [weak, index](const eng::DownloadResult& result) {
            // The callback holds only a weak pointer, so it does not prolong the walk; the lock
            // keeps the object alive until ended returns, even if done_ releases the last other
            // owner.
            if (const auto self = weak.lock()) {
                self->ended(index, result);
            }
        },
        scope_);
}

void GalleryDownloads::ended(std::size_t index, const eng::DownloadResult& result) {
    // Cleared first, because fetch below stores the next request in the same member.
    download_.reset();
    if (!pictureArrived(result)) {
        // Names already gathered stay in arrived_ and done_ is not called: if the second of three
        // photos fails, one name remains.
        stopped_ = true;
        return;
    }
    if (index >= photos_.size()) {
        stopped_ = true;
        return;
    }
    arrived_.push_back(photos_[index].fileName);
    if (index + 1 < photos_.size()) {
        fetch(index + 1);
    } else if (done_) {
        done_(arrived_);
    }
}

} // namespace app::estate_ui
