#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "engine/net/curl_handles.h"
#include "engine/net/download_file.h"
#include "engine/net/http_client.h"

namespace eng::detail {

// What every transfer of one client shares.
struct TransferSettings {
    CURLSH* share{nullptr};
    CurlEasyPool* easyPool{nullptr}; // where transfers take their easy handle and give it back
    HttpLimits limits;
    std::string tempDir;
};

// One request or download: its easy handle, where its bytes go, and the completion waiting for it.
class Transfer {
public:
    Transfer(HttpRequestRef handle, std::weak_ptr<const void> owner);
    // The easy handle goes back to its pool: by then it is in no multi handle.
    virtual ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The easy handle to hand to the multi handle, or nullptr when set-up failed (the failure is then
    // ready to deliver without any traffic).
    CURL* easy() const { return easy_.get(); }
    const HttpRequestRef& handle() const { return handle_; }

    // libcurl is done with the transfer: settle the result (close files, rename, read the status).
    virtual void finish(CURLcode code) = 0;
    // Runs the completion unless the owner is gone.
    void deliver();
    // Cancelled: nothing is delivered and nothing may stay behind.
    virtual void discard() {}
    // The transfer cannot run: drop the easy handle and deliver this text as the failure.
    virtual void fail(std::string text) = 0;
    // libcurl ended the transfer with `code`: true when the server closed the connection before any byte of
    // answer and the request may go out again; it is then ready to be handed to libcurl once more, on a new
    // connection. At most once per transfer, and never for a request sent once.
    bool prepareRepeat(CURLcode code);

protected:
    // Takes an easy handle and sets the options all transfers share.
    bool setUpEasy(const std::string& url, const TransferSettings& settings, std::size_t maxBytes);
    // libcurl is done with the easy handle (the transfer has its result, or cannot run): back to the pool.
    void releaseEasy();
    const char* errorBuffer() const { return errorBuffer_; }
    long responseStatus() const;
    virtual void runCompletion() = 0;
    // Takes one block of the answer; false aborts the transfer.
    virtual bool accept(const char* data, std::size_t size) = 0;

    CurlEasyPtr easy_;
    CurlHeaderList headers_;
    bool sendOnce_{false};

private:
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);
    bool ownerGone() const;

    HttpRequestRef handle_;
    std::weak_ptr<const void> owner_;
    CurlEasyPool* easyPool_{nullptr};
    char errorBuffer_[CURL_ERROR_SIZE]{};
    std::size_t receivedBytes_{0};
    bool repeated_{false};
};

class RequestTransfer final : public Transfer {
public:
    RequestTransfer(HttpRequestRef handle, std::weak_ptr<const void> owner, HttpCompletion done);
    // False when the request cannot be sent as given; the failure is then ready to deliver.
    bool setUp(const HttpRequest& request, const TransferSettings& settings);
    void finish(CURLcode code) override;
    void fail(std::string text) override;

private:
    void runCompletion() override;
    bool accept(const char* data, std::size_t size) override;

    HttpCompletion done_;
    HttpResponse response_;
    std::size_t maxBytes_{0};
    bool overCap_{false};
};

class DownloadTransfer final : public Transfer {
public:
    DownloadTransfer(HttpRequestRef handle, std::weak_ptr<const void> owner, DownloadCompletion done,
                     std::string fileName);
    bool setUp(const std::string& url, const TransferSettings& settings);
    void finish(CURLcode code) override;
    void fail(std::string text) override;
    void discard() override;

private:
    void runCompletion() override;
    bool accept(const char* data, std::size_t size) override;

    DownloadCompletion done_;
    DownloadResult result_;
    std::optional<DownloadFile> file_;
    std::size_t maxBytes_{0};
    bool overCap_{false};
    bool writeFailed_{false};
};

} // namespace eng::detail
