#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <curl/curl.h>

namespace eng::detail {

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlHeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlShareDeleter {
    void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};

using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListDeleter>;
using CurlMultiPtr = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlSharePtr = std::unique_ptr<CURLSH, CurlShareDeleter>;

// Easy handles kept between transfers: a transfer takes one that has served before rather than a new one
// (libcurl keeps its buffers and state blocks), and gives it back when libcurl is done with it. A handle is
// reset as it comes back, so none of its last transfer's options (method, body, header list, fresh or
// forbidden connection, time limit, cap, where the bytes went) reaches the next one: each transfer sets every
// option it needs. Its share stays attached and is set again like any other option.
class CurlEasyPool {
public:
    // A handle reset to libcurl's defaults, or nullptr when libcurl cannot make one.
    CurlEasyPtr take();
    // The handle must be in no multi handle. Kept for reuse while fewer than `keep` wait; cleaned up
    // otherwise.
    void giveBack(CurlEasyPtr easy);

private:
    // One client seldom has more transfers at once than this (a screen's requests and its downloads).
    static constexpr std::size_t keep = 4;
    std::vector<CurlEasyPtr> idle_;
};

// libcurl's process-wide set-up, done once before the first handle; never undone, since other handles
// may live until the process ends.
bool ensureCurlGlobal();

} // namespace eng::detail
