#include "engine/net/http_engine.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/device/web_storage.h"
#include "engine/net/download_file.h"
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

} // namespace

// The browser's side: the Fetch API (emscripten_fetch, asynchronous, its callbacks on the main thread between
// frames). A transfer that gets no answer or moves no byte for too long fails. Neither emscripten_fetch nor
// the page's request object sends a request again by itself, so a sendOnce request leaves this client once.
struct HttpEngine::Backend {
    // One fetch: what it sends, where its answer goes, and the completion waiting for it.
    struct Transfer {
        HttpRequestRef handle;
        std::weak_ptr<const void> owner;
        HttpCompletion onAnswer;   // requests
        DownloadCompletion onFile; // downloads
        HttpResponse response;     // requests: the answer or the failure
        DownloadResult result;     // downloads
        std::optional<DownloadFile> file;
        emscripten_fetch_t* fetch{nullptr};
        std::size_t maxBytes{0};
        double startedMs{0};
        double progressMs{0}; // last time a byte or a header arrived
        bool headersSeen{false};
        Backend* backend{nullptr};
    };

    std::string tempDir;
    HttpLimits limits;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> ready;
    HttpClient::AnswerGate gate;
    std::function<void()> arrived;

    std::unique_ptr<Transfer> newTransfer(HttpRequestRef handle, std::weak_ptr<const void> owner);
    HttpRequestRef send(std::unique_ptr<Transfer> transfer, const HttpRequest& req, long timeoutMs);
    static void fail(Transfer& transfer, std::string text);
    void settle(Transfer& transfer);
    void announce() const;
    void checkTimeouts();
    static void stop(Transfer& transfer);
    static void deliver(Transfer& transfer);
    static void onSuccess(emscripten_fetch_t* fetch);
    static void onError(emscripten_fetch_t* fetch);
    static void onProgress(emscripten_fetch_t* fetch);
    static void onStateChange(emscripten_fetch_t* fetch);
    void finish(Transfer& transfer, emscripten_fetch_t* fetch, bool transportFailed);
};

namespace {

using Transfer = HttpEngine::Backend::Transfer;

Transfer* transferOf(emscripten_fetch_t* fetch) {
    return static_cast<Transfer*>(fetch->userData);
}

} // namespace

HttpEngine::HttpEngine(std::string tempDir, HttpLimits limits) : backend_{std::make_unique<Backend>()} {
    backend_->tempDir = std::move(tempDir);
    backend_->limits = limits;
}

HttpEngine::~HttpEngine() {
    cancelAll();
}

HttpRequestRef HttpEngine::newHandle() {
    return std::make_shared<HttpRequestHandle>(weak_from_this(), nextTransferId());
}

std::unique_ptr<Transfer> HttpEngine::Backend::newTransfer(HttpRequestRef handle,
                                                           std::weak_ptr<const void> owner) {
    auto transfer = std::make_unique<Transfer>();
    transfer->handle = std::move(handle);
    transfer->owner = std::move(owner);
    transfer->backend = this;
    transfer->startedMs = emscripten_get_now();
    transfer->progressMs = transfer->startedMs;
    return transfer;
}

HttpRequestRef HttpEngine::request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner) {
    std::unique_ptr<Transfer> transfer = backend_->newTransfer(newHandle(), std::move(owner));
    transfer->onAnswer = std::move(done);
    transfer->maxBytes = backend_->limits.maxBodyBytes;
    return backend_->send(std::move(transfer), req, 0);
}

