#include "engine/net/http_engine.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "engine/net/blocking_get.h"
#include "engine/net/curl_handles.h"
#include "engine/net/transfer.h"

namespace eng::detail {
namespace {

// Process-wide, so partial download names of two clients on one folder never meet.
std::uint64_t nextTransferId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

} // namespace

// libcurl's side: one multi handle (its connection cache gives keep-alive reuse), a share for DNS and TLS
// sessions, the easy handles kept for the next transfers, the transfers in flight and the failures waiting
// for the next pump. The transfers go first and the share last: a handle leaves the share before it ends.
struct HttpEngine::Backend {
    CurlSharePtr share;
    CurlMultiPtr multi;
    CurlEasyPool easyPool;
    TransferSettings settings;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> ready;
    std::uint64_t started{0}; // transfers handed to libcurl so far
    // How many transfers libcurl had running after its last perform, or -1 when one was handed to it or taken
    // from it since (the count then tells nothing about which have ended).
    int runningAfterPerform{-1};

    // Hands a prepared transfer to libcurl, or queues its failure for the next pump.
    void start(std::unique_ptr<Transfer> transfer, bool prepared);
    // Lets libcurl move what it can without waiting; how many transfers are still running.
    int perform();
    // True when the last perform ended a transfer that waits for a pump, as far as its count tells.
    bool endedAtLastPerform() const {
        return runningAfterPerform >= 0 && static_cast<std::size_t>(runningAfterPerform) < active.size();
    }
    std::vector<std::unique_ptr<Transfer>> collectFinished();
    void sendStarted();
    // Moves what has come or can go without waiting; true when a transfer has ended and waits for a pump.
    bool moveBytes();
    // Moves the transfers libcurl has ended into `finished`, or hands them back to libcurl when they are to
    // go out again; true when one was handed back.
    bool takeEnded(std::vector<std::unique_ptr<Transfer>>& finished);
    void forget(Transfer& transfer);
};

HttpEngine::HttpEngine(std::string tempDir, HttpLimits limits) : backend_{std::make_unique<Backend>()} {
    Backend& b = *backend_;
    b.settings.tempDir = std::move(tempDir);
    b.settings.limits = limits;
    b.settings.easyPool = &b.easyPool;
    if (!ensureCurlGlobal()) {
        return;
    }
    b.share.reset(curl_share_init());
    if (b.share) {
        // One thread uses these handles, so the share needs no lock callbacks.
        curl_share_setopt(b.share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(b.share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    b.settings.share = b.share.get();
    b.multi.reset(curl_multi_init());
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
    const bool prepared = transfer->setUp(req, backend_->settings);
    backend_->start(std::move(transfer), prepared);
    return handle;
}

HttpRequestRef HttpEngine::download(std::string url, std::string fileName, DownloadCompletion done,
                                    std::weak_ptr<const void> owner) {
    HttpRequestRef handle = newHandle();
    auto transfer =
        std::make_unique<DownloadTransfer>(handle, std::move(owner), std::move(done), std::move(fileName));
    const bool prepared = transfer->setUp(url, backend_->settings);
    backend_->start(std::move(transfer), prepared);
    return handle;
}

void HttpEngine::Backend::start(std::unique_ptr<Transfer> transfer, bool prepared) {
    if (prepared && !multi) {
        transfer->fail("HTTP transport unavailable");
        prepared = false;
    }
    if (prepared && curl_multi_add_handle(multi.get(), transfer->easy()) != CURLM_OK) {
        transfer->fail("cannot start the transfer");
        prepared = false;
    }
    if (!prepared) {
        ready.push_back(std::move(transfer));
        return;
    }
    const std::uint64_t id = transfer->handle()->id();
    active.emplace(id, std::move(transfer));
    ++started;
    runningAfterPerform = -1;
}

int HttpEngine::Backend::perform() {
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    runningAfterPerform = running;
    return running;
}

HttpResponse HttpEngine::getBlocking(const std::string& url, long timeoutMs) {
    return performBlockingGet(url, timeoutMs, backend_->settings);
}

void HttpEngine::checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                                std::weak_ptr<const void>) {
    // Answered before the call returns, so the caller (the owner) is still there.
    const HttpResponse answer = getBlocking(url, timeoutMs);
    if (done) {
        done(answer);
    }
}

std::vector<std::unique_ptr<Transfer>> HttpEngine::Backend::collectFinished() {
    std::vector<std::unique_ptr<Transfer>> finished = std::move(ready);
    ready.clear();
    // Each transfer goes as far as it can without waiting: a connection established since the last round
    // gets its request now, not a frame later. A server gives a new connection only so long to send its
    // first request, and a slow frame must not spend that time.
    constexpr int maxRounds = 4;
    for (int round = 0; round < maxRounds && multi && !active.empty(); ++round) {
        const int running = perform();
        const bool repeating = takeEnded(finished);
        int readyCount = 0;
        if (!repeating &&
            (running == 0 || curl_multi_poll(multi.get(), nullptr, 0, 0, &readyCount) != CURLM_OK ||
             readyCount == 0)) {
            break;
        }
    }
    return finished;
}

bool HttpEngine::Backend::takeEnded(std::vector<std::unique_ptr<Transfer>>& finished) {
    bool repeating = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        char* privateData = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
        curl_multi_remove_handle(multi.get(), easy);
        // Every easy handle in the multi handle belongs to a transfer in `active`.
        const auto* endedTransfer = reinterpret_cast<const Transfer*>(privateData);
        const auto entry = active.find(endedTransfer->handle()->id());
        if (entry == active.end()) {
            continue;
        }
        if (entry->second->prepareRepeat(code) && curl_multi_add_handle(multi.get(), easy) == CURLM_OK) {
            repeating = true;
            runningAfterPerform = -1;
            continue;
        }
        std::unique_ptr<Transfer> transfer = std::move(entry->second);
        active.erase(entry);
        transfer->finish(code);
        finished.push_back(std::move(transfer));
    }
    return repeating;
}

void HttpEngine::pump() {
    // Completions may send, cancel or pump again: they run from a list of our own.
    std::vector<std::unique_ptr<Transfer>> finished = backend_->collectFinished();
    const std::uint64_t startedBefore = backend_->started;
    for (std::unique_ptr<Transfer>& transfer : finished) {
        HttpRequestHandle& handle = *transfer->handle();
        if (handle.cancelled_) {
            continue;
        }
        handle.done_ = true;
        transfer->deliver();
    }
    if (backend_->started != startedBefore) {
        backend_->sendStarted();
    }
}

void HttpEngine::Backend::sendStarted() {
    // What completions have just started goes out now, not a pump later: in a chain of downloads each one
    // waits for its answer only. Ended transfers stay queued in the multi handle for the next pump.
    constexpr int maxRounds = 4;
    for (int round = 0; round < maxRounds && multi && !active.empty(); ++round) {
        const int running = perform();
        int readyCount = 0;
        if (running == 0 || curl_multi_poll(multi.get(), nullptr, 0, 0, &readyCount) != CURLM_OK ||
            readyCount == 0) {
            break;
        }
    }
}

bool HttpEngine::wait(long maxWaitMs) {
    Backend& b = *backend_;
    if (!b.ready.empty()) {
        return true;
    }
    if (!b.multi || b.active.empty()) {
        return false;
    }
    if (maxWaitMs <= 0) {
        return b.moveBytes();
    }
    // A transfer that has ended already (its answer came in while the next request went out) leaves no socket
    // to wait on: polling would sleep the whole time while the chain stands still. The count of the last
    // perform tells so without another, unless transfers came or went since.
    if (b.endedAtLastPerform() || (b.runningAfterPerform < 0 && b.moveBytes())) {
        return true;
    }
    curl_multi_poll(b.multi.get(), nullptr, 0, static_cast<int>(std::min<long>(maxWaitMs, 60000)), nullptr);
    return b.moveBytes();
}

bool HttpEngine::Backend::moveBytes() {
    // Moving the bytes that came keeps transfers going while the caller sleeps on; whether one ended is what
    // tells the caller to pump.
    perform();
    return endedAtLastPerform();
}

std::size_t HttpEngine::inFlight() const {
    return backend_->active.size() + backend_->ready.size();
}

void HttpEngine::Backend::forget(Transfer& transfer) {
    HttpRequestHandle& handle = *transfer.handle();
    handle.cancelled_ = true;
    handle.done_ = true;
    runningAfterPerform = -1;
    if (multi && transfer.easy() != nullptr) {
        curl_multi_remove_handle(multi.get(), transfer.easy());
    }
    transfer.discard();
}

void HttpEngine::cancel(std::uint64_t id) {
    Backend& b = *backend_;
    if (const auto entry = b.active.find(id); entry != b.active.end()) {
        std::unique_ptr<Transfer> transfer = std::move(entry->second);
        b.active.erase(entry);
        b.forget(*transfer);
        return;
    }
    const auto waiting = std::find_if(b.ready.begin(), b.ready.end(),
                                      [id](const auto& transfer) { return transfer->handle()->id() == id; });
    if (waiting != b.ready.end()) {
        std::unique_ptr<Transfer> transfer = std::move(*waiting);
        b.ready.erase(waiting);
        b.forget(*transfer);
    }
}

void HttpEngine::cancelAll() {
    Backend& b = *backend_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active = std::move(b.active);
    b.active.clear();
    std::vector<std::unique_ptr<Transfer>> ready = std::move(b.ready);
    b.ready.clear();
    for (auto& [id, transfer] : active) {
        b.forget(*transfer);
    }
    for (auto& transfer : ready) {
        b.forget(*transfer);
    }
}

const std::string& HttpEngine::tempDir() const {
    return backend_->settings.tempDir;
}

void HttpEngine::setAnswerGate(HttpClient::AnswerGate) {
    // Native faces are all on the device: no answer ever waits for one.
}

void HttpEngine::setArrivalListener(std::function<void()>) {
    // The native loop waits on the transfers themselves (wait()) and pumps as soon as one has its result.
}

} // namespace eng::detail
