#pragma once
#include "app/estate_record.h"
#include "app/estate_request.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/net/http_client.h"

#include <memory>
#include <string>
#include <vector>

// The detail screen's strip of up to three photo thumbnails, fetched one after another into the temporary
// folder afresh on every visit. Each slot turns its loading image until its thumbnail arrives; a thumbnail
// opens the gallery.
namespace app::estate_ui {

inline constexpr std::size_t stripSlots = 3;
inline constexpr float stripSlotGap{6};

// The left edge of slot i (from 0) of n, the row centred on the canvas.
float stripSlotLeft(std::size_t index, std::size_t count);

class PhotoStrip : public std::enable_shared_from_this<PhotoStrip> {
    struct Passkey {};

public:
    PhotoStrip(Passkey, eng::Group& screen, std::string estateId, eng::Scope& scope, float top);
    // Draws the slots (the first three photos, no more) with their turning loading images into the screen.
    static std::shared_ptr<PhotoStrip> create(eng::Group& screen, const std::vector<estate::Photo>& photos,
                                              std::string estateId, eng::Scope& scope, float top);

    // Starts the walk at slot 1: one download at a time; a failure stops it; so does leaving the screen (the
    // downloads are the screen scope's).
    void start();

    std::size_t slotCount() const { return slots_.size(); }
    // How many thumbnails are shown in their slots.
    std::size_t shownCount() const;

private:
    struct Slot {
        int number{0}; // 1 to 3: the photo's number in the file name
        std::string address;
        float left{0};
        std::weak_ptr<eng::Image> loadingImage;
        bool loaded{false}; // its download was started
        bool shown{false};
    };

    void drawSlot(Slot& slot);
    void fetchFrom(std::size_t index);
    void arrived(std::size_t index, const eng::DownloadResult& result);
    void show(Slot& slot, const std::string& fileName);

    std::weak_ptr<eng::Group> screen_;
    std::string estateId_;
    eng::Scope& scope_; // the screen's, which owns the downloads and outlives the strip
    float top_{0};
    std::vector<Slot> slots_;
    eng::HttpRequestRef download_;
};

} // namespace app::estate_ui
