#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/http_client.h"

namespace eng::detail {

// The client's machinery behind HttpClient, with one back end per platform: libcurl's multi interface
// natively (curl_engine.cpp), the browser's Fetch API in WebAssembly (fetch_engine.cpp). Both keep the same
// rules: completions run only inside pump(), a cancelled request never completes, an owner that has gone
// completes into nothing, answers and downloads are capped, downloads land in the temporary folder under a
// partial name renamed when complete, and a sendOnce request leaves the client once. What each back end keeps
// (handles, transfers in flight, failures waiting for the next pump) is its Backend, defined beside its code.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
public:
    HttpEngine(std::string tempDir, HttpLimits limits);
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    HttpRequestRef request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner);
    HttpRequestRef download(std::string url, std::string fileName, DownloadCompletion done,
                            std::weak_ptr<const void> owner);
    // Natively the blocking GET, answered before it returns; in the browser (a page cannot wait) always an
    // error answer, at once.
    HttpResponse getBlocking(const std::string& url, long timeoutMs);
    void checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                        std::weak_ptr<const void> owner);
    void pump();
    bool wait(long maxWaitMs);
    std::size_t inFlight() const;
    void cancel(std::uint64_t id);
    void cancelAll();
    const std::string& tempDir() const;
    // Held answers are a browser matter (faces fetched on demand); natively the gate is not used.
    void setAnswerGate(HttpClient::AnswerGate gate);
    void setArrivalListener(std::function<void()> arrived);

    struct Backend;

private:
    HttpRequestRef newHandle();

    std::unique_ptr<Backend> backend_;
};

} // namespace eng::detail
