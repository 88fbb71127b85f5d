#pragma once
#include "app/client.h"
#include "engine/xml/xml_reader.h"

#include <optional>
#include <string>
#include <string_view>

// How the form pages' answers are read: as text, with fixed text tests.
namespace app::account {

// Every occurrence of `what` removed, left to right.
std::string removeAll(std::string_view text, std::string_view what);
// The answer contains "<error>".
bool hasErrorTag(std::string_view answer);
// The code of a failure: the whole answer with every "<error>" and every "</error>" removed.
std::string errorCode(std::string_view answer);

// The answer's bytes as UTF-8 for the screen: the service writes ISO-8859-1 for every language but Russian
// and Japanese. Codes shown in a message line are cut after maxShownCodeBytes (at a character boundary, "..."
// added), so an answer that is a whole page never floods the screen.
std::string answerText(std::string_view answer, eng::XmlCharset charset);
inline constexpr std::size_t maxShownCodeBytes{1024};
std::string shownCode(std::string_view code, eng::XmlCharset charset);

// ---- Login ----

struct LoginOutcome {
    std::optional<ClientLogin> client; // accepted
    std::string code;                  // refused: the error code (or the answer that is no client record)
    bool wrongCredentials() const { return !client && code == "WrongUsernameOrPassword"; }
};
// An answer with "<error>" is refused with its code; otherwise it must be a document whose root has five
// children, and anything else is refused with the answer itself as the code.
LoginOutcome readLoginAnswer(std::string_view answer, eng::XmlCharset charset);

// ---- Password recovery ----

// Exactly "ok", nothing around it.
bool recoveryMailed(std::string_view answer);

// ---- Reservation ----

struct ReservationOutcome {
    bool booked{false};
    std::string code;    // a failure's code
    std::string address; // a success's reservation-area address, before the http/https check
};
// "<error>" anywhere: a failure. Otherwise a success, whatever else the answer holds: the address is the
// answer with every "<okurl>" and "</okurl>" removed when it contains "<okurl>", nothing else trimmed (read
// in the answer's character set); otherwise the setting.
ReservationOutcome readReservationAnswer(std::string_view answer, const std::string& reservationAreaUrl,
                                         eng::XmlCharset charset);
// The address to open: the answer's when it is an http or https address, the setting otherwise (the refusal
// is written to the console).
std::string reservationAreaToOpen(const std::string& address, const std::string& reservationAreaUrl);

// ---- Contact ----

// Exactly "ok", nothing around it.
bool contactAccepted(std::string_view answer);

} // namespace app::account
