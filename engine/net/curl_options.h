#pragma once

#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/net/curl_handles.h"
#include "engine/net/http_client.h"

namespace eng::detail {

struct TransferOptions {
    const std::string* url{nullptr};
    CURLSH* share{nullptr};
    char* errorBuffer{nullptr}; // CURL_ERROR_SIZE bytes
    curl_write_callback writeFunction{nullptr};
    void* writeData{nullptr};
    std::size_t maxBytes{0};
    long connectTimeoutMs{0};
    long totalTimeoutMs{0}; // 0: none
    long stallTimeoutSeconds{0};
    long maxRedirects{0}; // 0: redirects are not followed
    bool decodeContent{false};
};

// The options every transfer of ours shares: http/https only (also after a redirect), verified TLS, no
// signals, bounded size and stall time. False when libcurl refused one of them.
bool applyTransferOptions(CURL* easy, const TransferOptions& options);

// Sets the method (given in upper case) and the body. False for a method that is not a plain token.
bool applyMethod(CURL* easy, const std::string& method, const std::string& body);

// The caller's headers as a libcurl list, plus the suppression of headers libcurl would add on its own
// (an Expect for larger bodies, a default Content-Type). False when a name or value could split the header
// block (CR, LF, NUL, a ':' in the name).
bool buildHeaderList(const std::vector<HttpHeader>& headers, bool hasBody, CurlHeaderList& out);

std::string curlErrorText(CURLcode code, const char* errorBuffer);

} // namespace eng::detail
