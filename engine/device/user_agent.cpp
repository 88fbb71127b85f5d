/*
 * Derives a device description from a browser's user-agent text. The platform is chosen by the
 * names found in it, and versionAfter then reads the version behind that platform's marker.
 */
#include "engine/device/web_page.h"

#include <cctype>

namespace eng {
namespace {

// The version that follows `marker` in the text, '_' read as '.' ("OS 17_2 like" -> "17.2").
std::string versionAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    std::string version;
    for (size_t i = at + marker.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            // A separator counts only directly after a digit, so a second one in a row ends the
            // version, as does any other character.
            version += c;
        } else if ((c == '.' || c == '_') && !version.empty() && version.back() != '.') {
            version += '.';
        } else {
            break;
        }
    }
    // A separator with no digit behind it is dropped: "4." gives "4".
    while (!version.empty() && version.back() == '.') {
        version.pop_back();
    }
    return version;
}

} // namespace

DeviceInfo deviceInfoFromUserAgent(const std::string& userAgent) {
    DeviceInfo info;
    info.model = "web";
    const bool apple = userAgent.find("iPhone") != std::string::npos ||
                       userAgent.find("iPad") != std::string::npos ||
                       userAgent.find("iPod") != std::string::npos;
    if (apple) {
        info.platformName = "iPhone OS";
        // The first " OS " counts: "CPU iPhone OS 17_2 like Mac OS X" gives 17.2, not the later
        // Mac part.
        info.platformVersion = versionAfter(userAgent, " OS ");
    } else if (userAgent.find("Android") != std::string::npos) {
        info.platformName = "Android";
        info.platformVersion = versionAfter(userAgent, "Android ");
    } else {
        // The version stays empty here, as it does when a marker is not found.
        info.platformName = "Web";
    }
    return info;
}

} // namespace eng
