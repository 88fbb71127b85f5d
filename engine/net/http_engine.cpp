#include "engine/net/http_engine.h"

#include <algorithm>
#include <atomic>

#include "engine/net/blocking_get.h"

namespace eng::detail {
namespace {

// Process-wide, so partial download names of two clients on one folder never meet.
std::uint64_t nextTransferId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

} // namespace

HttpEngine::HttpEngine(std::string tempDir, HttpLimits limits) {
    settings_.tempDir = std::move(tempDir);
    settings_.limits = limits;
    if (!ensureCurlGlobal()) {
        return;
    }
    share_.reset(curl_share_init());
    if (share_) {
        // One thread uses these handles, so the share needs no lock callbacks.
        curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    settings_.share = share_.get();
    multi_.reset(curl_multi_init());
}

HttpEngine::~HttpEngine() {
    cancelAll();
}

HttpRequestRef HttpEngine::newHandle() {
    return std::make_shared<HttpRequestHandle>(weak_from_this(), nextTransferId());
}

HttpRequestRef HttpEngine::request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner) {
    HttpRequestRef handle = newHandle();
    auto transfer = std::make_unique<RequestTransfer>(handle, std::move(owner), std::move(done));
    const bool prepared = transfer->setUp(req, settings_);
    start(std::move(transfer), prepared);
    return handle;
}

HttpRequestRef HttpEngine::download(std::string url, std::string fileName, DownloadCompletion done,
                                    std::weak_ptr<const void> owner) {
    HttpRequestRef handle = newHandle();
    auto transfer =
        std::make_unique<DownloadTransfer>(handle, std::move(owner), std::move(done), std::move(fileName));
    const bool prepared = transfer->setUp(url, settings_);
    start(std::move(transfer), prepared);
    return handle;
}

void HttpEngine::start(std::unique_ptr<Transfer> transfer, bool prepared) {
    if (prepared && !multi_) {
        transfer->fail("HTTP transport unavailable");
        prepared = false;
    }
    if (prepared && curl_multi_add_handle(multi_.get(), transfer->easy()) != CURLM_OK) {
        transfer->fail("cannot start the transfer");
        prepared = false;
    }
    if (!prepared) {
        ready_.push_back(std::move(transfer));
        return;
    }
    const std::uint64_t id = transfer->handle()->id();
    active_.emplace(id, std::move(transfer));
    ++started_;
}

HttpResponse HttpEngine::getBlocking(const std::string& url, long timeoutMs) {
    return performBlockingGet(url, timeoutMs, settings_);
}

void HttpEngine::checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                                std::weak_ptr<const void>) {
    // Answered before the call returns, so the caller (the owner) is still there.
    const HttpResponse answer = getBlocking(url, timeoutMs);
    if (done) {
        done(answer);
    }
}

std::vector<std::unique_ptr<Transfer>> HttpEngine::collectFinished() {
    std::vector<std::unique_ptr<Transfer>> finished = std::move(ready_);
    ready_.clear();
    // Each transfer goes as far as it can without waiting: a connection established since the last round
    // gets its request now, not a frame later. A server gives a new connection only so long to send its
    // first request, and a slow frame must not spend that time.
    constexpr int maxRounds = 4;
    for (int round = 0; round < maxRounds && multi_ && !active_.empty(); ++round) {
        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        const bool repeating = takeEnded(finished);
        int ready = 0;
        if (!repeating && (running == 0 || curl_multi_poll(multi_.get(), nullptr, 0, 0, &ready) != CURLM_OK ||
                           ready == 0)) {
            break;
        }
    }
    return finished;
}

bool HttpEngine::takeEnded(std::vector<std::unique_ptr<Transfer>>& finished) {
    bool repeating = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        char* privateData = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
        curl_multi_remove_handle(multi_.get(), easy);
        // Every easy handle in the multi handle belongs to a transfer in active_.
        const auto* endedTransfer = reinterpret_cast<const Transfer*>(privateData);
        const auto entry = active_.find(endedTransfer->handle()->id());
        if (entry == active_.end()) {
            continue;
        }
        if (entry->second->prepareRepeat(code) && curl_multi_add_handle(multi_.get(), easy) == CURLM_OK) {
            repeating = true;
            continue;
        }
        std::unique_ptr<Transfer> transfer = std::move(entry->second);
        active_.erase(entry);
        transfer->finish(code);
        finished.push_back(std::move(transfer));
    }
    return repeating;
}

void HttpEngine::pump() {
    // Completions may send, cancel or pump again: they run from a list of our own.
    std::vector<std::unique_ptr<Transfer>> finished = collectFinished();
    const std::uint64_t startedBefore = started_;
    for (std::unique_ptr<Transfer>& transfer : finished) {
        HttpRequestHandle& handle = *transfer->handle();
        if (handle.cancelled_) {
            continue;
        }
        handle.done_ = true;
        transfer->deliver();
    }
    if (started_ != startedBefore) {
        sendStarted();
    }
}

void HttpEngine::sendStarted() {
    // What completions have just started goes out now, not a pump later: in a chain of downloads each one
    // waits for its answer only. Ended transfers stay queued in the multi handle for the next pump.
    constexpr int maxRounds = 4;
    for (int round = 0; round < maxRounds && multi_ && !active_.empty(); ++round) {
        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        int ready = 0;
        if (running == 0 || curl_multi_poll(multi_.get(), nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) {
            break;
        }
    }
}

bool HttpEngine::wait(long maxWaitMs) {
    if (!ready_.empty()) {
        return true;
    }
    if (!multi_ || active_.empty()) {
        return false;
    }
    if (maxWaitMs > 0) {
        curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(std::min<long>(maxWaitMs, 60000)),
                        nullptr);
    }
    // Moving the bytes that came keeps transfers going while the caller sleeps on; whether one ended is what
    // tells the caller to pump.
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    return static_cast<std::size_t>(running) < active_.size();
}

void HttpEngine::forget(Transfer& transfer) {
    HttpRequestHandle& handle = *transfer.handle();
    handle.cancelled_ = true;
    handle.done_ = true;
    if (multi_ && transfer.easy() != nullptr) {
        curl_multi_remove_handle(multi_.get(), transfer.easy());
    }
    transfer.discard();
}

void HttpEngine::cancel(std::uint64_t id) {
    if (const auto entry = active_.find(id); entry != active_.end()) {
        std::unique_ptr<Transfer> transfer = std::move(entry->second);
        active_.erase(entry);
        forget(*transfer);
        return;
    }
    const auto waiting = std::find_if(ready_.begin(), ready_.end(),
                                      [id](const auto& transfer) { return transfer->handle()->id() == id; });
    if (waiting != ready_.end()) {
        std::unique_ptr<Transfer> transfer = std::move(*waiting);
        ready_.erase(waiting);
        forget(*transfer);
    }
}

void HttpEngine::cancelAll() {
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active = std::move(active_);
    active_.clear();
    std::vector<std::unique_ptr<Transfer>> ready = std::move(ready_);
    ready_.clear();
    for (auto& [id, transfer] : active) {
        forget(*transfer);
    }
    for (auto& transfer : ready) {
        forget(*transfer);
    }
}

} // namespace eng::detail
