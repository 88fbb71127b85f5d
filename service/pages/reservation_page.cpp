/*
 * Takes a booking from the app, either for a logged-in client or for a guest who fills in contact
 * details. The handler first checks the fields, then the estate, then who is booking, and then the
 * quote. Only after that does it hand the request, the quote and the finished confirmation message
 * to the store, whose outcome decides the answer. Success is a link to the reservation area;
 * refusals the app can explain to its user are sent as error codes.
 */
#include "service/crypto.h"
#include "service/form_fields.h"
#include "service/money.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/pages/stay_fields.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace svc::pages {
namespace {

struct GuestFields {
    std::string country{};
    std::string email{};
    std::string nameFull{};
    std::string phone{};
};

// All four details are required. A missing field becomes an empty string, so it fails the same
// test as one filled with blanks and the whole guest is refused.
std::optional<GuestFields> readGuest(const FormFields& fields) {
    GuestFields guest{fields.text("client_loc_country").value_or(""),
                      fields.text("client_contact_email").value_or(""),
                      fields.text("client_name_full").value_or(""),
                      fields.text("client_contact_phone_mobile").value_or("")};
    if (isBlank(guest.country) || !looksLikeEmail(guest.email) || isBlank(guest.nameFull) ||
        isBlank(guest.phone)) {
        return std::nullopt;
    }
    return guest;
}

// The reference a guest quotes to the agency: random, so one booking's address does not lead to
// the next one's.
std::string newReservationCode() {
    // Six random bytes give twelve hex digits. They are turned into capitals because the
    // reservation area accepts no small letters in a reference.
    std::string code{crypto::toHex(crypto::randomBytes(6))};
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    return "SOG-" + code;
}

// Only builds the message; it goes to the store together with the booking. The amounts come from
// the quote, and the contact details from the request, which must be filled in by then.
OutboxMessage confirmation(const ReservationRequest& request, const EstateRecord& estate,
                           const Quote& quote) {
    OutboxMessage message{};
    message.recipient = request.email;
    message.subject = "Soggiorno: reservation " + request.code;
    message.kind = "reservation";
    message.body = "Dear " + request.nameFull + ",\n\nyour reservation " + request.code + " of " +
                   estate.name + " from " + displayDate(request.stay.checkIn) + " to " +
                   displayDate(request.stay.checkOut) + " for " + std::to_string(request.stay.guests) +
                   " guests is confirmed.\nTotal " + formatMoney(quote.totalPrice) + " EUR, deposit " +
                   formatMoney(quote.deposit) + " EUR, balance on arrival " +
                   formatMoney(quote.balanceOnArrival) + " EUR.\n";
    return message;
}

void reply(httplib::Response& response, std::string_view text, int lang) {
    answers::text(response, text, charsetForLang(lang));
}

void answerReservation(PageContext& context, const httplib::Request& httpRequest,
                       httplib::Response& response) {
    const FormFields fields{httpRequest, context.settings.maxFieldBytes};
    const auto lang = fields.lang();
    const auto estateId = fields.number("id", 1, 999999999);
    const auto stay = readStayFields(fields);
    // The mere presence of client_id makes this a client's booking. An id that is present but
    // invalid is therefore a bad request and does not fall back to the guest fields.
    const bool asClient{fields.has("client_id")};
    const auto clientId = asClient ? fields.number("client_id", 1, 999999999) : std::nullopt;
    const auto clientEmail = fields.text("client_contact_email");
    const auto guest = asClient ? std::nullopt : readGuest(fields);
    // The language must be known before any error code can be sent, since it selects the charset;
    // up to here the answer is a plain bad request.
    if (!fields.acceptable() || !lang || !estateId || !stay ||
        (asClient ? (!clientId || !clientEmail) : !guest)) {
        answers::badRequest(response);
        return;
    }
    // Looked up before the wait for the accounts, so an unknown estate is answered at once.
    const auto estate = context.store.estate(*estateId, *lang);
    const auto pricing = context.store.pricing(*estateId);
    if (!estate || !pricing) {
        answers::notFound(response);
        return;
    }
    // A guest's e-mail is checked against the accounts, which must be in place first.
    context.accountsReady.wait();
    ReservationRequest request{};
    request.code = newReservationCode();
    request.estateId = *estateId;
    request.stay = stay->stay;
    request.childrenOver = stay->childrenOver;
    request.childrenUnder = stay->childrenUnder;
    request.lang = *lang;
    if (asClient) {
        // The app sends the client's id with the e-mail it received at login; both must match.
        const auto client = context.store.clientById(*clientId);
        // An unknown id and a wrong e-mail get the same error code, so the answer does not reveal
        // which ids exist.
        if (!client || !sameEmail(client->email, *clientEmail)) {
            answers::errorCode(response, "WrongUsernameOrPassword", charsetForLang(*lang));
            return;
        }
        // The contact details come from the account; name, country or phone fields sent along with
        // client_id are ignored.
        request.clientId = client->id;
        request.nameFull = client->nameFull;
        request.email = client->email;
        request.country = client->country;
        request.phone = client->phone;
    } else {
        // clientId is left unset here, which marks the booking as a guest's.
        request.nameFull = guest->nameFull;
        request.email = guest->email;
        request.country = guest->country;
        request.phone = guest->phone;
    }
    // Whether the days are free is decided inside the store's transaction, where no other request
    // can take them in between; the quote here checks the rest (guests, length, not in the past).
    const Quote quote{
        computeQuote(request.stay, *pricing, context.store.seasonCalendar(), true, context.today)};
    // A stay that fails these checks ends here, before anything is written.
    if (!quote.available) {
        answers::errorCode(response, "NotAvailable", charsetForLang(*lang));
        return;
    }
    // The confirmation is composed before the store is called, so it exists even when the booking
    // is then refused. It is the outcome, not the message, that tells whether the booking stands.
    const ReservationResult result{
        context.store.createReservation(request, quote, confirmation(request, *estate, quote))};
    switch (result.outcome) {
    case ReservationOutcome::Created:
        reply(response, "<okurl>" + context.publicUrl + "/reservationarea/?code=" + result.code + "</okurl>",
              *lang);
        return;
    // A guest gave the e-mail of an existing account; the app is told so with Exists.
    case ReservationOutcome::EmailOfClient:
        answers::errorCode(response, "Exists", charsetForLang(*lang));
        return;
    // The quote passed, but the store did not find the days free; the app sees the same code as
    // for a failed quote.
    case ReservationOutcome::NotAvailable:
        answers::errorCode(response, "NotAvailable", charsetForLang(*lang));
        return;
    // A storage failure is a service error and not one of the app's error codes.
    case ReservationOutcome::StorageError:
        answers::serviceError(response);
        return;
    }
}

} // namespace

void addReservationPage(server::ServiceServer& server, PageContext& context) {
    server.Post("/webservice/rnt_reservationNewXml.aspx",
                [&context](const httplib::Request& request, httplib::Response& response) {
                    answerReservation(context, request, response);
                });
}

} // namespace svc::pages
