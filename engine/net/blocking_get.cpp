#include "engine/net/blocking_get.h"

#include <algorithm>

#include "engine/net/curl_options.h"

namespace eng::detail {
namespace {

constexpr long fallbackTimeoutMs = 5000;

struct BoundedText {
    std::string text;
    std::size_t maxBytes{0};
    bool overCap{false};
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink) {
    auto& target = *static_cast<BoundedText*>(sink);
    const std::size_t bytes = size * count;
    if (bytes > target.maxBytes - target.text.size()) {
        target.overCap = true;
        return 0;
    }
    target.text.append(data, bytes);
    return bytes;
}

} // namespace

HttpResponse performBlockingGet(const std::string& url, long timeoutMs, const TransferSettings& settings) {
    if (!ensureCurlGlobal()) {
        return {true, "HTTP transport unavailable", 0};
    }
    CurlEasyPool ownPool;
    CurlEasyPool& pool = settings.easyPool != nullptr ? *settings.easyPool : ownPool;
    // Back to the pool however this ends, reset: the time limit set here reaches no later transfer.
    const auto giveBack = [&pool](CURL* easy) { pool.giveBack(CurlEasyPtr{easy}); };
    const std::unique_ptr<CURL, decltype(giveBack)> easy{pool.take().release(), giveBack};
    if (!easy) {
        return {true, "cannot set up a request for " + url, 0};
    }
    // A non-positive limit would mean "wait for ever", which a blocking call must never do.
    const long limit = timeoutMs > 0 ? timeoutMs : fallbackTimeoutMs;
    BoundedText sink;
    sink.maxBytes = settings.limits.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE]{};
    TransferOptions options;
    options.url = &url;
    options.share = settings.share;
    options.errorBuffer = errorBuffer;
    options.writeFunction = &collect;
    options.writeData = &sink;
    options.maxBytes = sink.maxBytes;
    options.connectTimeoutMs = std::min(limit, settings.limits.connectTimeoutMs);
    options.totalTimeoutMs = limit;
    // Its own connection, closed when the answer is in: a check says whether the service answers now.
    if (!applyTransferOptions(easy.get(), options) ||
        curl_easy_setopt(easy.get(), CURLOPT_HTTPGET, 1L) != CURLE_OK ||
        curl_easy_setopt(easy.get(), CURLOPT_FORBID_REUSE, 1L) != CURLE_OK) {
        return {true, "cannot set up a request for " + url, 0};
    }
    const CURLcode code = curl_easy_perform(easy.get());
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        const std::string text =
            sink.overCap || code == CURLE_FILESIZE_EXCEEDED
                ? "answer larger than the limit of " + std::to_string(sink.maxBytes) + " bytes"
                : curlErrorText(code, errorBuffer);
        return {true, text, status};
    }
    return {false, std::move(sink.text), status};
}

} // namespace eng::detail
