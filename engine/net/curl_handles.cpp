#include "engine/net/curl_handles.h"

namespace eng::detail {

bool ensureCurlGlobal() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace eng::detail
