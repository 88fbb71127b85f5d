#include "engine/net/curl_handles.h"

namespace eng::detail {

bool ensureCurlGlobal() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

CurlEasyPtr CurlEasyPool::take() {
    if (idle_.empty()) {
        return CurlEasyPtr{ensureCurlGlobal() ? curl_easy_init() : nullptr};
    }
    CurlEasyPtr easy = std::move(idle_.back());
    idle_.pop_back();
    return easy;
}

void CurlEasyPool::giveBack(CurlEasyPtr easy) {
    if (!easy) {
        return;
    }
    // Reset now, not when taken: what the last transfer left in the handle (a copy of its body among it) goes
    // at once.
    curl_easy_reset(easy.get());
    if (idle_.size() < keep) {
        idle_.push_back(std::move(easy));
    }
}

} // namespace eng::detail
