#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/download_file.h"
#include "engine/net/http_client.h"

struct emscripten_fetch_t;

namespace eng::detail {

// The client's machinery in the browser: the Fetch API (emscripten_fetch, asynchronous, its callbacks on the
// main thread between frames). The rules are the native client's: completions run only inside pump(), a
// cancelled request never completes, an owner that has gone completes into nothing, answers and downloads are
// capped, downloads land in the temporary folder under a partial name renamed when complete, a transfer that
// gets no answer or moves no byte for too long fails. Neither emscripten_fetch nor the page's request object
// sends a request again by itself, so a sendOnce request leaves this client once.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
public:
    HttpEngine(std::string tempDir, HttpLimits limits);
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    HttpRequestRef request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner);
    HttpRequestRef download(std::string url, std::string fileName, DownloadCompletion done,
                            std::weak_ptr<const void> owner);
    // A page cannot wait for the network: always an error answer, at once.
    HttpResponse getBlocking(const std::string& url, long timeoutMs);
    void checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                        std::weak_ptr<const void> owner);
    void pump();
    bool wait(long maxWaitMs);
    std::size_t inFlight() const { return active_.size() + ready_.size(); }
    void cancel(std::uint64_t id);
    void cancelAll();
    const std::string& tempDir() const { return tempDir_; }
    void setAnswerGate(HttpClient::AnswerGate gate) { gate_ = std::move(gate); }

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
        HttpEngine* engine{nullptr};
    };

private:
    HttpRequestRef newHandle();
    std::unique_ptr<Transfer> newTransfer(std::weak_ptr<const void> owner);
    HttpRequestRef send(std::unique_ptr<Transfer> transfer, const HttpRequest& req, long timeoutMs);
    void fail(Transfer& transfer, std::string text);
    void settle(Transfer& transfer);
    void checkTimeouts();
    void stop(Transfer& transfer);
    static void deliver(Transfer& transfer);
    static void onSuccess(emscripten_fetch_t* fetch);
    static void onError(emscripten_fetch_t* fetch);
    static void onProgress(emscripten_fetch_t* fetch);
    static void onStateChange(emscripten_fetch_t* fetch);
    void finish(Transfer& transfer, emscripten_fetch_t* fetch, bool transportFailed);

    std::string tempDir_;
    HttpLimits limits_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active_;
    std::vector<std::unique_ptr<Transfer>> ready_;
    HttpClient::AnswerGate gate_;
};

} // namespace eng::detail
