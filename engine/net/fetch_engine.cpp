#include "engine/net/fetch_engine.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/device/web_storage.h"
#include "engine/net/request_rules.h"

namespace eng::detail {
namespace {

// Stops the page's request under a fetch. emscripten_fetch_close() alone only forgets it, and the request's
// late events would then write into the freed fetch; after abort() no event of it reaches the fetch any more.
// clang-format off
EM_JS(void, soggiornoAbortFetch, (unsigned int id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) {
        xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
        xhr.abort();
    }
});
// clang-format on

std::uint64_t nextTransferId() {
    static std::uint64_t next = 1;
    return next++;
}

// An empty weak_ptr means "no owner"; one made from an owner that has since gone is not empty.
bool hasOwner(const std::weak_ptr<const void>& owner) {
    const std::weak_ptr<const void> none;
    return owner.owner_before(none) || none.owner_before(owner);
}

// http and https, or an address relative to the page (no scheme: nothing like "javascript:" or "data:").
bool isFetchableUrl(const std::string& url) {
    if (url.starts_with("http://") || url.starts_with("https://")) {
        return true;
    }
    const size_t colon = url.find(':');
    return !url.empty() && (colon == std::string::npos || url.find_first_of("/?#") < colon);
}

// Headers the browser sets itself and refuses from a page (with a console warning each time).
bool browserOwnsHeader(const std::string& name) {
    static constexpr const char* owned[] = {"accept-charset",
                                            "accept-encoding",
                                            "connection",
                                            "content-length",
                                            "cookie",
                                            "date",
                                            "expect",
                                            "host",
                                            "keep-alive",
                                            "referer",
                                            "te",
                                            "trailer",
                                            "transfer-encoding",
                                            "upgrade",
                                            "user-agent",
                                            "via"};
    const std::string lower = lowerCase(name);
    return std::any_of(std::begin(owned), std::end(owned), [&](const char* o) { return lower == o; });
}

HttpEngine::Transfer* transferOf(emscripten_fetch_t* fetch) {
    return static_cast<HttpEngine::Transfer*>(fetch->userData);
}

} // namespace

HttpEngine::HttpEngine(std::string tempDir, HttpLimits limits)
    : tempDir_{std::move(tempDir)}, limits_{limits} {}

HttpEngine::~HttpEngine() {
    cancelAll();
}

HttpRequestRef HttpEngine::newHandle() {
    return std::make_shared<HttpRequestHandle>(weak_from_this(), nextTransferId());
}

std::unique_ptr<HttpEngine::Transfer> HttpEngine::newTransfer(std::weak_ptr<const void> owner) {
    auto transfer = std::make_unique<Transfer>();
    transfer->handle = newHandle();
    transfer->owner = std::move(owner);
    transfer->engine = this;
    transfer->startedMs = emscripten_get_now();
    transfer->progressMs = transfer->startedMs;
    return transfer;
}

HttpRequestRef HttpEngine::request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner) {
    std::unique_ptr<Transfer> transfer = newTransfer(std::move(owner));
    transfer->onAnswer = std::move(done);
    transfer->maxBytes = limits_.maxBodyBytes;
    return send(std::move(transfer), req, 0);
}

HttpRequestRef HttpEngine::download(std::string url, std::string fileName, DownloadCompletion done,
                                    std::weak_ptr<const void> owner) {
    std::unique_ptr<Transfer> transfer = newTransfer(std::move(owner));
    transfer->onFile = std::move(done);
    transfer->maxBytes = limits_.maxDownloadBytes;
    transfer->result.fileName = std::move(fileName);
    const std::string& name = transfer->result.fileName;
    if (!isPlainFileName(name)) {
        fail(*transfer, "refused file name \"" + name + "\"");
    } else if (tempDir_.empty()) {
        fail(*transfer, "no temporary folder");
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(tempDir_, ignored);
        // The file is made only when the answer is complete (see finish()): written and renamed in one event,
        // so a write-back of the folder to the browser's storage never meets a partial file that then
        // vanishes.
        transfer->file.emplace(tempDir_, name, transfer->handle->id());
    }
    HttpRequest get;
    get.url = std::move(url);
    return send(std::move(transfer), get, 0);
}

HttpResponse HttpEngine::getBlocking(const std::string& url, long) {
    return {true, "a blocking request cannot be made in the browser: " + url, 0};
}

void HttpEngine::checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                                std::weak_ptr<const void> owner) {
    std::unique_ptr<Transfer> transfer = newTransfer(std::move(owner));
    transfer->onAnswer = std::move(done);
    transfer->maxBytes = limits_.maxBodyBytes;
    HttpRequest get;
    get.url = url;
    send(std::move(transfer), get, timeoutMs > 0 ? timeoutMs : 5000);
}