HttpRequestRef HttpEngine::download(std::string url, std::string fileName, DownloadCompletion done,
                                    std::weak_ptr<const void> owner) {
    std::unique_ptr<Transfer> transfer = backend_->newTransfer(newHandle(), std::move(owner));
    transfer->onFile = std::move(done);
    transfer->maxBytes = backend_->limits.maxDownloadBytes;
    transfer->result.fileName = std::move(fileName);
    const std::string& name = transfer->result.fileName;
    const std::string& dir = backend_->tempDir;
    if (!isPlainFileName(name)) {
        Backend::fail(*transfer, "refused file name \"" + name + "\"");
    } else if (dir.empty()) {
        Backend::fail(*transfer, "no temporary folder");
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        // The file is made only when the answer is complete (see finish()): written and renamed in one event,
        // so a write-back of the folder to the browser's storage never meets a partial file that then
        // vanishes.
        transfer->file.emplace(dir, name, transfer->handle->id());
    }
    HttpRequest get;
    get.url = std::move(url);
    return backend_->send(std::move(transfer), get, 0);
}

HttpResponse HttpEngine::getBlocking(const std::string& url, long) {
    return {true, "a blocking request cannot be made in the browser: " + url, 0};
}

void HttpEngine::checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                                std::weak_ptr<const void> owner) {
    std::unique_ptr<Transfer> transfer = backend_->newTransfer(newHandle(), std::move(owner));
    transfer->onAnswer = std::move(done);
    transfer->maxBytes = backend_->limits.maxBodyBytes;
    HttpRequest get;
    get.url = url;
    backend_->send(std::move(transfer), get, timeoutMs > 0 ? timeoutMs : 5000);
}

HttpRequestRef HttpEngine::Backend::send(std::unique_ptr<Transfer> transfer, const HttpRequest& req,
                                         long timeoutMs) {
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
        ready.push_back(std::move(transfer));
        announce();
        return handle;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.onsuccess = &Backend::onSuccess;
    attr.onerror = &Backend::onError;
    attr.onprogress = &Backend::onProgress;
    attr.onreadystatechange = &Backend::onStateChange;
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
    active.emplace(handle->id(), std::move(transfer));
    // Callbacks come only from later events of the page, never from inside this call.
    started.fetch = emscripten_fetch(&attr, req.url.c_str());
    if (started.fetch == nullptr) {
        fail(started, "cannot start the transfer");
        settle(started);
    }
    return handle;
}

