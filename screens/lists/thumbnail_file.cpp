/*
 * Tells by its leading bytes whether data is a picture; isPictureFile reads the start of a file
 * and leaves the decision to hasPictureSignature, so files and texts in memory follow one rule.
 */
#include "screens/lists/thumbnail_file.h"

#include <array>
#include <fstream>
#include <string>

namespace app::lists {
namespace {

// Enough for the longest check, WebP, whose second mark fills bytes 8 to 11. The size test must
// come before substr(8, 4), which throws when the text is shorter than 8 bytes.
constexpr std::size_t signatureBytes = 12;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool hasPictureSignature(std::string_view head) {
    using namespace std::string_view_literals;
    return startsWith(head, "\xFF\xD8\xFF"sv) || startsWith(head, "\x89PNG\r\n\x1A\n"sv) ||
           startsWith(head, "GIF87a"sv) || startsWith(head, "GIF89a"sv) ||
           (startsWith(head, "RIFF"sv) && head.size() >= signatureBytes && head.substr(8, 4) == "WEBP"sv);
}

bool isPictureFile(const std::filesystem::path& path) {
    std::ifstream file{path, std::ios::binary};
    if (!file.is_open()) {
        return false;
    }
    std::array<char, signatureBytes> head{};
    file.read(head.data(), head.size());
    // A short file fills only part of head; gcount limits the view to the bytes read, and an empty
    // file gives false.
    return hasPictureSignature(std::string_view{head.data(), static_cast<std::size_t>(file.gcount())});
}

} // namespace app::lists
