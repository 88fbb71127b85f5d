/*
 * Works out the answer for a file already in memory: status, headers and the plain or gzip body.
 * `answerFile` asks `acceptsGzip` which representation to send, then compares the request's
 * validators with the file's tag and date to choose between a full answer and a 304. The header
 * parsers share `anyItem` and `trim` and work on views of the caller's strings, so they copy
 * nothing and keep no state. The name check for flow files stands apart and is meant to run before
 * a path is built from the name.
 */
#include "service/web/web_rules.h"

#include <cctype>
#include <optional>

namespace svc::web {
namespace {

constexpr std::size_t kMaxFileNameLength{128};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The casts matter: `std::tolower` is undefined for the negative values that a plain char may
// hold.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Calls visit(item) for each comma-separated item, trimmed, empty ones skipped.
template <typename Visit> bool anyItem(std::string_view list, Visit visit) {
    // Stops at the first item whose visit returns true and reports that; false means that no visit
    // did. For "gzip, ,br" the visits are "gzip" and "br".
    while (!list.empty()) {
        const std::size_t comma{list.find(',')};
        // Without a comma, `substr` with npos takes the whole rest, so the last item needs no case
        // of its own.
        const std::string_view item{trim(list.substr(0, comma))};
        if (!item.empty() && visit(item)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

// "q=0", "q=0.0", "q=0.000": the client refuses that coding.
bool refusedByQuality(std::string_view parameters) {
    // The first q parameter decides. "q=0.5" is let through because of the 5, while "q=0.000"
    // holds nothing but zeros and dots and refuses; an empty "q=" does not refuse.
    while (true) {
        const std::size_t semicolon{parameters.find(';')};
        const std::string_view parameter{trim(parameters.substr(0, semicolon))};
        if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            const std::string_view value{parameter.substr(2)};
            return !value.empty() && value.find_first_not_of("0.") == std::string_view::npos;
        }
        if (semicolon == std::string_view::npos) {
            return false;
        }
        parameters.remove_prefix(semicolon + 1);
    }
}

// Whether the list names the coding and, if so, lets it through.
std::optional<bool> codingAllowed(std::string_view acceptEncoding, std::string_view wanted) {
    // Three outcomes: empty when the coding is not listed, otherwise true or false. The first item
    // that names it ends the search, so a later duplicate has no effect.
    std::optional<bool> allowed{};
    anyItem(acceptEncoding, [&](std::string_view item) {
        const std::size_t semicolon{item.find(';')};
        if (!equalsIgnoringCase(trim(item.substr(0, semicolon)), wanted)) {
            return false;
        }
        allowed = semicolon == std::string_view::npos || !refusedByQuality(item.substr(semicolon + 1));
        return true;
    });
    return allowed;
}

std::string_view withoutWeakPrefix(std::string_view tag) {
    return tag.starts_with("W/") ? tag.substr(2) : tag;
}

// Puts the suffix inside the quotes: "abc" in quotes becomes "abc-gz" in quotes. The tag must end
// with its quote, as those from `makeWebFile` do.
std::string gzipTag(const std::string& tag) {
    // A different tag for each representation, as caches that keep both need.
    return tag.substr(0, tag.size() - 1) + "-gz\"";
}

} // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileNameLength || name.front() == '.' ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    // Explicit ASCII ranges, since `isalnum` depends on the locale. Slashes, '%', blanks and bytes
    // above 127 are all refused.
    for (const char c : name) {
        const bool allowed{(c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.'};
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// With "gzip;q=0, *" the answer is false: gzip is named and refused, so the star is not consulted.
// An empty header names nothing and gives false, which means the plain bytes.
bool acceptsGzip(std::string_view acceptEncoding) {
    // A coding named outright wins over "*".
    for (const std::string_view name : {"gzip", "x-gzip"}) {
        if (const auto allowed = codingAllowed(acceptEncoding, name)) {
            return *allowed;
        }
    }
    return codingAllowed(acceptEncoding, "*").value_or(false);
}

bool matchesEntityTag(std::string_view ifNoneMatch, std::string_view entityTag) {
    if (trim(ifNoneMatch) == "*") {
        return true;
    }
    // Both sides lose their weak prefix, so W/"a" and "a" count as the same tag.
    const std::string_view wanted{withoutWeakPrefix(entityTag)};
    return anyItem(ifNoneMatch,
                   [wanted](std::string_view item) { return withoutWeakPrefix(item) == wanted; });
}

WebAnswer answerFile(const WebFile& file, const RequestConditions& request, Freshness freshness) {
    WebAnswer answer{};
    const bool zipped{file.gzipped != nullptr && acceptsGzip(request.acceptEncoding)};
    const std::string tag{zipped ? gzipTag(file.entityTag) : file.entityTag};
    auto& headers = answer.headers;
    headers.emplace_back("Content-Type", file.contentType);
    headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Depends on whether a gzip copy exists, not on whether it is sent: a cache that holds the
    // plain answer must also know that another client could get a different one.
    if (file.gzipped != nullptr) {
        headers.emplace_back("Vary", "Accept-Encoding");
    }
    // Returns before any validator is written or compared, so these answers carry no ETag and are
    // never a 304.
    if (freshness == Freshness::NeverStore) {
        headers.emplace_back("Cache-Control", "no-store");
        answer.body = zipped ? file.gzipped : file.bytes;
        if (zipped) {
            headers.emplace_back("Content-Encoding", "gzip");
        }
        return answer;
    }
    // The build's file names carry no hash, so the browser keeps each file but asks before using
    // it; the answer is then a 304 without a body. The service worker makes later starts offline.
    headers.emplace_back("Cache-Control", "no-cache");
    headers.emplace_back("ETag", tag);
    headers.emplace_back("Last-Modified", file.lastModified);
    // If-None-Match wins over If-Modified-Since when both come.
    const bool unchanged{
        !request.ifNoneMatch.empty()
            ? matchesEntityTag(request.ifNoneMatch, file.entityTag) ||
                  (file.gzipped != nullptr && matchesEntityTag(request.ifNoneMatch, gzipTag(file.entityTag)))
            : trim(request.ifModifiedSince) == file.lastModified};
    // Either representation's tag counts, so a client that kept the gzip copy still gets a 304
    // when it now asks for plain bytes. The date is compared as text for equality, not as earlier
    // or later, so a file replaced by an older one counts as changed.
    if (unchanged) {
        answer.status = 304;
        return answer;
    }
    if (zipped) {
        headers.emplace_back("Content-Encoding", "gzip");
    }
    answer.body = zipped ? file.gzipped : file.bytes;
    return answer;
}

} // namespace svc::web