void HttpEngine::Backend::fail(Transfer& transfer, std::string text) {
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
void HttpEngine::Backend::settle(Transfer& transfer) {
    stop(transfer);
    const auto entry = active.find(transfer.handle->id());
    if (entry == active.end()) {
        return;
    }
    std::unique_ptr<Transfer> owned = std::move(entry->second);
    active.erase(entry);
    ready.push_back(std::move(owned));
    announce();
}

void HttpEngine::Backend::announce() const {
    if (arrived) {
        arrived();
    }
}

void HttpEngine::Backend::stop(Transfer& transfer) {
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

void HttpEngine::Backend::onSuccess(emscripten_fetch_t* fetch) {
    if (Transfer* transfer = transferOf(fetch)) {
        transfer->backend->finish(*transfer, fetch, false);
    }
}

void HttpEngine::Backend::onError(emscripten_fetch_t* fetch) {
    if (Transfer* transfer = transferOf(fetch)) {
        // Status 0: no answer at all (refused, timed out, aborted). Otherwise an HTTP answer, a 404 page say.
        transfer->backend->finish(*transfer, fetch, fetch->status == 0);
    }
}

void HttpEngine::Backend::onStateChange(emscripten_fetch_t* fetch) {
    if (Transfer* transfer = transferOf(fetch); transfer != nullptr && fetch->readyState >= 2) {
        transfer->headersSeen = true;
        transfer->progressMs = emscripten_get_now();
    }
}

void HttpEngine::Backend::onProgress(emscripten_fetch_t* fetch) {
    Transfer* transfer = transferOf(fetch);
    if (transfer == nullptr) {
        return;
    }
    transfer->headersSeen = true;
    transfer->progressMs = emscripten_get_now();
    // The announced or the received length over the cap ends the transfer before the rest arrives.
    if (fetch->totalBytes > transfer->maxBytes || fetch->dataOffset > transfer->maxBytes) {
        transfer->backend->fail(*transfer, capText(transfer->maxBytes));
        transfer->backend->settle(*transfer);
    }
}

void HttpEngine::Backend::finish(Transfer& transfer, emscripten_fetch_t* fetch, bool transportFailed) {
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

void HttpEngine::Backend::checkTimeouts() {
    const double now = emscripten_get_now();
    std::vector<Transfer*> late;
    for (auto& [id, transfer] : active) {
        const bool noAnswer = !transfer->headersSeen && now - transfer->startedMs > limits.connectTimeoutMs;
        const bool stalled =
            now - transfer->progressMs > static_cast<double>(limits.stallTimeoutSeconds) * 1000.0;
        if (noAnswer || stalled) {
            fail(*transfer, noAnswer ? "no answer within " + std::to_string(limits.connectTimeoutMs) + " ms"
                                     : "the transfer stalled");
            late.push_back(transfer.get());
        }
    }
    for (Transfer* transfer : late) {
        settle(*transfer);
    }
}

void HttpEngine::Backend::deliver(Transfer& transfer) {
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
    Backend& b = *backend_;
    b.checkTimeouts();
    // Completions may send, cancel or pump again: they run from a list of our own.
    std::vector<std::unique_ptr<Transfer>> finished = std::move(b.ready);
    b.ready.clear();
    bool holding = false;
    for (std::unique_ptr<Transfer>& transfer : finished) {
        HttpRequestHandle& handle = *transfer->handle;
        if (handle.cancelled()) {
            continue;
        }
        // Held answers keep their order: every answer after the first held one waits with it. Downloads are
        // never held (the face itself comes as one).
        if (transfer->onAnswer) {
            holding = holding || (b.gate && !transfer->response.isError && b.gate(transfer->response.text));
            if (holding) {
                b.ready.push_back(std::move(transfer));
                continue;
            }
        }
        handle.done_ = true;
        Backend::deliver(*transfer);
    }
}

bool HttpEngine::wait(long) {
    // Nothing to wait on inside a page: its events arrive between frames. True when one has, so the
    // caller pumps, as with the native client.
    return !backend_->ready.empty();
}

std::size_t HttpEngine::inFlight() const {
    return backend_->active.size() + backend_->ready.size();
}

void HttpEngine::cancel(std::uint64_t id) {
    std::map<std::uint64_t, std::unique_ptr<Transfer>>& active = backend_->active;
    std::vector<std::unique_ptr<Transfer>>& ready = backend_->ready;
    if (const auto entry = active.find(id); entry != active.end()) {
        std::unique_ptr<Transfer> transfer = std::move(entry->second);
        active.erase(entry);
        Backend::stop(*transfer);
        transfer->handle->cancelled_ = true;
        transfer->handle->done_ = true;
        return;
    }
    const auto waiting =
        std::find_if(ready.begin(), ready.end(), [id](const auto& t) { return t->handle->id() == id; });
    if (waiting != ready.end()) {
        (*waiting)->handle->cancelled_ = true;
        (*waiting)->handle->done_ = true;
        ready.erase(waiting);
    }
}

void HttpEngine::cancelAll() {
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active = std::move(backend_->active);
    backend_->active.clear();
    std::vector<std::unique_ptr<Transfer>> ready = std::move(backend_->ready);
    backend_->ready.clear();
    for (auto& [id, transfer] : active) {
        Backend::stop(*transfer);
        transfer->handle->cancelled_ = true;
        transfer->handle->done_ = true;
    }
    for (auto& transfer : ready) {
        transfer->handle->cancelled_ = true;
        transfer->handle->done_ = true;
    }
}

const std::string& HttpEngine::tempDir() const {
    return backend_->tempDir;
}

void HttpEngine::setAnswerGate(HttpClient::AnswerGate gate) {
    backend_->gate = std::move(gate);
}

void HttpEngine::setArrivalListener(std::function<void()> arrived) {
    backend_->arrived = std::move(arrived);
}

} // namespace eng::detail
