/*
 * Decodes the query and form body of a request into name and value pairs, checks them, and reads
 * them as text, bounded numbers, dates, id lists and ranges. The FormFields constructor runs
 * decodeForm on both parts, joins the results and leaves its verdict in acceptable_. The readers
 * do not look at that verdict, so a caller has to ask acceptable() itself. The free parsers return
 * nothing for malformed text rather than a partial result.
 */
#include "service/form_fields.h"

#include "service/text_encoding.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace svc {
namespace {

// The app's longest request (a reservation) has 13 fields; this leaves room without letting a
// request carry thousands of them.
constexpr std::size_t kMaxFields{64};
constexpr std::size_t kMaxListIds{100};

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative,
// fall below 0x20 and count as a control character.
bool hasForbiddenControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f;
    });
}

bool acceptableValue(std::string_view text, std::size_t maxBytes) {
    return text.size() <= maxBytes && isValidUtf8(text) && !hasForbiddenControl(text);
}

std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Returns nothing if a "%" lacks two hex digits. For "%41" at i = 0 the size is 3, so 0 + 2 < 3
// holds and 4 * 16 + 1 = 65 gives "A"; "%4" fails the bound. The result is raw bytes, which
// acceptableValue later checks as UTF-8.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out{};
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            const auto high = i + 2 < text.size() ? hexValue(text[i + 1]) : std::nullopt;
            const auto low = i + 2 < text.size() ? hexValue(text[i + 2]) : std::nullopt;
            if (!high || !low) {
                return std::nullopt;
            }
            out += static_cast<char>(*high * 16 + *low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A prefix test, so a header that goes on with "; charset=UTF-8" still counts as a form.
bool isFormBody(const httplib::Request& request) {
    return request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

} // namespace

// Splits on "&" and "=" before decoding, so an encoded %26 or %3D stays part of its value. Empty
// pieces are skipped, "a=" gives an empty value, while "a", "=1" and "a=b=c" make the whole text
// malformed.
std::optional<std::vector<std::pair<std::string, std::string>>> decodeForm(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> fields{};
    std::size_t start{0};
    while (start < text.size()) {
        // Without another "&", find gives npos and min turns it into the text's end; start then
        // lands one past the end and the loop stops.
        const std::size_t end{std::min(text.find('&', start), text.size())};
        const std::string_view piece{text.substr(start, end - start)};
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        const std::size_t equals{piece.find('=')};
        if (equals == std::string_view::npos || piece.find('=', equals + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        auto name = percentDecode(piece.substr(0, equals));
        auto value = percentDecode(piece.substr(equals + 1));
        if (!name || !value || name->empty() || fields.size() >= kMaxFields) {
            return std::nullopt;
        }
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

FormFields::FormFields(const httplib::Request& request, std::size_t maxFieldBytes) {
    // The target still holds the query undecoded, so it goes through the same strict rules as the
    // body.
    const std::size_t question{request.target.find('?')};
    const std::string_view query{question == std::string::npos
                                     ? std::string_view{}
                                     : std::string_view{request.target}.substr(question + 1)};
    auto fromQuery = decodeForm(query);
    // A body of another content type is refused unless it is empty; decodeForm("") then stands for
    // no body fields.
    auto fromBody = isFormBody(request) ? decodeForm(request.body)
                                        : (request.body.empty() ? decodeForm("") : std::nullopt);
    // decodeForm caps each part by itself, so the sum needs its own check: 40 query fields and 40
    // body fields pass singly but not together. On this path fields_ stays empty.
    if (!fromQuery || !fromBody || fromQuery->size() + fromBody->size() > kMaxFields) {
        acceptable_ = false;
        return;
    }
    fields_ = std::move(*fromQuery);
    fields_.insert(fields_.end(), fromBody->begin(), fromBody->end());
    // The set holds views into fields_, which must therefore not change while the loop runs. Names
    // are capped at 64 bytes, values at maxFieldBytes. A failure here leaves the fields in place
    // and only clears acceptable_.
    std::set<std::string_view> names{};
    for (const auto& [name, value] : fields_) {
        // A field sent twice has no one meaning; the app never does it.
        if (!names.insert(name).second || !acceptableValue(name, 64) ||
            !acceptableValue(value, maxFieldBytes)) {
            acceptable_ = false;
        }
    }
}

bool FormFields::has(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const auto& field) { return field.first == name; });
}

// Reads on after the first match, since a second one turns the answer into nothing.
std::optional<std::string> FormFields::text(std::string_view name) const {
    std::optional<std::string> found{};
    for (const auto& [fieldName, value] : fields_) {
        if (fieldName == name) {
            if (found) {
                return std::nullopt;
            }
            found = value;
        }
    }
    return found;
}

// Absent, repeated, malformed and out of range all give nothing; has() tells whether the field was
// sent at all.
std::optional<int> FormFields::number(std::string_view name, int min, int max) const {
    const auto value = text(name);
    return value ? parseNumber(*value, min, max) : std::nullopt;
}

std::optional<CivilDate> FormFields::date(std::string_view name) const {
    const auto value = text(name);
    return value ? parseCompactDate(*value) : std::nullopt;
}

// Nine digits reach at most 999999999, which fits a 32-bit int, so the value cannot overflow.
// Leading zeros are accepted: "007" is 7.
std::optional<int> parseNumber(std::string_view text, int min, int max) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value{0};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<int>> parseIdList(std::string_view text) {
    std::vector<int> ids{};
    if (text.empty()) {
        return ids;
    }
    std::size_t start{0};
    // The "<=" lets a trailing bar yield one last empty piece, which parseNumber refuses, so "7|"
    // is malformed. For "7|3" start goes 0, 2, 4 and the loop ends with both ids. Order and
    // duplicates are kept.
    while (start <= text.size()) {
        const std::size_t end{std::min(text.find('|', start), text.size())};
        const auto id = parseNumber(text.substr(start, end - start), 1, 999999999);
        if (!id || ids.size() >= kMaxListIds) {
            return std::nullopt;
        }
        ids.push_back(*id);
        start = end + 1;
    }
    return ids;
}

// Both ends must lie within [min, max] and in order: with 0 and 1000, "100|500" passes but
// "500|100" and "100|" do not. In "1|2|3" the second part is "2|3", which is not a number.
std::optional<std::pair<int, int>> parseRange(std::string_view text, int min, int max) {
    if (text.empty()) {
        return std::pair{min, max};
    }
    const std::size_t bar{text.find('|')};
    if (bar == std::string_view::npos) {
        return std::nullopt;
    }
    const auto low = parseNumber(text.substr(0, bar), min, max);
    const auto high = parseNumber(text.substr(bar + 1), min, max);
    if (!low || !high || *low > *high) {
        return std::nullopt;
    }
    return std::pair{*low, *high};
}

bool looksLikeEmail(std::string_view text) {
    const std::size_t at{text.find('@')};
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view domain{text.substr(at + 1)};
    const std::size_t dot{domain.rfind('.')};
    const bool spaceFree{
        std::none_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; })};
    return spaceFree && dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

// True for empty text as well.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool sameEmail(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads b for the whole length of a. The
    // unsigned char parameters keep bytes above 0x7f valid for std::tolower.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace svc
