/*
 * Draws a centred row of thumbnail slots and fills them from left to right through a chain of
 * downloads. create draws the frames and spinners, and start must follow to begin fetching. Each
 * picture that arrives is shown in its slot and sets off the next download, so a failed one ends
 * the chain. The callbacks hold the strip weakly, so the caller has to keep the returned pointer
 * for arrivals to have any effect.
 */
#include "screens/estate/apt_dett_photo_strip.h"

#include "app/app_context.h"
#include "app/loading.h"
#include "app/navigation.h"
#include "app/picture_download.h"
#include "engine/device/console.h"
#include "engine/engine.h"

#include <algorithm>

namespace app::estate_ui {
namespace {

constexpr float slotWidth{static_cast<float>(estate::thumbnailWidth)};
constexpr float slotHeight{static_cast<float>(estate::thumbnailHeight)};
// The spinner keeps its round shape: drawn at its own size in the middle of the slot.
constexpr float spinnerSize{64};
constexpr double spinnerTurnMs{700};

// drawSlot stashes the turn under this name and show looks it up again, so both must build it from
// the same slot number.
std::string spinnerTweenName(int slotNumber) {
    return "aptDettThumbSpin" + std::to_string(slotNumber);
}

void openGalleryOnRelease(const eng::ImageRef& image) {
    std::weak_ptr<eng::Image> weak = image;
    image->setTouchHandler([weak](const eng::TouchEvent& event) {
        const auto self = weak.lock();
        // The finger must still be over the picture when it lifts; sliding off before the release
        // opens nothing.
        if (self && event.phase == eng::TouchPhase::Ended && self->hitTest(event.pos)) {
            standardScreenChange("apt_gallery", eng::Effect::SlideFromRight);
        }
        return true;
    });
}

} // namespace

float stripSlotLeft(std::size_t index, std::size_t count) {
    // Without this, count - 1 would wrap round to a huge unsigned number for an empty row.
    if (count == 0) {
        return eng::canvasWidth / 2;
    }
    // There is one gap fewer than there are slots: three slots take three widths plus 2 * 6 = 12
    // units.
    const float rowWidth =
        static_cast<float>(count) * slotWidth + static_cast<float>(count - 1) * stripSlotGap;
    return (eng::canvasWidth - rowWidth) / 2 + static_cast<float>(index) * (slotWidth + stripSlotGap);
}

// The constructor is public for make_shared, but Passkey is private, so code outside the class has
// to go through create.
PhotoStrip::PhotoStrip(Passkey, eng::Group& screen, std::string estateId, eng::Scope& scope, float top)
    : estateId_{std::move(estateId)}, scope_{scope}, top_{top} {
    // shared_from_this needs the screen to be owned by a shared_ptr already. The strip keeps only
    // a weak reference, so it does not hold the screen in memory.
    screen_ = std::static_pointer_cast<eng::Group>(screen.shared_from_this());
}

std::shared_ptr<PhotoStrip> PhotoStrip::create(eng::Group& screen, const std::vector<estate::Photo>& photos,
                                               std::string estateId, eng::Scope& scope, float top) {
    auto strip = std::make_shared<PhotoStrip>(Passkey{}, screen, std::move(estateId), scope, top);
    const std::size_t count = std::min(photos.size(), stripSlots);
    for (std::size_t i = 0; i < count; ++i) {
        Slot slot;
        slot.number = static_cast<int>(i) + 1;
        slot.address = estate::thumbnailAddress(photos[i]);
        slot.left = stripSlotLeft(i, count);
        // Drawing comes before the move into slots_, because drawSlot records the spinner in the
        // slot and show needs it there later.
        strip->drawSlot(slot);
        strip->slots_.push_back(std::move(slot));
    }
    return strip;
}

void PhotoStrip::drawSlot(Slot& slot) {
    const auto screen = screen_.lock();
    if (!screen) {
        return;
    }
    auto frame = eng::Image::create("img_bg_thumb.png", slotWidth, slotHeight);
    frame->setPosition(slot.left, top_);
    screen->insert(frame);

    auto spinner = eng::Image::create("img_loading_imglista.png", spinnerSize, spinnerSize);
    spinner->setAnchor(0.5f, 0.5f);
    spinner->setPosition(slot.left + slotWidth / 2, top_ + slotHeight / 2);
    screen->insert(spinner);
    stashSpin(spinnerTweenName(slot.number), spinner, spinnerTurnMs);
    slot.loadingImage = spinner;
}

std::size_t PhotoStrip::shownCount() const {
    std::size_t shown{0};
    for (const Slot& slot : slots_) {
        shown += slot.shown ? 1 : 0;
    }
    return shown;
}

void PhotoStrip::start() {
    fetchFrom(0);
}

void PhotoStrip::fetchFrom(std::size_t index) {
    // loaded is set when a download starts, not when it ends, so a slot that was already tried is
    // passed over, even if its picture never came.
    while (index < slots_.size() && slots_[index].loaded) {
        ++index;
    }
    if (index >= slots_.size()) {
        return;
    }
    Slot& slot = slots_[index];
    slot.loaded = true;
    const std::optional<std::string> fileName = estate::detailThumbnailFileName(estateId_, slot.number);
    if (!fileName) {
        return; // no safe file to write: the slots keep turning
    }
    // The callback carries the slot's index rather than a reference to it, and does nothing once
    // the strip is gone.
    std::weak_ptr<PhotoStrip> weak = weak_from_this();
    download_ = eng::Engine::current().http().download(
        slot.address, *fileName,
        [weak, index](const eng::DownloadResult& result) {
            if (const auto self = weak.lock()) {
                self->arrived(index, result);
            }
        },
        scope_);
}

void PhotoStrip::arrived(std::size_t index, const eng::DownloadResult& result) {
    // The finished request is let go first, since fetchFrom below stores the next one in the same
    // member.
    download_.reset();
    if (!pictureArrived(result)) {
        return; // the slot keeps turning
    }
    if (index >= slots_.size()) {
        return;
    }
    show(slots_[index], result.fileName);
    fetchFrom(index + 1);
}

void PhotoStrip::show(Slot& slot, const std::string& fileName) {
    const auto screen = screen_.lock();
    if (!screen) {
        return;
    }
    auto image = eng::Image::create(fileName, slotWidth, slotHeight, eng::ImageSource::Temp);
    image->setPosition(slot.left, top_);
    openGalleryOnRelease(image);
    // The picture goes over the frame, which stays in the screen; only the spinner is removed.
    screen->insert(image);
    if (const auto spinner = slot.loadingImage.lock()) {
        spinner->removeSelf();
    }
    // Removing the spinner leaves its turn in the stash, so the turn is cancelled and its entry
    // erased here. An entry may hold no transition, hence the inner test.
    if (const auto turn = ctx().gtStash.find(spinnerTweenName(slot.number)); turn != ctx().gtStash.end()) {
        if (turn->second) {
            turn->second->cancel();
        }
        ctx().gtStash.erase(turn);
    }
    slot.shown = true;
}

} // namespace app::estate_ui
