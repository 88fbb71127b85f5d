/*
 * Forwards each client call to one engine held by shared_ptr, which does the transfers. A handle
 * keeps only a weak reference to that engine, so it may outlive the client, and cancel() then just
 * sets its flags. The Scope overloads pass the scope's token as the owner, which silences the
 * completion once the scope has gone; for reads and downloads they also give the scope the handle
 * to cancel.
 */
#include "engine/net/http_client.h"

#include "engine/net/http_engine.h"

namespace eng {

HttpRequestHandle::HttpRequestHandle(std::weak_ptr<detail::HttpEngine> engine, std::uint64_t id)
    : engine_{std::move(engine)}, id_{id} {}

void HttpRequestHandle::cancel() {
    // pump() marks a handle done before it runs the completion, so a cancel() from inside that
    // completion, or after it, changes nothing and cancelled() stays false.
    if (done_) {
        return;
    }
    // Set before the engine is asked: a transfer that pump() has already taken out for delivery is
    // in neither of the engine's lists, and only this flag makes pump() skip it.
    cancelled_ = true;
    done_ = true;
    if (const std::shared_ptr<detail::HttpEngine> engine = engine_.lock()) {
        engine->cancel(id_);
    }
}

HttpClient::HttpClient(std::string tempDir, HttpLimits limits)
    : engine_{std::make_shared<detail::HttpEngine>(std::move(tempDir), limits)} {}

HttpClient::~HttpClient() = default;

HttpRequestRef HttpClient::request(HttpRequest req, HttpCompletion done, std::weak_ptr<const void> owner) {
    return engine_->request(std::move(req), std::move(done), std::move(owner));
}

HttpRequestRef HttpClient::download(std::string url, std::string fileName, DownloadCompletion done,
                                    std::weak_ptr<const void> owner) {
    return engine_->download(std::move(url), std::move(fileName), std::move(done), std::move(owner));
}

HttpRequestRef HttpClient::request(HttpRequest req, HttpCompletion done, Scope& owner) {
    // Read now, because req is moved from in the next statement.
    const bool changes = req.sendOnce;
    HttpRequestRef handle = request(std::move(req), std::move(done), owner.token());
    if (!changes) {
        owner.own(handle);
    }
    return handle;
}

HttpRequestRef HttpClient::download(std::string url, std::string fileName, DownloadCompletion done,
                                    Scope& owner) {
    HttpRequestRef handle = download(std::move(url), std::move(fileName), std::move(done), owner.token());
    owner.own(handle);
    return handle;
}

HttpResponse HttpClient::getBlocking(const std::string& url, long timeoutMs) {
    return engine_->getBlocking(url, timeoutMs);
}

void HttpClient::checkReachable(const std::string& url, long timeoutMs, HttpCompletion done,
                                std::weak_ptr<const void> owner) {
    engine_->checkReachable(url, timeoutMs, std::move(done), std::move(owner));
}

void HttpClient::checkReachable(const std::string& url, long timeoutMs, HttpCompletion done, Scope& owner) {
    checkReachable(url, timeoutMs, std::move(done), owner.token());
}

void HttpClient::pump() {
    engine_->pump();
}

bool HttpClient::wait(long maxWaitMs) {
    return engine_->wait(maxWaitMs);
}

void HttpClient::setAnswerGate(AnswerGate gate) {
    engine_->setAnswerGate(std::move(gate));
}

void HttpClient::setArrivalListener(std::function<void()> arrived) {
    engine_->setArrivalListener(std::move(arrived));
}

std::size_t HttpClient::inFlight() const {
    return engine_->inFlight();
}

void HttpClient::cancelAll() {
    engine_->cancelAll();
}

const std::string& HttpClient::tempDir() const {
    return engine_->tempDir();
}

} // namespace eng
