/*
 * Carries one HTTP exchange over a libcurl easy handle: a request gathers its answer in memory, a
 * download writes it to a file. The engine starts the handle only after setUp() succeeds; libcurl
 * then passes bytes through onData() to accept(), finish() turns the result code into an answer or
 * an error, and deliver() hands it over if the owner is still there. A failed setUp() has already
 * recorded its error through fail(), so it is delivered the same way. libcurl holds the object's
 * address, so a transfer must not move while its handle is in use.
 */
#include "engine/net/transfer.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/net/curl_options.h"

namespace eng::detail {
namespace {

// An empty weak_ptr means "no owner"; one made from an owner that has since gone is not empty.
bool hasOwner(const std::weak_ptr<const void>& owner) {
    // Two weak_ptrs are equivalent under owner_before when they share a control block or both have
    // none, so a difference from an empty one in either direction means an owner was given.
    // expired() alone cannot tell the two cases apart.
    const std::weak_ptr<const void> none;
    return owner.owner_before(none) || none.owner_before(owner);
}

std::string capText(std::size_t maxBytes) {
    return "answer larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

bool isCapCode(CURLcode code) {
    return code == CURLE_FILESIZE_EXCEEDED;
}

// The connection went away under the request: nothing was answered, or the request could not be written.
bool isDroppedConnection(CURLcode code) {
    return code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

Transfer::Transfer(HttpRequestRef handle, std::weak_ptr<const void> owner)
    : handle_{std::move(handle)}, owner_{std::move(owner)} {}

Transfer::~Transfer() {
    releaseEasy();
}

void Transfer::releaseEasy() {
    if (easyPool_ != nullptr) {
        // A pooled handle goes back for another transfer to take; otherwise the reset below frees
        // it. Either way easy_ ends up null, which responseStatus() and prepareRepeat() check for.
        easyPool_->giveBack(std::move(easy_));
    }
    easy_.reset();
}

void Transfer::deliver() {
    if (ownerGone()) {
        return;
    }
    runCompletion();
}

bool Transfer::ownerGone() const {
    // Without the hasOwner() test a request sent with no owner would count as expired and never
    // complete.
    return hasOwner(owner_) && owner_.expired();
}

bool Transfer::setUpEasy(const std::string& url, const TransferSettings& settings, std::size_t maxBytes) {
    easyPool_ = settings.easyPool;
    if (easyPool_ != nullptr) {
        easy_ = easyPool_->take();
    } else if (ensureCurlGlobal()) {
        easy_.reset(curl_easy_init());
    }
    if (!easy_) {
        return false;
    }
    TransferOptions options;
    options.url = &url;
    options.share = settings.share;
    options.errorBuffer = errorBuffer_;
    options.writeFunction = &Transfer::onData;
    options.writeData = this;
    options.maxBytes = maxBytes;
    options.connectTimeoutMs = settings.limits.connectTimeoutMs;
    options.stallTimeoutSeconds = settings.limits.stallTimeoutSeconds;
    options.maxRedirects = settings.limits.maxRedirects;
    options.decodeContent = true;
    // The private pointer is how the engine gets from a finished easy handle back to its transfer.
    if (!applyTransferOptions(easy_.get(), options) ||
        curl_easy_setopt(easy_.get(), CURLOPT_PRIVATE, static_cast<void*>(this)) != CURLE_OK) {
        releaseEasy();
        return false;
    }
    return true;
}

bool Transfer::prepareRepeat(CURLcode code) {
    // Sending again is allowed once, and only while no part of an answer has come. With no body
    // bytes received, accept() has stored nothing, so the same text or file can be used for the
    // second attempt without undoing anything.
    if (sendOnce_ || repeated_ || !easy_ || !isDroppedConnection(code) || receivedBytes_ > 0) {
        return false;
    }
    long headerBytes = 0;
    // Headers do not pass through onData(), so receivedBytes_ can be 0 although the server has
    // begun to answer; the header size catches that case.
    if (curl_easy_getinfo(easy_.get(), CURLINFO_HEADER_SIZE, &headerBytes) != CURLE_OK || headerBytes > 0) {
        return false;
    }
    repeated_ = true;
    // Keeps the first attempt's error text from being reported for the second.
    errorBuffer_[0] = '\0';
    // A new connection: the one that failed may be the kept-alive one the server has just closed.
    return curl_easy_setopt(easy_.get(), CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK;
}

long Transfer::responseStatus() const {
    long status = 0;
    if (easy_) {
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    }
    return status;
}

std::size_t Transfer::onData(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t bytes = size * count;
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.receivedBytes_ += bytes;
    // Returning fewer bytes than were offered makes libcurl abort the transfer with a write error.
    // The reason is kept in the flags that accept() sets.
    return transfer.accept(data, bytes) ? bytes : 0;
}

// --- requests ------------------------------------------------------------------------------------------

RequestTransfer::RequestTransfer(HttpRequestRef handle, std::weak_ptr<const void> owner, HttpCompletion done)
    : Transfer{std::move(handle), std::move(owner)}, done_{std::move(done)} {}

bool RequestTransfer::setUp(const HttpRequest& request, const TransferSettings& settings) {
    maxBytes_ = settings.limits.maxBodyBytes;
    if (!setUpEasy(request.url, settings, maxBytes_)) {
        fail("cannot set up a request for " + request.url);
        return false;
    }
    const std::string method = upperCase(request.method);
    if (!applyMethod(easy_.get(), method, request.body)) {
        fail("invalid request method \"" + request.method + "\"");
        return false;
    }
    // libcurl sends a request again by itself when a reused connection fails before any answer: a request
    // that must go out once never meets a reused connection, and leaves none behind for others to reuse.
    sendOnce_ = request.sendOnce;
    if (sendOnce_ && (curl_easy_setopt(easy_.get(), CURLOPT_FRESH_CONNECT, 1L) != CURLE_OK ||
                      curl_easy_setopt(easy_.get(), CURLOPT_FORBID_REUSE, 1L) != CURLE_OK)) {
        fail("cannot set up a request for " + request.url);
        return false;
    }
    const bool sendsBody = method != "GET" && method != "HEAD";
    // headers_ is a member because libcurl does not copy the list: it must live as long as the
    // handle uses it.
    if (!buildHeaderList(request.headers, sendsBody, headers_) ||
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, headers_.get()) != CURLE_OK) {
        fail("invalid request header");
        return false;
    }
    return true;
}

void RequestTransfer::fail(std::string text) {
    releaseEasy();
    response_ = HttpResponse{true, std::move(text), 0};
}

bool RequestTransfer::accept(const char* data, std::size_t size) {
    // The stored text never exceeds maxBytes_, so the subtraction cannot wrap, whereas adding the
    // sizes could. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11 is
    // refused whole.
    if (size > maxBytes_ - response_.text.size()) {
        overCap_ = true;
        return false;
    }
    response_.text.append(data, size);
    return true;
}

void RequestTransfer::finish(CURLcode code) {
    // Must come before releaseEasy(), after which there is no handle to ask and the status would
    // read 0.
    response_.status = responseStatus();
    // Free for the request the completion may start.
    releaseEasy();
    // An HTTP error status is still an answer here: a 404 keeps its body and isError stays false.
    if (code == CURLE_OK) {
        return;
    }
    response_.isError = true;
    // Replaces any part of the body that had arrived. The cap is tested first, since a refusal by
    // accept() reaches us only as a general write error.
    response_.text = (overCap_ || isCapCode(code)) ? capText(maxBytes_) : curlErrorText(code, errorBuffer());
}

void RequestTransfer::runCompletion() {
    if (done_) {
        done_(response_);
    }
}

// --- downloads -----------------------------------------------------------------------------------------

DownloadTransfer::DownloadTransfer(HttpRequestRef handle, std::weak_ptr<const void> owner,
                                   DownloadCompletion done, std::string fileName)
    : Transfer{std::move(handle), std::move(owner)}, done_{std::move(done)} {
    result_.fileName = std::move(fileName);
}

bool DownloadTransfer::setUp(const std::string& url, const TransferSettings& settings) {
    maxBytes_ = settings.limits.maxDownloadBytes;
    if (!isPlainFileName(result_.fileName)) {
        fail("refused file name \"" + result_.fileName + "\"");
        return false;
    }
    if (settings.tempDir.empty()) {
        fail("no temporary folder");
        return false;
    }
    file_.emplace(settings.tempDir, result_.fileName, handle()->id());
    file_->keepHead(downloadHeadBytes);
    std::string error;
    // The folder is made when the partial file finds none (the first download, or the folder was removed
    // since), not looked for before every download.
    std::error_code ignored;
    // Tries to open, then makes the folder, then tries once more. If the folder already exists,
    // the cause lies elsewhere and the first error is reported.
    if (!file_->open(error) &&
        (std::filesystem::is_directory(settings.tempDir, ignored) ||
         !std::filesystem::create_directories(settings.tempDir, ignored) || !file_->open(error))) {
        fail(std::move(error));
        return false;
    }
    if (!setUpEasy(url, settings, maxBytes_) ||
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPGET, 1L) != CURLE_OK) {
        fail("cannot set up a download of " + url);
        return false;
    }
    return true;
}

void DownloadTransfer::fail(std::string text) {
    releaseEasy();
    file_.reset();
    result_.isError = true;
    result_.path.clear();
    result_.errorText = std::move(text);
}

bool DownloadTransfer::accept(const char* data, std::size_t size) {
    // As for requests, written() stays within the cap, so the subtraction cannot wrap.
    if (size > maxBytes_ - file_->written()) {
        overCap_ = true;
        return false;
    }
    if (!file_->write(data, size)) {
        writeFailed_ = true;
        return false;
    }
    return true;
}

void DownloadTransfer::finish(CURLcode code) {
    if (code != CURLE_OK) {
        // The flags go before the code's own text, because a stop by accept() gives the same
        // libcurl code for a full cap and for a failed write.
        if (overCap_ || isCapCode(code)) {
            fail(capText(maxBytes_));
        } else if (writeFailed_) {
            fail("cannot write " + result_.fileName);
        } else {
            fail(curlErrorText(code, errorBuffer()));
        }
        return;
    }
    // An error page is not the image: keeping it would be reused as a cached file on later visits.
    const long status = responseStatus();
    // libcurl reports CURLE_OK for a 404 as well, so the status has to be checked before commit()
    // puts the file under its final name.
    if (status >= 400) {
        fail("HTTP status " + std::to_string(status));
        return;
    }
    std::string error;
    if (!file_->commit(error)) {
        fail(std::move(error));
        return;
    }
    // The path is set only after a successful commit, and both values are read before file_ is
    // reset.
    result_.path = file_->finalPath();
    result_.head = file_->takeHead();
    releaseEasy();
    file_.reset();
}

// Used when the engine drops a cancelled transfer; the easy handle is left to the destructor.
void DownloadTransfer::discard() {
    file_.reset();
}

void DownloadTransfer::runCompletion() {
    if (done_) {
        done_(result_);
    }
}

} // namespace eng::detail
