#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/curl_handles.h"
#include "engine/net/http_client.h"
#include "engine/net/transfer.h"

namespace eng::detail {

// The client's machinery: one multi handle (its connection cache gives keep-alive reuse), a share for
// DNS and TLS sessions, the transfers in flight and the failures waiting for the next pump.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
public:
    HttpEngine(std::string tempDir, HttpLimits limits);
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    HttpRequestRef request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner);
    HttpRequestRef download(std::string url, std::string fileName, DownloadCompletion done,
                            std::weak_ptr<const void> owner);
    HttpResponse getBlocking(const std::string& url, long timeoutMs);
    // The blocking GET, answered before it returns.
    void checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                        std::weak_ptr<const void> owner);
    void pump();
    bool wait(long maxWaitMs);
    std::size_t inFlight() const { return active_.size() + ready_.size(); }
    void cancel(std::uint64_t id);
    void cancelAll();
    const std::string& tempDir() const { return settings_.tempDir; }

private:
    HttpRequestRef newHandle();
    // Hands a prepared transfer to libcurl, or queues its failure for the next pump.
    void start(std::unique_ptr<Transfer> transfer, bool prepared);
    std::vector<std::unique_ptr<Transfer>> collectFinished();
    void sendStarted();
    // Moves the transfers libcurl has ended into `finished`, or hands them back to libcurl when they are to
    // go out again; true when one was handed back.
    bool takeEnded(std::vector<std::unique_ptr<Transfer>>& finished);
    void forget(Transfer& transfer);

    CurlSharePtr share_;
    CurlMultiPtr multi_;
    TransferSettings settings_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active_;
    std::vector<std::unique_ptr<Transfer>> ready_;
    std::uint64_t started_{0}; // transfers handed to libcurl so far
};

} // namespace eng::detail
