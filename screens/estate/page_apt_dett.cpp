/*
 * Builds the estate detail screen in two stages. create sets up the fixed parts and starts the
 * request; answered lets through only an answer holding an estate record, and drawAnswer keeps its
 * data and draws the rest. The scope-kept DetailScreen connects the stages.
 */
#include "screens/estate/page_apt_dett.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "engine/device/console.h"
#include "screens/estate/apt_dett_arrows.h"
#include "screens/estate/apt_dett_photo_strip.h"
#include "screens/estate/apt_dett_price_box.h"
#include "screens/estate/estate_screen_start.h"

namespace app::page_apt_dett {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_dett";
constexpr float stripTop{aptHeaderBottom + 8};
// Half a thumbnail below the strip's top, which puts the arrows level with the middle of the
// photos.
constexpr float stripCentreY{stripTop + estate::thumbnailHeight / 2.0f};
constexpr float priceBoxTop{stripTop + estate::thumbnailHeight + 7};

// The screen's own state, kept by its scope.
struct DetailScreen : AnswerScreenState {
    std::shared_ptr<PhotoStrip> strip;
};

void drawAnswer(DetailScreen& state, const eng::XmlNode& root) {
    // The screen may be gone when the answer arrives; the return then comes before the keep calls,
    // so the estate kept earlier stays current.
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    // Both keep calls must precede the reads of currentEstate and currEstateGallery below, or the
    // strip would be made from the estate kept before.
    estate::keepEstateRecord(root);
    estate::keepEstateGallery(root);

    getAptHeader(*screen);

    const estate::EstateRecord record = estate::currentEstate();
    state.strip = PhotoStrip::create(*screen, estate::readPhotoList(ctx().clConfig.currEstateGallery),
                                     record.estateId, *state.scope, stripTop);
    // The shared pointer in the state keeps the strip alive after this function returns.
    state.strip->start();

    drawPriceBox(*screen, priceBoxRows(estate::readStayQuote(root.child(estate::stayQuotePosition))),
                 priceBoxTop);
    drawEstateArrows(*screen, stripCentreY);
    getAptFooter(*screen);
}

void answered(DetailScreen& state, const estate::Received& received) {
    // An answer without an estate record (an error page, an unknown id) leaves the estate kept before it.
    if (!received.root || received.root->child(estate::estateRecordPosition).isAbsent()) {
        eng::console("no estate record");
        return;
    }
    drawAnswer(state, *received.root);
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newScreenWithHeader(screenType);
    getBackBtn(*screen, "lista_search", eng::Effect::Flip);
    getAptAddToFav(*screen, AddToFavSize::Small);
    requestEstateAnswer<DetailScreen>(scope, screen, estate::Variant::Plain, answered);
    return screen;
}

} // namespace app::page_apt_dett
