/*
 * Takes a posted contact form, checks it and stores it as one ContactRecord. readContact turns the
 * form fields into a record or refuses them, and answerContact maps the outcome to an answer: 400
 * for bad fields, 404 for an unknown estate, 500 when the store fails, otherwise the text "ok" in
 * the charset of the request's language.
 */
#include "service/form_fields.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/pages/stay_fields.h"
#include "service/server/service_server.h"

#include <httplib.h>

namespace svc::pages {
namespace {

// An empty result means bad fields. unknownEstate is written only when a record is returned, so
// the caller has to test the result before the flag.
std::optional<ContactRecord> readContact(PageContext& context, const FormFields& fields,
                                         bool& unknownEstate) {
    const auto lang = fields.lang();
    const auto estateId = fields.number("id", 0, 999999999);
    const auto favourites = fields.text("preflist");
    const auto stay = readStayFields(fields);
    const auto country = fields.text("client_loc_country");
    const auto email = fields.text("client_contact_email");
    const auto nameFull = fields.text("client_name_full");
    const auto phone = fields.text("client_contact_phone_mobile");
    // The field may be missing, but once sent its text must be readable. Its presence alone sets
    // callBack below, whatever the text says.
    const bool callBackValid{!fields.has("special_request") || fields.text("special_request").has_value()};
    // The favourites are parsed here only to validate them; the record keeps the text as it was
    // sent.
    if (!fields.acceptable() || !lang || !estateId || !favourites || !parseIdList(*favourites) || !stay ||
        !country || !email || !nameFull || !phone || !callBackValid || !looksLikeEmail(*email) ||
        isBlank(*nameFull) || isBlank(*country) || isBlank(*phone)) {
        return std::nullopt;
    }
    // Id 0 passes without a lookup, so a contact need not name an estate.
    unknownEstate = *estateId != 0 && !context.store.estateExists(*estateId);
    ContactRecord contact{};
    contact.lang = *lang;
    contact.estateId = *estateId;
    contact.preflist = *favourites;
    contact.checkIn = stay->stay.checkIn;
    contact.checkOut = stay->stay.checkOut;
    contact.adults = stay->adults;
    contact.childrenOver = stay->childrenOver;
    contact.childrenUnder = stay->childrenUnder;
    contact.country = *country;
    contact.email = *email;
    contact.nameFull = *nameFull;
    contact.phone = *phone;
    contact.callBack = fields.has("special_request");
    return contact;
}

void answerContact(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    bool unknownEstate{false};
    const auto contact = readContact(context, fields, unknownEstate);
    if (!contact) {
        answers::badRequest(response);
        return;
    }
    if (unknownEstate) {
        answers::notFound(response);
        return;
    }
    if (!context.store.storeContact(*contact)) {
        answers::serviceError(response);
        return;
    }
    answers::text(response, "ok", charsetForLang(contact->lang));
}

} // namespace

void addContactPage(server::ServiceServer& server, PageContext& context) {
    server.Post("/webservice/util_mailContactXml.aspx",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    answerContact(context, request, response);
                });
}

} // namespace svc::pages
