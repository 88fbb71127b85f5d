#pragma once

#include <string>

#include "engine/net/http_client.h"
#include "engine/net/transfer.h"

namespace eng::detail {

// One GET that waits for its answer, at most timeoutMs: no headers of ours, no redirects, no decoding.
HttpResponse performBlockingGet(const std::string& url, long timeoutMs, const TransferSettings& settings);

} // namespace eng::detail
