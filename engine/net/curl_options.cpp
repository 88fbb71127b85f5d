/*
 * Turns a request description into settings on a libcurl easy handle: transfer options, then
 * method and body, then a header list. The setters build on libcurl's defaults, setting some
 * options only when asked for, so they need a handle fresh from the pool or newly made. Each step
 * reports failure as false, and curlErrorText() words a failed transfer's code.
 */
#include "engine/net/curl_options.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/net/request_rules.h"

namespace eng::detail {
namespace {

constexpr const char* allowedProtocols = "http,https";

bool hasHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [name](const HttpHeader& header) {
        // The sizes must match first: std::equal reads name.size() characters from header.name
        // without checking its end.
        return header.name.size() == name.size() &&
               std::equal(name.begin(), name.end(), header.name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

bool append(CurlHeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) {
        return false;
    }
    // For a list that already has entries, libcurl returns the same head. Without the release,
    // reset() would free the nodes just extended. On failure above, the old list is intact and
    // still owned.
    list.release();
    list.reset(grown);
    return true;
}

} // namespace

// libcurl copies the URL string but keeps the errorBuffer and writeData pointers, so both must
// outlive the transfer.
bool applyTransferOptions(CURL* easy, const TransferOptions& options) {
    bool ok = true;
    // The first failure sticks, yet the later options are still set, since each setopt call runs
    // before its code gets here.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, options.url->c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowedProtocols));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // HTTP/1.1 everywhere: the service's headers (Connection: keep-alive among them) are HTTP/1.1 headers.
    set(curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, options.errorBuffer));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, options.writeFunction));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, options.writeData));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes)));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs));
    // Gives up when the speed stays under 1 byte per second for the given number of seconds.
    if (options.stallTimeoutSeconds > 0) {
        set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L));
        set(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.stallTimeoutSeconds));
    }
    if (options.maxRedirects > 0) {
        set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects));
    }
    if (options.decodeContent) {
        set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate"));
    }
    if (options.share != nullptr) {
        set(curl_easy_setopt(easy, CURLOPT_SHARE, options.share));
    }
    return ok;
}

bool applyMethod(CURL* easy, const std::string& method, const std::string& body) {
    if (!isMethodToken(method)) {
        return false;
    }
    if (method == "GET") {
        return curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    // HEAD as a mere custom request word would leave libcurl waiting for a body that never comes.
    if (method == "HEAD") {
        return curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
    }
    // The size goes first: COPYPOSTFIELDS copies that many bytes, where it would otherwise stop at
    // the first NUL. The copy lets the caller drop the body afterwards.
    bool ok = curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) ==
                  CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
    // Setting post fields makes the request a POST; for PUT, say, only the method word is replaced
    // and the body is still sent.
    if (method != "POST") {
        ok = ok && curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str()) == CURLE_OK;
    }
    return ok;
}

bool buildHeaderList(const std::vector<HttpHeader>& headers, bool hasBody, CurlHeaderList& out) {
    CurlHeaderList list;
    for (const HttpHeader& header : headers) {
        if (!isSendableHeader(header)) {
            return false;
        }
        // "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
        const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        if (!append(list, line)) {
            return false;
        }
    }
    // A name with nothing after the colon tells libcurl to leave out its own header.
    if (hasBody && !append(list, "Expect:")) {
        return false;
    }
    if (hasBody && !hasHeader(headers, "Content-Type") && !append(list, "Content-Type:")) {
        return false;
    }
    // Reached only with a complete list; an earlier return frees the partial one and leaves `out`
    // as it was.
    out = std::move(list);
    return true;
}

std::string curlErrorText(CURLcode code, const char* errorBuffer) {
    // The buffer's text, when there is one, is more specific than the general wording for the
    // code.
    if (errorBuffer != nullptr && errorBuffer[0] != '\0') {
        return errorBuffer;
    }
    return curl_easy_strerror(code);
}

} // namespace eng::detail
