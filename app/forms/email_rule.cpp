/*
 * Decides with plain ASCII tests whether a form text is blank or an acceptable e-mail address.
 * isValidEmailAddress checks the whole text for its single @, its length and white space, then
 * splits it there and hands the halves to isValidLocalPart and isValidDomain. The count must come
 * before the split, which relies on an @ being present.
 */
#include "app/forms/email_rule.h"

#include <algorithm>

namespace app {
namespace {

constexpr std::size_t maxAddressBytes{254};
constexpr std::size_t maxLocalPartBytes{64};
constexpr std::size_t minLastLabelLetters{2};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of which a local part must hold at least one.
bool isLocalPartCharacter(char c) {
    constexpr std::string_view specials{"!#$%&'*+-/=?^_`{|}~"};
    return isAsciiLetter(c) || isAsciiDigit(c) || specials.find(c) != std::string_view::npos;
}

// What may stand just before the domain's last dot.
bool isLabelCharacter(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_';
}

bool hasDoubleDot(std::string_view text) {
    return text.find("..") != std::string_view::npos;
}

bool isValidLocalPart(std::string_view local) {
    if (local.empty() || local.size() > maxLocalPartBytes) {
        return false;
    }
    // One accepted character is enough: "a(b" passes, "()" does not.
    if (std::none_of(local.begin(), local.end(), isLocalPartCharacter)) {
        return false;
    }
    return local.front() != '.' && local.back() != '.' && !hasDoubleDot(local);
}

bool isHostEdge(char c) {
    return c == '-' || c == '_' || c == '.';
}

bool isValidDomain(std::string_view domain) {
    const std::size_t lastDot = domain.rfind('.');
    // A dot at position 0 would leave no host, and the reads of domain[lastDot - 1] and
    // host.front() below need at least one character.
    if (lastDot == std::string_view::npos || lastDot == 0) {
        return false;
    }
    const std::string_view lastLabel = domain.substr(lastDot + 1);
    // A trailing dot gives an empty last label and fails here, as does the single letter in "b.c".
    if (lastLabel.size() < minLastLabelLetters ||
        !std::all_of(lastLabel.begin(), lastLabel.end(), isAsciiLetter)) {
        return false;
    }
    if (!isLabelCharacter(domain[lastDot - 1])) {
        return false;
    }
    const std::string_view host = domain.substr(0, lastDot);
    // Hyphens are refused only at the edges: "my-site.com" passes, "my-.com" fails.
    return !isHostEdge(host.front()) && !isHostEdge(host.back()) && !hasDoubleDot(host);
}

} // namespace

bool isFormWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlankFormText(std::string_view text) {
    // An empty text counts as blank, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), isFormWhiteSpace);
}

bool isValidEmailAddress(std::string_view text) {
    if (std::count(text.begin(), text.end(), '@') != 1 || text.size() > maxAddressBytes) {
        return false;
    }
    if (std::any_of(text.begin(), text.end(), isFormWhiteSpace)) {
        return false;
    }
    const std::size_t at = text.find('@');
    return isValidLocalPart(text.substr(0, at)) && isValidDomain(text.substr(at + 1));
}

} // namespace app
