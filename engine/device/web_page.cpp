/*
 * Reads the page's address and user agent through JavaScript. Each text arrives as a heap copy
 * that pageText turns into a string.
 */
#include "engine/device/web_page.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(char*, soggiornoPageText, (int what), {
    var text = what === 0 ? location.origin : what === 1 ? location.search.substring(1) : navigator.userAgent;
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// clang-format on

namespace eng {
namespace {

// 0 asks for the origin, 1 for the query without '?', other numbers for the user agent.
std::string pageText(int what) {
    // The script side allocates with _malloc and hands the buffer over, so it must be released
    // with free.
    const std::unique_ptr<char, decltype(&std::free)> text{soggiornoPageText(what), &std::free};
    return text ? std::string{text.get()} : std::string{};
}

} // namespace

PageAddress pageAddress() {
    return {pageText(0), pageText(1)};
}

DeviceInfo browserDeviceInfo() {
    return deviceInfoFromUserAgent(pageText(2));
}

} // namespace eng
