/*
 * Shows the kept photo list in a swipe view once its files have been downloaded. create fills the
 * scope-kept GalleryScreen, and startDownloads either ends with a note or shows the loading
 * display and starts GalleryDownloads. The callback then leads to openSwipeView, which removes the
 * loading display and inserts the view.
 */
#include "screens/estate/page_apt_gallery.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "engine/widgets/swipe_view.h"
#include "screens/estate/gallery_downloads.h"
#include "screens/estate/gallery_placeholder.h"

namespace app::page_apt_gallery {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_gallery";

// The screen's own state, kept by its scope.
struct GalleryScreen {
    // Weak, so the state held by the scope does not keep the screen alive.
    std::weak_ptr<eng::Group> screen;
    eng::XmlNode currGallery;
    GalleryLoading loading;
    std::shared_ptr<GalleryDownloads> downloads;
};

void openSwipeView(GalleryScreen& state, const std::vector<std::string>& fileNames) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    hideGalleryLoading(state.loading);
    eng::SwipeView::Options options;
    options.area = {0, galleryAreaTop, eng::canvasWidth, eng::canvasHeight - galleryAreaTop};
    options.files = fileNames;
    screen->insert(eng::SwipeView::create(std::move(options)));
}

void startDownloads(eng::Scope& scope, const std::shared_ptr<GalleryScreen>& state, eng::Group& screen,
                    const std::string& estateId) {
    const std::vector<estate::Photo> photos = estate::readPhotoList(state->currGallery);
    // An empty list and a list without a usable plan get different notes; both return before the
    // loading display appears, so nothing has to be hidden again.
    if (photos.empty()) {
        showGalleryNote(screen, noPhotosNote);
        return;
    }
    std::optional<std::vector<GalleryPhoto>> plan = galleryPlan(photos, estateId);
    if (!plan) {
        showGalleryNote(screen, photosUnavailableNote);
        return;
    }
    state->loading = showGalleryLoading(screen);
    // The state owns the downloads that receive this callback, so capturing the shared pointer
    // could form a cycle that keeps both alive.
    std::weak_ptr<GalleryScreen> weak = state;
    state->downloads =
        GalleryDownloads::create(std::move(*plan), scope, [weak](const std::vector<std::string>& fileNames) {
            if (const auto self = weak.lock()) {
                openSwipeView(*self, fileNames);
            }
        });
    // Started only after loading and downloads are stored, because openSwipeView takes the loading
    // display from the state.
    state->downloads->start();
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newScreenWithHeader(screenType);
    getBackBtn(*screen);
    getAptHeader(*screen);

    auto state = scope.keep(std::make_shared<GalleryScreen>());
    state->screen = screen;
    state->currGallery = ctx().clConfig.currEstateGallery;
    startDownloads(scope, state, *screen, estate::currentEstate().estateId);
    return screen;
}

} // namespace app::page_apt_gallery
