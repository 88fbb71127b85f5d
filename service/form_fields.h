#pragma once

#include "service/civil_date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Request;
}

namespace svc {

// The decoded fields of one request (query, then form body), checked once as a whole: strict
// form encoding (one "=" per field, "%" always followed by two hex digits), every value within the
// size cap, valid UTF-8, no control characters but tab and line breaks, no field sent twice, not
// too many fields.
// Typed readers answer nothing for a value that is absent, repeated or malformed.
class FormFields {
public:
    FormFields(const httplib::Request& request, std::size_t maxFieldBytes);

    bool acceptable() const { return acceptable_; }

    bool has(std::string_view name) const;
    // The value, or nothing when the field is absent or sent more than once.
    std::optional<std::string> text(std::string_view name) const;
    std::optional<int> number(std::string_view name, int min, int max) const;
    std::optional<CivilDate> date(std::string_view name) const;
    std::optional<int> lang() const { return number("lang", 1, 10); }

private:
    std::vector<std::pair<std::string, std::string>> fields_{};
    bool acceptable_{true};
};

// Decodes application/x-www-form-urlencoded text ("+" is a space); nothing when malformed.
std::optional<std::vector<std::pair<std::string, std::string>>> decodeForm(std::string_view text);

// Digits only, no sign, at most 9 of them, within [min, max].
std::optional<int> parseNumber(std::string_view text, int min, int max);
// "7|3|9" (the favourites), "" for none; every id digits.
std::optional<std::vector<int>> parseIdList(std::string_view text);
// "low|high" of whole numbers; "" for no bound.
std::optional<std::pair<int, int>> parseRange(std::string_view text, int min, int max);

// Something, "@", something with a dot: enough to refuse what cannot be an address.
bool looksLikeEmail(std::string_view text);
bool isBlank(std::string_view text);
// E-mail addresses compare without regard to ASCII case.
bool sameEmail(std::string_view a, std::string_view b);

} // namespace svc
