/*
 * Turns the text answers of the login, recovery, reservation and contact requests into outcomes
 * the screens can act on. The tag tests and removals run on the answer's raw bytes, and "<error>"
 * is looked for before anything else is read. Error codes leave here still in the service's
 * charset, so a caller shows them through shownCode, while a reservation address taken from the
 * answer is already UTF-8.
 */
#include "screens/account/form_answers.h"

#include "engine/device/console.h"
#include "engine/device/device.h"
#include "engine/text/utf8.h"

namespace app::account {
namespace {

constexpr std::string_view errorOpen{"<error>"};
constexpr std::string_view errorClose{"</error>"};
constexpr std::string_view okurlOpen{"<okurl>"};
constexpr std::string_view okurlClose{"</okurl>"};
constexpr std::string_view okAnswer{"ok"};
constexpr std::string_view cutMark{"..."};

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // The byte must be unsigned: a signed 0xE9 would be negative and widen to a huge code point,
    // whereas here it becomes U+00E9 and is written as the two bytes C3 A9.
    for (const unsigned char byte : bytes) {
        eng::utf8::append(out, static_cast<char32_t>(byte));
    }
    return out;
}

// The longest prefix of at most maxBytes that ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    // `end` trails `pos` by one character. With maxBytes 4 and three ASCII letters before a
    // two-byte character, pos runs 1, 2, 3, 5 and the prefix ends at 3.
    for (std::size_t pos = 0; pos < text.size();) {
        eng::utf8::next(text, pos);
        if (pos > maxBytes) {
            break;
        }
        end = pos;
    }
    return text.substr(0, end);
}

} // namespace

std::string removeAll(std::string_view text, std::string_view what) {
    // An empty `what` is found at every position without moving `from`, so the loop below would
    // not end.
    if (what.empty()) {
        return std::string{text};
    }
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

bool hasErrorTag(std::string_view answer) {
    return answer.find(errorOpen) != std::string_view::npos;
}

std::string errorCode(std::string_view answer) {
    return removeAll(removeAll(answer, errorOpen), errorClose);
}

std::string answerText(std::string_view answer, eng::XmlCharset charset) {
    return charset == eng::XmlCharset::Latin1 ? latin1ToUtf8(answer) : eng::utf8::sanitize(answer);
}

std::string shownCode(std::string_view code, eng::XmlCharset charset) {
    const std::string text = answerText(code, charset);
    if (text.size() <= maxShownCodeBytes) {
        return text;
    }
    // The mark counts towards the limit: 1024 - 3 leaves 1021 bytes of text, or slightly fewer
    // when a character straddles that point.
    return std::string{utf8Prefix(text, maxShownCodeBytes - cutMark.size())} + std::string{cutMark};
}

LoginOutcome readLoginAnswer(std::string_view answer, eng::XmlCharset charset) {
    LoginOutcome outcome;
    if (hasErrorTag(answer)) {
        outcome.code = errorCode(answer);
        return outcome;
    }
    if (const auto root = eng::readXml(answer, charset)) {
        outcome.client = readClientLogin(*root);
    }
    // Reached both when the text is not well-formed and when readClientLogin rejects the root. An
    // empty answer leaves the code empty too, so test `client`, not `code`, for success.
    if (!outcome.client) {
        outcome.code = std::string{answer};
    }
    return outcome;
}

bool recoveryMailed(std::string_view answer) {
    return answer == okAnswer;
}

ReservationOutcome readReservationAnswer(std::string_view answer, const std::string& reservationAreaUrl,
                                         eng::XmlCharset charset) {
    ReservationOutcome outcome;
    if (hasErrorTag(answer)) {
        outcome.code = errorCode(answer);
        return outcome;
    }
    outcome.booked = true;
    if (answer.find(okurlOpen) != std::string_view::npos) {
        // Text outside the tags stays in the address, so reservationAreaToOpen has to judge it
        // before it is opened.
        outcome.address = answerText(removeAll(removeAll(answer, okurlOpen), okurlClose), charset);
    } else {
        outcome.address = reservationAreaUrl;
    }
    return outcome;
}

std::string reservationAreaToOpen(const std::string& address, const std::string& reservationAreaUrl) {
    if (eng::Device::isWebAddress(address)) {
        return address;
    }
    eng::console("reservation area: the answer's address is not http or https, opening " +
                 reservationAreaUrl);
    return reservationAreaUrl;
}

bool contactAccepted(std::string_view answer) {
    return answer == okAnswer;
}

} // namespace app::account
