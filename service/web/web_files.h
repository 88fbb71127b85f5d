#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The files of the web build as the service sends them: read once, compressed once, named by
// their content. Nothing but what was found in the folder at start can ever be sent.
namespace svc::web {

struct WebFile {
    std::string contentType{};
    std::shared_ptr<const std::string> bytes{};
    std::shared_ptr<const std::string> gzipped{}; // null when compressing does not pay
    std::string entityTag{};                      // "\"<hash>\"", from the bytes
    std::string lastModified{};                   // HTTP date of the file's change time
};

// The media type by the file name's extension; application/octet-stream when unknown.
std::string contentTypeFor(std::string_view fileName);
// PNG, JPEG and WOFF2 are compressed already; everything else the build writes is worth a try.
bool worthCompressing(std::string_view contentType);
// gzip (RFC 1952) at the best level; nullopt when zlib fails.
std::optional<std::string> gzipBytes(std::string_view bytes);
// "Thu, 24 Dec 2026 21:50:58 GMT".
std::string httpDate(long long secondsSinceEpoch);
// A file as it is sent: type, compressed copy, tag and date.
WebFile makeWebFile(std::string_view fileName, std::string bytes, long long modifiedSeconds);

inline constexpr std::size_t kMaxWebFileBytes{64 * 1024 * 1024};
inline constexpr std::size_t kMaxWebFiles{4096};

class WebFolder {
public:
    // Reads every regular file under the folder (hidden names and links are left out).
    // nullopt, with the reason in error, when the folder cannot be read or is over the caps.
    static std::optional<WebFolder> load(const std::string& folder, std::string& error);

    // By its path relative to the folder ("index.html", "icons/icon-192.png").
    const WebFile* find(const std::string& relativePath) const;
    std::size_t size() const { return files_.size(); }

private:
    std::map<std::string, WebFile, std::less<>> files_{};
};

} // namespace svc::web
