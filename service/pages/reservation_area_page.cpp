/*
 * Shows a recorded booking to whoever opens its link, looked up by the reference in the code
 * parameter. The reference is checked for its form before the store is asked, and the record found
 * is written out as a table. A request without a code gets a hint with status 200; a malformed and
 * an unknown code get the same 404, so the answer does not tell them apart.
 */
#include "service/form_fields.h"
#include "service/money.h"
#include "service/pages/answers.h"
#include "service/pages/pages.h"
#include "service/server/service_server.h"

#include <httplib.h>

#include <algorithm>

namespace svc::pages {
namespace {

// SOG- and twelve capital hex digits, as in SOG-0A1B2C3D4E5F, the form newReservationCode
// produces. The length is tested first, so begin() + 4 stays inside the text.
bool isReservationCode(std::string_view code) {
    return code.size() == 16 && code.substr(0, 4) == "SOG-" &&
           std::all_of(code.begin() + 4, code.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Escapes both cells, so callers pass plain text; text that is already escaped would be escaped
// twice.
std::string row(std::string_view name, std::string_view value) {
    return "<tr><td>" + escapeHtml(name) + "</td><td><b>" + escapeHtml(value) + "</b></td></tr>\n";
}

// Where the app sends the browser after a booking: the booking as the agency recorded it.
void answerArea(PageContext& context, const httplib::Request& request, httplib::Response& response) {
    const FormFields fields{request, context.settings.maxFieldBytes};
    // Only a request with acceptable fields and no code at all gets the hint; unacceptable fields
    // go on as an empty code and end in the 404.
    if (fields.acceptable() && !fields.has("code")) {
        answers::html(response, 200, "Reservation area",
                      "<p>Open the link of your confirmation to see your reservation.</p>");
        return;
    }
    const std::string code{fields.acceptable() ? fields.text("code").value_or("") : std::string{}};
    const auto reservation = isReservationCode(code) ? context.store.reservationByCode(code) : std::nullopt;
    if (!reservation) {
        answers::html(response, 404, "Reservation area", "<p>No reservation has this reference.</p>");
        return;
    }
    std::string body{"<p>Thank you, " + escapeHtml(reservation->nameFull) +
                     ". Your reservation is confirmed.</p>\n"};
    body += "<table>\n";
    body += row("Reference", reservation->code);
    body += row("Estate", reservation->estateName);
    body += row("Check-in", displayDate(reservation->checkIn));
    body += row("Check-out", displayDate(reservation->checkOut));
    body += row("Guests", std::to_string(reservation->guests));
    // The three escaped bytes are the euro sign in UTF-8.
    body += row("Total price", formatMoney(reservation->totalCents) + " \xe2\x82\xac");
    body += row("Deposit", formatMoney(reservation->depositCents) + " \xe2\x82\xac");
    // The balance is worked out here from the two stored amounts: a total of 50000 cents with a
    // deposit of 15000 leaves 35000.
    body += row("Balance on arrival",
                formatMoney(reservation->totalCents - reservation->depositCents) + " \xe2\x82\xac");
    body += row("E-mail", reservation->email);
    body += "</table>";
    answers::html(response, 200, "Reservation area", body);
}

} // namespace

void addReservationAreaPage(server::ServiceServer& server, PageContext& context) {
    server.Get("/reservationarea/", [&context](const httplib::Request& request, httplib::Response& response) {
        answerArea(context, request, response);
    });
}

} // namespace svc::pages
