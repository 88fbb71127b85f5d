/*
 * Answers the estate detail request in one of three forms. answerDetail checks the fields and the
 * estate's existence once for all three, then hands over by the action: prices and guestbook have
 * functions of their own, and a request without an action gets the full record. That answer reads
 * the store, computes a quote for the stay and lets the write helpers append sibling elements
 * under one root.
 */
#include "service/form_fields.h"
#include "service/money.h"
#include "service/pages/answers.h"
#include "service/pages/estate_answers.h"
#include "service/pages/media_paths.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <charconv>

namespace svc::pages {
namespace {

// Fixed notation with six decimals, so 41.9 becomes "41.900000". std::to_chars ignores the locale,
// so the separator is a point everywhere. A long coordinate such as "-179.123456" takes 11 of the
// 32 bytes.
std::string degrees(double value) {
    char buffer[32]{};
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string{buffer, result.ptr};
}

void writeRecord(XmlBuilder& document, const PageContext& context, const EstateRecord& estate) {
    document.open("estate");
    document.leaf("id", std::to_string(estate.id));
    document.leaf("name", estate.name);
    document.leaf("rating", std::to_string(estate.rating));
    document.leaf("address", estate.address);
    document.leaf("maxGuests", std::to_string(estate.maxGuests));
    document.leaf("zone", estate.zoneName);
    document.leaf("description", estate.description);
    document.leaf("map", "", {{"lat", degrees(estate.lat)}, {"lng", degrees(estate.lng)}});
    // An estate without a video still gets the element, but empty; publicUrl put before an empty
    // path would look like a real link.
    document.leaf("video", estate.videoPath.empty() ? std::string{} : context.publicUrl + estate.videoPath);
    document.leaf("guestbook", estate.hasGuestbook ? "1" : "0");
    document.close();
}

// The amounts come from the quote but the guest count from the stay, so both arguments must belong
// to the same request.
void writeQuote(XmlBuilder& document, const Quote& quote, const Stay& stay) {
    document.open("quote");
    document.leaf("available", quote.available ? "1" : "0");
    document.leaf("totalPrice", formatMoney(quote.totalPrice));
    document.leaf("deposit", formatMoney(quote.deposit));
    document.leaf("balanceOnArrival", formatMoney(quote.balanceOnArrival));
    document.leaf("totalRate", formatMoney(quote.totalRate));
    document.leaf("longStayDiscount", formatMoney(quote.longStayDiscount));
    document.leaf("specialOfferDiscount", formatMoney(quote.specialOfferDiscount));
    document.leaf("agencyFee", formatMoney(quote.agencyFee));
    document.leaf("nights", std::to_string(quote.nights));
    document.leaf("guests", std::to_string(stay.guests));
    document.close();
}

// The host is an attribute of each photo, kept apart from the paths, and thumbnail and image carry
// the same path.
void writePhotos(XmlBuilder& document, const PageContext& context, const std::vector<int>& pictures) {
    document.open("photos");
    for (const int picture : pictures) {
        document.open("photo", {{"host", context.publicUrl}});
        document.leaf("thumbnail", photoPath(picture));
        document.leaf("image", photoPath(picture));
        document.close();
    }
    document.close();
}

// All three blocks are written even when their lists are empty, so the elements are present for
// every estate.
void writeExtras(XmlBuilder& document, const std::vector<AmenityRecord>& amenities,
                 const EstateLines& lines) {
    document.open("amenities");
    for (const auto& amenity : amenities) {
        document.leaf("amenity", "", {{"title", amenity.title}, {"img", amenity.icon}});
    }
    document.close();
    document.open("sleeps", {{"title", lines.sleepsTitle}});
    for (const auto& line : lines.sleeps) {
        document.leaf("line", line);
    }
    document.close();
    document.open("extrainfo");
    for (const auto& line : lines.extraInfo) {
        document.leaf("line", line);
    }
    document.close();
}

void answerDetail(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    const std::string action{fields.text("action").value_or("")};
    const auto lang = fields.lang();
    const auto id = fields.number("id", 1, 999999999);
    // The guestbook does not depend on dates or guests, so its stay fields are not read. A default
    // StayFields stands in, which lets the single !stay test below serve all actions.
    const bool needsStay{action != "guestbook"};
    const auto stay = needsStay ? readStayFields(fields) : std::optional<StayFields>{StayFields{}};
    const bool knownAction{action.empty() || action == "price" || action == "guestbook"};
    // A missing action and an empty one both arrive here as empty text. has() tells them apart:
    // only a missing action selects the plain answer, while an empty one is refused.
    if (!fields.acceptable() || !knownAction || (fields.has("action") && action.empty()) || !lang || !id ||
        !stay) {
        answers::badRequest(response);
        return;
    }
    if (!context.store.estateExists(*id)) {
        answers::notFound(response);
        return;
    }
    if (action == "price") {
        answerEstatePrices(context, *lang, *id, *stay, response);
    } else if (action == "guestbook") {
        answerEstateGuestbook(context, *lang, *id, response);
    } else {
        answerEstatePlain(context, *lang, *id, *stay, response);
    }
}

} // namespace

void answerEstatePlain(PageContext& context, int lang, int estateId, const StayFields& stay,
                       httplib::Response& response) {
    const auto estate = context.store.estate(estateId, lang);
    const auto pricing = context.store.pricing(estateId);
    // Both lookups return optionals of their own, so an estate that passed estateExists but has no
    // record or no pricing ends as 404 instead of being dereferenced below.
    if (!estate || !pricing) {
        answers::notFound(response);
        return;
    }
    // A taken estate is not refused: it is still quoted, and its state goes into computeQuote as
    // an input.
    const bool free{context.store.estatesTakenDuring(stay.stay.checkIn, stay.stay.checkOut).count(estateId) ==
                    0};
    const Quote quote{computeQuote(stay.stay, *pricing, context.store.seasonCalendar(), free, context.today)};
    XmlBuilder document{};
    document.open("estateDetail");
    writeRecord(document, context, *estate);
    writeQuote(document, quote, stay.stay);
    writePhotos(document, context, context.store.pictures(estateId));
    writeExtras(document, context.store.amenities(estateId), context.store.lines(estateId, lang));
    // The root is still open when the document is passed on, as in the other XML answers; the
    // helpers close only the elements they opened themselves.
    answers::xml(response, document, charsetForLang(lang));
}

void addEstateDetailPage(server::ServiceServer& server, PageContext& context) {
    server.Post("/webservice/rnt_estateDettXml.aspx",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    answerDetail(context, request, response);
                });
}

} // namespace svc::pages