HttpRequestRef HttpEngine::send(std::unique_ptr<Transfer> transfer, const HttpRequest& req, long timeoutMs) {
    HttpRequestRef handle = transfer->handle;
    const bool failed = transfer->response.isError || transfer->result.isError;
    const std::string method = upperCase(req.method);
    if (!failed && !isMethodToken(method)) {
        fail(*transfer, "invalid request method \"" + req.method + "\"");
    } else if (!failed && !std::all_of(req.headers.begin(), req.headers.end(), isSendableHeader)) {
        fail(*transfer, "invalid request header");
    } else if (!failed && !isFetchableUrl(req.url)) {
        fail(*transfer, "cannot set up a request for " + req.url);
    }
    if (transfer->response.isError || transfer->result.isError) {
        ready_.push_back(std::move(transfer));
        return handle;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.onsuccess = &HttpEngine::onSuccess;
    attr.onerror = &HttpEngine::onError;
    attr.onprogress = &HttpEngine::onProgress;
    attr.onreadystatechange = &HttpEngine::onStateChange;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max<long>(timeoutMs, 0));
    attr.userData = transfer.get();
    // Copied by emscripten_fetch(), as is the body (read before it returns).
    std::vector<const char*> headers;
    for (const HttpHeader& header : req.headers) {
        if (browserOwnsHeader(header.name)) {
            continue;
        }
        headers.push_back(header.name.c_str());
        headers.push_back(header.value.c_str());
    }
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    const bool sendsBody = method != "GET" && method != "HEAD";
    if (sendsBody) {
        attr.requestData = req.body.data();
        attr.requestDataSize = req.body.size();
    }
    Transfer& started = *transfer;
    active_.emplace(handle->id(), std::move(transfer));
    // Callbacks come only from later events of the page, never from inside this call.
    started.fetch = emscripten_fetch(&attr, req.url.c_str());
    if (started.fetch == nullptr) {
        fail(started, "cannot start the transfer");
        settle(started);
    }
    return handle;
}

void HttpEngine::fail(Transfer& transfer, std::string text) {
    if (transfer.onFile) {
        transfer.file.reset();
        transfer.result.isError = true;
        transfer.result.path.clear();
        transfer.result.errorText = std::move(text);
    } else {
        transfer.response = HttpResponse{true, std::move(text), transfer.response.status};
    }
}

// The transfer has its result: it leaves the fetch machinery and waits for the next pump.
void HttpEngine::settle(Transfer& transfer) {
    stop(transfer);
    const auto entry = active_.find(transfer.handle->id());
    if (entry == active_.end()) {
        return;
    }
    std::unique_ptr<Transfer> owned = std::move(entry->second);
    active_.erase(entry);
    ready_.push_back(std::move(owned));
}

void HttpEngine::stop(Transfer& transfer) {
    emscripten_fetch_t* fetch = transfer.fetch;
    if (fetch == nullptr) {
        return;
    }
    transfer.fetch = nullptr;
    if (fetch->readyState != 4) { // not DONE: the page's request is still running
        soggiornoAbortFetch(fetch->id);
    }
    // Closing a running fetch would report it through onerror: nothing of it may call back now.
    fetch->__attributes.onsuccess = nullptr;
    fetch->__attributes.onerror = nullptr;
    fetch->__attributes.onprogress = nullptr;
    fetch->__attributes.onreadystatechange = nullptr;
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
}

void HttpEngine::onSuccess(emscripten_fetch_t* fetch) {
    if (Transfer* transfer = transferOf(fetch)) {
        transfer->engine->finish(*transfer, fetch, false);
    }
}

void HttpEngine::onError(emscripten_fetch_t* fetch) {
    if (Transfer* transfer = transferOf(fetch)) {
        // Status 0: no answer at all (refused, timed out, aborted). Otherwise an HTTP answer, a 404 page say.
        transfer->engine->finish(*transfer, fetch, fetch->status == 0);
    }
}

void HttpEngine::onStateChange(emscripten_fetch_t* fetch) {
    if (Transfer* transfer = transferOf(fetch); transfer != nullptr && fetch->readyState >= 2) {
        transfer->headersSeen = true;
        transfer->progressMs = emscripten_get_now();
    }
}

void HttpEngine::onProgress(emscripten_fetch_t* fetch) {
    Transfer* transfer = transferOf(fetch);
    if (transfer == nullptr) {
        return;
    }
    transfer->headersSeen = true;
    transfer->progressMs = emscripten_get_now();
    // The announced or the received length over the cap ends the transfer before the rest arrives.
    if (fetch->totalBytes > transfer->maxBytes || fetch->dataOffset > transfer->maxBytes) {
        transfer->engine->fail(*transfer, capText(transfer->maxBytes));
        transfer->engine->settle(*transfer);
    }
}

