#pragma once
#include "app/estate_record.h"
#include "app/estate_request.h"
#include "engine/net/http_client.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The gallery's photos, fetched large one after another into the temporary folder, afresh on every visit.
namespace app::estate_ui {

// The size the image server is asked for: the canvas width, and that width x 540 / 960.
inline constexpr int galleryPhotoWidth{640};
inline constexpr int galleryPhotoHeight{galleryPhotoWidth * 540 / 960};

struct GalleryPhoto {
    std::string address;  // host + "/cache/640x360/" + image path
    std::string fileName; // "apt_img_big_" + estate id + "-" + n + ".jpg"
};

// One entry per photo, n counted from 1; nullopt when the estate id cannot name files (its console line is
// written).
std::optional<std::vector<GalleryPhoto>> galleryPlan(const std::vector<estate::Photo>& photos,
                                                     std::string_view estateId);

// The walk: "Downloading: " + address, then the download; a failure writes "Network error - download failed"
// and stops it; after the last photo `allArrived` gets the local file names in order. One download at a time,
// each owned by the screen's scope, so the walk ends when the screen is left.
class GalleryDownloads : public std::enable_shared_from_this<GalleryDownloads> {
    struct Passkey {};

public:
    using AllArrived = std::function<void(const std::vector<std::string>& fileNames)>;

    GalleryDownloads(Passkey, std::vector<GalleryPhoto> photos, eng::Scope& scope, AllArrived done);
    static std::shared_ptr<GalleryDownloads> create(std::vector<GalleryPhoto> photos, eng::Scope& scope,
                                                    AllArrived done);
    // A download under way when the screen goes is dropped with it.
    ~GalleryDownloads();
    GalleryDownloads(const GalleryDownloads&) = delete;
    GalleryDownloads& operator=(const GalleryDownloads&) = delete;

    void start();
    // The local file names of the photos that have arrived, in order.
    const std::vector<std::string>& arrived() const { return arrived_; }
    bool stopped() const { return stopped_; }

private:
    void fetch(std::size_t index);
    void ended(std::size_t index, const eng::DownloadResult& result);

    std::vector<GalleryPhoto> photos_;
    eng::Scope& scope_; // the screen's, which outlives this walk
    AllArrived done_;
    std::vector<std::string> arrived_;
    eng::HttpRequestRef download_;
    bool stopped_{false};
};

} // namespace app::estate_ui
