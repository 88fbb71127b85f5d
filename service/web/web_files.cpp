/*
 * Walks a folder once and turns the regular files that are not hidden into in-memory entries:
 * bytes, a gzip copy where that pays, a media type, a tag derived from the content and an HTTP
 * date. The walk in `load` hands each accepted file to `readWhole` and then to `makeWebFile`,
 * which calls the type, compression, tag and date helpers. Later lookups consult only the map, so
 * a change on disk stays unseen until another load. The first file that breaks a cap or cannot be
 * read ends the load with an error and no folder.
 */
#include "service/web/web_files.h"

#include "service/crypto.h"

#include <zlib.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace svc::web {
namespace {

struct TypeOfExtension {
    std::string_view extension;
    std::string_view type;
};

// The order of rows is free: each extension starts with its only dot, so none is the ending of
// another ("a.mjs" does not end with ".js"). Keep the array size equal to the number of rows: a
// larger one adds empty extensions, which match any non-empty name and give an empty type.
constexpr std::array<TypeOfExtension, 17> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
    {".css", "text/css; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".woff2", "font/woff2"},
    {".flow", "text/plain; charset=utf-8"},
}};

// The tag names the bytes, so a rebuild that changes a file changes its tag and nothing else's.
std::string tagOf(std::string_view bytes) {
    const crypto::Digest digest{crypto::sha256(bytes)};
    // The quotes are part of the tag, as HTTP wants it, and `gzipTag` counts on the last character
    // being one.
    return "\"" + crypto::toHex(digest.data(), 12) + "\"";
}

// The size is the one the walk saw. If a file of 100 bytes has since shrunk to 90, the read fails;
// if it has grown to 110, `peek` still finds a byte. An empty file passes and gives an empty
// string.
std::optional<std::string> readWhole(const std::filesystem::path& path, std::uintmax_t size) {
    std::ifstream file{path, std::ios::binary};
    if (!file) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size)) || file.peek() != EOF) {
        return std::nullopt; // changed while being read: better no file than half of one
    }
    return bytes;
}

// On failure the result is 0, which `httpDate` writes as 1 January 1970, so a missing time does
// not stop the load.
long long modifiedSeconds(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<long long>(info.st_mtime);
}

// Looks at each part and not just the last, so "icons/.cache/a.png" is hidden too. The path must
// be relative to the served folder, or a dotted folder above it would hide everything.
bool hiddenPart(const std::filesystem::path& relative) {
    for (const auto& part : relative) {
        if (!part.empty() && part.native().front() == '.') {
            return true;
        }
    }
    return false;
}

} // namespace

std::string contentTypeFor(std::string_view fileName) {
    for (const auto& entry : kTypes) {
        // The strict size comparison means that a name that is only an extension, such as ".js",
        // gets the default type. The match is case-sensitive.
        if (fileName.size() > entry.extension.size() && fileName.ends_with(entry.extension)) {
            return std::string{entry.type};
        }
    }
    return "application/octet-stream";
}

bool worthCompressing(std::string_view contentType) {
    return contentType != "image/png" && contentType != "image/jpeg" && contentType != "font/woff2";
}

std::optional<std::string> gzipBytes(std::string_view bytes) {
    z_stream stream{};
    constexpr int kGzipWindow{15 + 16}; // 16 asks zlib for the gzip wrapper
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // `deflateBound` gives the worst-case size for this stream, so a single `deflate` call with
    // Z_FINISH has room for the whole result; anything but Z_STREAM_END below is a failure.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result{deflate(&stream, Z_FINISH)};
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

std::string httpDate(long long secondsSinceEpoch) {
    // Fixed English names, because those of `strftime` follow the locale and HTTP dates do not.
    // The tables start at Sunday and January to fit `tm_wday` and `tm_mon`, which count from 0.
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds{static_cast<std::time_t>(secondsSinceEpoch)};
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                  parts.tm_sec);
    return text.data();
}

WebFile makeWebFile(std::string_view fileName, std::string bytes, long long modified) {
    WebFile file{};
    file.contentType = contentTypeFor(fileName);
    file.entityTag = tagOf(bytes);
    file.lastModified = httpDate(modified);
    // Worked example for the test below: of 1000 bytes, a packed size of 899 is kept (8990 < 9000)
    // and one of 900 is dropped (9000 is not below 9000). A null `gzipped` then tells `answerFile`
    // that there is only one representation.
    if (worthCompressing(file.contentType)) {
        // Kept only when it saves a tenth: below that the browser's inflating costs more than it saves.
        if (auto packed = gzipBytes(bytes); packed && packed->size() * 10 < bytes.size() * 9) {
            file.gzipped = std::make_shared<const std::string>(std::move(*packed));
        }
    }
    // This move comes last because the tag and the compression above still read `bytes`.
    file.bytes = std::make_shared<const std::string>(std::move(bytes));
    return file;
}

std::optional<WebFolder> WebFolder::load(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code{};
    if (!fs::is_directory(folder, code)) {
        error = folder + " is not a folder";
        return std::nullopt;
    }
    WebFolder loaded{};
    // An error while opening the folder or stepping through it lands in `code`, ends the loop and
    // is reported after it.
    fs::recursive_directory_iterator walk{folder, fs::directory_options::none, code};
    for (const fs::recursive_directory_iterator end{}; !code && walk != end; walk.increment(code)) {
        const fs::path relative{walk->path().lexically_relative(folder)};
        if (hiddenPart(relative)) {
            if (walk->is_directory(code)) {
                // `hiddenPart` would reject the children one by one anyway; not descending spares
                // the reading of the whole hidden folder.
                walk.disable_recursion_pending();
            }
            continue;
        }
        // A link could lead anywhere on the machine: only files that are really in the folder.
        if (walk->is_symlink(code) || !walk->is_regular_file(code)) {
            continue;
        }
        // Checked before any byte is read, so an oversized file never takes up memory. A file of
        // exactly the cap passes.
        const std::uintmax_t size{walk->file_size(code)};
        if (code || size > kMaxWebFileBytes) {
            error = walk->path().string() + " is too large to serve";
            return std::nullopt;
        }
        // Tested before the insertion: the last permitted file still goes in, and the next one
        // fails the load.
        if (loaded.files_.size() >= kMaxWebFiles) {
            error = folder + " has more than " + std::to_string(kMaxWebFiles) + " files";
            return std::nullopt;
        }
        auto bytes = readWhole(walk->path(), size);
        if (!bytes) {
            error = "cannot read " + walk->path().string();
            return std::nullopt;
        }
        // The generic form has '/' on every platform, so the key equals the path as a URL writes
        // it.
        const std::string key{relative.generic_string()};
        loaded.files_.emplace(key, makeWebFile(key, std::move(*bytes), modifiedSeconds(walk->path())));
    }
    if (code) {
        error = "cannot read " + folder + ": " + code.message();
        return std::nullopt;
    }
    return loaded;
}

// An exact lookup without any normalising: "a/../index.html" finds nothing. The pointer leads into
// the map, so it is good only while this WebFolder lives and is not assigned to.
const WebFile* WebFolder::find(const std::string& relativePath) const {
    const auto found = files_.find(relativePath);
    return found == files_.end() ? nullptr : &found->second;
}

} // namespace svc::web
