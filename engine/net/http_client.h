#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/percent_encoding.h"
#include "engine/scene/scope.h"

namespace eng {

struct HttpHeader {
    std::string name, value;
};

struct HttpRequest {
    std::string method{"GET"};
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body; // sent as is; the caller sets Content-Type in headers when it needs one
    // The request changes something at the far end (a booking, a message): it reaches the server at most
    // once. It goes on a connection of its own that is never reused, and no layer below sends it again.
    // Other requests only read: one that a server closes before any byte of answer is sent once more on
    // a new connection (a kept-alive or new connection the server dropped just as the request went out).
    bool sendOnce{false};
};

struct HttpResponse {
    bool isError{false}; // true only when no answer came at all (transport failure, cap exceeded, ...)
    std::string text;    // the decoded (gzip/deflate undone) body, or the transport's error text when isError
    long status{0};      // informational; the app never looks at it
};

struct DownloadResult {
    bool isError{false};
    std::string fileName; // the name inside the temporary folder
    std::string path;     // full path of the file (valid only when !isError)
    std::string errorText;
    // The file's first bytes as they were written, up to downloadHeadBytes, so that a completion can judge
    // them without reading the file again; empty on error, and where the back end keeps none (the browser's).
    std::string head;
};
inline constexpr std::size_t downloadHeadBytes{1u << 20};

using HttpCompletion = std::function<void(const HttpResponse&)>;
using DownloadCompletion = std::function<void(const DownloadResult&)>;

namespace detail {
class HttpEngine;
}

// A handle to a request in flight. cancel() drops it: its completion never runs.
class HttpRequestHandle : public Cancellable {
public:
    HttpRequestHandle(std::weak_ptr<detail::HttpEngine> engine, std::uint64_t id);

    void cancel() override;
    bool over() const override { return done_; }
    // True once the completion has run or was dropped (cancelled, owner gone): nothing more will happen.
    bool done() const { return done_; }
    bool cancelled() const { return cancelled_; }
    std::uint64_t id() const { return id_; }

private:
    friend class detail::HttpEngine;

    std::weak_ptr<detail::HttpEngine> engine_;
    std::uint64_t id_{0};
    bool done_{false};
    bool cancelled_{false};
};
using HttpRequestRef = std::shared_ptr<HttpRequestHandle>;

struct HttpLimits {
    std::size_t maxBodyBytes{8u << 20};
    std::size_t maxDownloadBytes{16u << 20};
    long connectTimeoutMs{10000};
    // A transfer that moves no byte for this long is given up, so a stalled server never hangs a screen.
    long stallTimeoutSeconds{60};
    long maxRedirects{5};
};

// Asynchronous HTTP on the caller's thread: transfers advance and complete only inside pump().
class HttpClient {
public:
    explicit HttpClient(std::string tempDir, HttpLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // owner: when it has expired by completion time, the completion is not run ("completes into nothing").
    HttpRequestRef request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner = {});
    // GET url into tempDir/fileName: written under a temporary name, renamed when complete. fileName must be
    // a plain file name (no '/', no "..", no leading '.'): otherwise isError with no network traffic.
    HttpRequestRef download(std::string url, std::string fileName, DownloadCompletion done,
                            std::weak_ptr<const void> owner = {});
    // Blocking GET with a time limit (connectivity check). No headers added. Not in the browser (a page
    // cannot wait): there it answers an error at once.
    // The same with a scope as owner: the completion never runs once the scope has ended. A request that only
    // reads and a download are cancelled then; one that changes something (sendOnce) goes on to its end,
    // so the far end never sees half of it, and completes into nothing.
    HttpRequestRef request(HttpRequest req, HttpCompletion done, Scope& owner);
    HttpRequestRef download(std::string url, std::string fileName, DownloadCompletion done, Scope& owner);
    HttpResponse getBlocking(const std::string& url, long timeoutMs = 5000);
    // The connectivity check in the form both platforms have: a GET with a time limit whose answer goes to
    // `done`. Natively it is the blocking GET and `done` runs before this returns; in the browser `done` runs
    // from a later pump, like any completion (not when the owner has gone by then).
    void checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                        std::weak_ptr<const void> owner = {});
    void checkReachable(const std::string& url, long timeoutMs, HttpCompletion done, Scope& owner);
    void pump(); // non-blocking; runs due completions on the calling thread. Called once a frame.
    // Sleeps until a transfer has something to do or maxWaitMs passed, and moves what came; runs no
    // completion. True when a completion is ready for the next pump. For loops that have nothing else to do
    // between pumps (the frame loop at rest, tests, headless idling).
    bool wait(long maxWaitMs);
    std::size_t inFlight() const; // requests + downloads not yet completed
    // Browser build: an answer whose text the gate says is not ready to be read yet (it needs a font face
    // that is still being fetched) is held, with every answer after it, and delivered at a later pump, in
    // order. Natively answers are never held: the gate is not used.
    using AnswerGate = std::function<bool(const std::string& text)>;
    void setAnswerGate(AnswerGate gate);
    // Browser build: told when a transfer has its result (from the page event that brought it, or from the
    // call that failed it), so that its loop can pump between frames rather than at the next animation frame.
    // Never a completion itself. Natively the loop waits on the transfers: the listener is not used.
    void setArrivalListener(std::function<void()> arrived);
    void cancelAll();
    const std::string& tempDir() const;

private:
    std::shared_ptr<detail::HttpEngine> engine_;
};

} // namespace eng
