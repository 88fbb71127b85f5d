/*
 * Builds the estate detail request for one of three variants, sends it through the shared frame
 * and turns an answer into an XML root. sendEstateRequest takes its fields from requestFields and
 * hands the answer to the caller's completion; receiveEstateAnswer is the step that checks and
 * parses such an answer. The keep functions store parts of a parsed root in the shared clConfig,
 * from which currentEstate reads the record back.
 */
#include "app/estate_request.h"

#include "app/dates/date_text.h"
#include "app/loading.h"
#include "engine/device/console.h"
#include "engine/engine.h"

namespace app::estate {
namespace {

const char* actionOf(Variant variant) {
    switch (variant) {
    case Variant::Price:
        return "price";
    case Variant::Guestbook:
        return "guestbook";
    case Variant::Plain:
        break;
    }
    return nullptr;
}

} // namespace

std::vector<FormField> requestFields(Variant variant, const ClConfig& config) {
    std::vector<FormField> fields;
    // A null action leaves the field out altogether instead of sending it empty, so a Plain form
    // starts with lang.
    if (const char* action = actionOf(variant)) {
        fields.push_back({"action", action});
    }
    fields.push_back({"lang", std::to_string(config.langId)});
    fields.push_back({"id", config.currEstateID});
    // Guestbook therefore sends three fields, Plain seven and Price eight.
    if (variant == Variant::Guestbook) {
        return fields;
    }
    fields.push_back({"dtS", dateText::dateToString(config.dataCheckin)});
    fields.push_back({"dtE", dateText::dateToString(config.dataCheckout)});
    // The whole guest count goes out as adults; both child fields are fixed at zero.
    fields.push_back({"numPers_adult", std::to_string(config.guestsNum)});
    fields.push_back({"numPers_childOver", "0"});
    fields.push_back({"numPers_childMin", "0"});
    return fields;
}

eng::HttpRequestRef sendEstateRequest(Variant variant, eng::Group& screen, eng::HttpCompletion done,
                                      eng::Scope& owner) {
    std::vector<FormField> fields = requestFields(variant, ctx().clConfig);
    showLoading(screen);
    // Not cut off when the screen is left: a transport failure still gets its console line then. The answer
    // itself reaches the screen only while its scope lasts.
    return sendFrameRequest(
        eng::Engine::current().http(), ctx().requestHost, detailPage, "POST", PageEffect::Reads, fields,
        [alive = owner.token(), done = std::move(done)](const eng::HttpResponse& response) {
            if (!alive.expired()) {
                done(response);
                return;
            }
            // The result is ignored here, as the call is made just for the console line.
            frameAnswerOk(response, [](const std::string& line) { eng::console(line); });
        });
}

Received receiveEstateAnswer(const eng::HttpResponse& response) {
    if (!frameAnswerOk(response, [](const std::string& line) { eng::console(line); })) {
        return {};
    }
    hideLoading();
    // forScreen is true even when no root was found, so a caller must test root as well.
    return {true, eng::readXml(response.text, eng::charsetForLang(ctx().clConfig.langId))};
}

void keepEstateRecord(const eng::XmlNode& plainRoot) {
    ctx().clConfig.currEstateTB = plainRoot.child(estateRecordPosition);
}

void keepEstateGallery(const eng::XmlNode& plainRoot) {
    ctx().clConfig.currEstateGallery = takeGalleryNode(plainRoot);
}

EstateRecord currentEstate() {
    return readEstateRecord(ctx().clConfig.currEstateTB);
}

} // namespace app::estate
