/*
 * Finds app image names in source code by reading just enough C++ to tell string literals from
 * comments, character literals and digit separators. scanImageReferences walks the folders, passes
 * each source file's text to stringLiterals and keeps the literals that isAppImageName accepts,
 * with their file and line. stringLiterals is a single forward pass whose position and line number
 * move together, and the small helpers above it settle what a quote means by looking at the
 * characters before it.
 */
#include "tests/unit/images/source_scan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace imagecheck {
namespace {

constexpr auto npos = std::string_view::npos;

// The cast matters: isalnum is undefined for the negative values a plain char can hold, such as
// the bytes of UTF-8 text.
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// A raw string's quote follows R, u8R, uR, UR or LR, and that prefix must start a token.
bool opensRawString(std::string_view s, std::size_t quote) {
    if (quote == 0 || s[quote - 1] != 'R') {
        return false;
    }
    // start moves back over the prefix to where the token would begin. For LR"(k)" it passes the L
    // and reaches the start of the text, so the string is raw. For FOOR"(" no prefix matches and
    // the O before the R shows a longer identifier, so the string is an ordinary one.
    std::size_t start = quote - 1;
    for (std::string_view prefix : std::array<std::string_view, 4>{"u8", "u", "U", "L"}) {
        if (start >= prefix.size() && s.substr(start - prefix.size(), prefix.size()) == prefix) {
            start -= prefix.size();
            break;
        }
    }
    return start == 0 || !isIdentChar(s[start - 1]);
}

// A quote inside a number (1'000'000, 0xFF'FF) separates digits; it opens no character literal.
bool isDigitSeparator(std::string_view s, std::size_t quote) {
    if (quote == 0 || std::isxdigit(static_cast<unsigned char>(s[quote - 1])) == 0) {
        return false;
    }
    // A hex digit before the quote isn't enough, as u8'x' shows. Walking back to the start of the
    // token finds '0' in 0xFF'FF, a separator, but 'u' in u8'x', a character literal. Earlier
    // separators are walked over too, so the second quote in 1'000'000 also leads back to the 1.
    std::size_t start = quote;
    while (start > 0 && (isIdentChar(s[start - 1]) || s[start - 1] == '\'')) {
        --start;
    }
    return std::isdigit(static_cast<unsigned char>(s[start])) != 0;
}

// Position just past a quoted literal that opens at `open` (the closing quote, or the end of its line).
std::size_t quotedEnd(std::string_view s, std::size_t open, char quote) {
    std::size_t j = open + 1;
    while (j < s.size() && s[j] != quote && s[j] != '\n') {
        // A backslash takes the next character with it, so \" doesn't end the literal and an
        // escaped line break doesn't either.
        j += (s[j] == '\\' && j + 1 < s.size()) ? 2 : 1;
    }
    // This is the index of the closing quote itself, so callers add 1 to step over it.
    return j;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSourceFile(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc";
}

} // namespace

std::vector<StringLiteral> stringLiterals(std::string_view s) {
    std::vector<StringLiteral> out;
    int line = 1;
    std::size_t i = 0;
    // The only way i moves. It counts the line breaks it passes, which keeps line equal to the
    // line of s[i], and it cuts npos down to the end of the text, so a failed find can be passed
    // straight in.
    auto advanceTo = [&](std::size_t to) {
        to = std::min(to, s.size());
        line += static_cast<int>(std::count(s.begin() + static_cast<std::ptrdiff_t>(i),
                                            s.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        i = to;
    };
    while (i < s.size()) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        // Comments are tested before quotes, so a quote inside a comment opens nothing. Comment
        // marks inside a string never get here, because the string is passed in one step.
        if (c == '/' && next == '/') {
            advanceTo(s.find('\n', i));
        } else if (c == '/' && next == '*') {
            const std::size_t end = s.find("*/", i + 2);
            advanceTo(end == npos ? s.size() : end + 2);
        } else if (c == '"' && opensRawString(s, i)) {
            const int startLine = line;
            const std::size_t open = s.find('(', i + 1);
            // The raw string ends only at its own delimiter: R"x(...)x" is searched for )x", and a
            // plain )" inside belongs to the text.
            const std::string closing =
                open == npos ? "" : ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
            const std::size_t end = open == npos ? npos : s.find(closing, open + 1);
            if (end == npos) {
                advanceTo(s.size());
                break;
            }
            out.push_back({std::string(s.substr(open + 1, end - open - 1)), startLine});
            advanceTo(end + closing.size());
        } else if (c == '"') {
            const std::size_t end = quotedEnd(s, i, '"');
            // The literal is stored before advanceTo runs, while line still belongs to its opening
            // quote.
            out.push_back({std::string(s.substr(i + 1, end - i - 1)), line});
            advanceTo(end + 1);
        } else if (c == '\'' && !isDigitSeparator(s, i)) {
            advanceTo(quotedEnd(s, i, '\'') + 1);
        } else {
            advanceTo(i + 1);
        }
    }
    return out;
}

bool isAppImageName(std::string_view text) {
    constexpr std::string_view extension = ".png";
    if (text.size() <= extension.size() || !text.ends_with(extension)) {
        return false;
    }
    // These first characters mark the tail of a name joined at run time, such as "_hov.png".
    if (text.front() == '.' || text.front() == '-' || text.front() == '_') {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isIdentChar(c) || c == '-' || c == '.'; });
}

std::vector<ImageReference> scanImageReferences(const std::filesystem::path& root,
                                                const std::vector<std::string>& folders) {
    std::vector<ImageReference> found;
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::filesystem::recursive_directory_iterator it(root / folder, ec);
        // An absent or unreadable folder sets ec instead of throwing and is left out.
        if (ec) {
            continue;
        }
        for (const auto& entry : it) {
            if (!entry.is_regular_file() || !isSourceFile(entry.path())) {
                continue;
            }
            const std::string relative = std::filesystem::relative(entry.path(), root).string();
            for (const StringLiteral& literal : stringLiterals(readText(entry.path()))) {
                if (isAppImageName(literal.text)) {
                    found.push_back({literal.text, relative, literal.line});
                }
            }
        }
    }
    // Directory order is unspecified, so sorting keeps reports the same from run to run. Two names
    // on one line compare equal, and their order stays open.
    std::sort(found.begin(), found.end(), [](const ImageReference& a, const ImageReference& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

} // namespace imagecheck
