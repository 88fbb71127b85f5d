#pragma once

#include "service/web/web_files.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How one file of the web build is answered: which representation, which status, which headers.
// Kept apart from the server so that each rule is tested on its own.
namespace svc::web {

// A flow file name as `/app/scripts/NAME` takes it: letters, digits, '_', '-' and '.', not
// starting with '.', at most 128 characters. No '/', so no other folder; no "..".
bool isPlainFileName(std::string_view name);

// True when an Accept-Encoding value lets gzip through (a q of 0 refuses it).
bool acceptsGzip(std::string_view acceptEncoding);

// True when an If-None-Match value names the tag ("*", a list, weak tags compared weakly).
bool matchesEntityTag(std::string_view ifNoneMatch, std::string_view entityTag);

enum class Freshness {
    Revalidate, // the shell: stored by the browser, checked with the service before each use
    NeverStore, // answers that change between runs (flow files)
};

struct RequestConditions {
    std::string acceptEncoding{};
    std::string ifNoneMatch{};
    std::string ifModifiedSince{};
};

struct WebAnswer {
    int status{200};
    std::vector<std::pair<std::string, std::string>> headers{};
    std::shared_ptr<const std::string> body{}; // null for 304
};

WebAnswer answerFile(const WebFile& file, const RequestConditions& request, Freshness freshness);

} // namespace svc::web