void HttpEngine::finish(Transfer& transfer, emscripten_fetch_t* fetch, bool transportFailed) {
    const long status = fetch->status;
    const std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
    if (transportFailed) {
        fail(transfer, fetch->statusText[0] != '\0' ? std::string(fetch->statusText)
                                                    : "no answer from " + std::string(fetch->url));
    } else if (bytes > transfer.maxBytes) {
        fail(transfer, capText(transfer.maxBytes));
    } else if (transfer.onFile) {
        std::string error;
        if (status >= 400) {
            // An error page is not the file: keeping it would be reused as a cached file on later visits.
            fail(transfer, "HTTP status " + std::to_string(status));
        } else if (!transfer.file->open(error) || !transfer.file->write(fetch->data, bytes) ||
                   !transfer.file->commit(error)) {
            fail(transfer, error.empty() ? "cannot write " + transfer.result.fileName : error);
        } else {
            transfer.result.path = transfer.file->finalPath();
            transfer.file.reset();
            persistTempFolderSoon();
        }
    } else {
        transfer.response = HttpResponse{false, std::string(fetch->data, bytes), status};
    }
    settle(transfer);
}

void HttpEngine::checkTimeouts() {
    const double now = emscripten_get_now();
    std::vector<Transfer*> late;
    for (auto& [id, transfer] : active_) {
        const bool noAnswer = !transfer->headersSeen && now - transfer->startedMs > limits_.connectTimeoutMs;
        const bool stalled =
            now - transfer->progressMs > static_cast<double>(limits_.stallTimeoutSeconds) * 1000.0;
        if (noAnswer || stalled) {
            fail(*transfer, noAnswer ? "no answer within " + std::to_string(limits_.connectTimeoutMs) + " ms"
                                     : "the transfer stalled");
            late.push_back(transfer.get());
        }
    }
    for (Transfer* transfer : late) {
        settle(*transfer);
    }
}

void HttpEngine::deliver(Transfer& transfer) {
    if (hasOwner(transfer.owner) && transfer.owner.expired()) {
        return;
    }
    if (transfer.onFile) {
        transfer.onFile(transfer.result);
    } else if (transfer.onAnswer) {
        transfer.onAnswer(transfer.response);
    }
}

void HttpEngine::pump() {
    checkTimeouts();
    // Completions may send, cancel or pump again: they run from a list of our own.
    std::vector<std::unique_ptr<Transfer>> finished = std::move(ready_);
    ready_.clear();
    bool holding = false;
    for (std::unique_ptr<Transfer>& transfer : finished) {
        HttpRequestHandle& handle = *transfer->handle;
        if (handle.cancelled()) {
            continue;
        }
        // Held answers keep their order: every answer after the first held one waits with it. Downloads are
        // never held (the face itself comes as one).
        if (transfer->onAnswer) {
            holding = holding || (gate_ && !transfer->response.isError && gate_(transfer->response.text));
            if (holding) {
                ready_.push_back(std::move(transfer));
                continue;
            }
        }
        handle.done_ = true;
        deliver(*transfer);
    }
}

bool HttpEngine::wait(long) {
    // Nothing to wait on inside a page: its events arrive between frames. True when one has, so the
    // caller pumps, as with the native client.
    return !ready_.empty();
}

void HttpEngine::cancel(std::uint64_t id) {
    if (const auto entry = active_.find(id); entry != active_.end()) {
        std::unique_ptr<Transfer> transfer = std::move(entry->second);
        active_.erase(entry);
        stop(*transfer);
        transfer->handle->cancelled_ = true;
        transfer->handle->done_ = true;
        return;
    }
    const auto waiting =
        std::find_if(ready_.begin(), ready_.end(), [id](const auto& t) { return t->handle->id() == id; });
    if (waiting != ready_.end()) {
        (*waiting)->handle->cancelled_ = true;
        (*waiting)->handle->done_ = true;
        ready_.erase(waiting);
    }
}

void HttpEngine::cancelAll() {
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active = std::move(active_);
    active_.clear();
    std::vector<std::unique_ptr<Transfer>> ready = std::move(ready_);
    ready_.clear();
    for (auto& [id, transfer] : active) {
        stop(*transfer);
        transfer->handle->cancelled_ = true;
        transfer->handle->done_ = true;
    }
    for (auto& transfer : ready) {
        transfer->handle->cancelled_ = true;
        transfer->handle->done_ = true;
    }
}

} // namespace eng::detail
