#pragma once

#include <string>
#include <string_view>

// The agency's documents are ISO-8859-1 except for Russian and Japanese, which are UTF-8.
// Everything inside the service is UTF-8; the charset is chosen only when an answer is written.
namespace svc {

enum class Charset { Latin1, Utf8 };

Charset charsetForLang(int langId);
std::string_view charsetName(Charset charset);

bool isValidUtf8(std::string_view text);

// Latin-1 bytes for the code points below 256, "&#N;" for the others. The input must be valid
// UTF-8 and must not sit inside a tag (numeric references are only meaningful in content).
std::string utf8ToLatin1WithReferences(std::string_view utf8);

std::string encodeForCharset(std::string_view utf8, Charset charset);

// Escapes &, <, > and " and drops the control characters that XML 1.0 cannot carry at all.
std::string escapeXml(std::string_view text);

// The same escaping for HTML pages.
inline std::string escapeHtml(std::string_view text) {
    return escapeXml(text);
}

} // namespace svc
