#include "engine/device/device.h"

#include "engine/device/console.h"

#include <SDL.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace eng {

DeviceInfo parseDeviceSpec(const std::string& spec) {
    DeviceInfo info;
    const size_t first = spec.find('/');
    info.model = spec.substr(0, first);
    if (first == std::string::npos) {
        return info;
    }
    const size_t second = spec.find('/', first + 1);
    info.platformName =
        spec.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
        info.platformVersion = spec.substr(second + 1);
    }
    return info;
}

DeviceInfo hostDeviceInfo() {
    DeviceInfo info;
    info.platformName = SDL_GetPlatform();
    struct utsname u {};
    if (uname(&u) == 0) {
        info.model = u.nodename;
        info.platformVersion = u.release;
    }
    if (info.model.empty()) {
        info.model = "desktop";
    }
    return info;
}

Device::Device(DeviceInfo info, std::string tempDir, bool headless)
    : info_{std::move(info)}, tempDir_{std::move(tempDir)}, headless_{headless} {}

bool Device::isWebAddress(const std::string& url) {
    for (const unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) {
            return false; // no spaces or control characters: nothing a program could read as an option
        }
    }
    std::string lower;
    for (size_t i = 0; i < url.size() && i < 8; ++i) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else {
        return false;
    }
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

namespace {

bool openExternally(const std::string& what, const std::string& url, bool headless) {
    if (!Device::isWebAddress(url)) {
        console(what + ": refused (not an http or https address): " + url);
        return false;
    }
    if (headless) {
        console(what + ": " + url);
        return true;
    }
    // SDL starts the desktop's handler with an argument vector (no shell).
    if (SDL_OpenURL(url.c_str()) != 0) {
        console(what + ": could not start a program for " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

bool Device::openUrl(const std::string& url) {
    return openExternally("open url", url, headless_);
}

bool Device::playVideo(const std::string& url) {
    return openExternally("play video", url, headless_);
}

namespace {

// Ours only: a real directory (not a link someone planted in the shared folder) owned by this user.
bool ownDirectory(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

} // namespace

std::string defaultTempDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    const std::string dir = (base / ("soggiorno-" + std::to_string(getuid()))).string();
    if (mkdir(dir.c_str(), 0700) == 0 || ownDirectory(dir)) {
        chmod(dir.c_str(), 0700); // only the user may read the downloaded files
        return dir;
    }
    // The usual name is taken by something that is not ours: a fresh private folder instead.
    std::string pattern = (base / "soggiorno-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        return pattern;
    }
    console("temp: no private temporary folder could be made under " + base.string());
    return dir;
}

} // namespace eng
