#pragma once
#include <string>

namespace eng {

struct DeviceInfo {
    std::string model;           // e.g. "iPhone4", "Droid", or the host's name of itself
    std::string platformName;    // e.g. "iPhone OS", "Android", "Linux"
    std::string platformVersion; // e.g. "6.1"
};

// Parses "MODEL/PLATFORM/VERSION" (the --device flag); missing parts are empty.
DeviceInfo parseDeviceSpec(const std::string& spec);
DeviceInfo hostDeviceInfo();

// Native services. Only http/https addresses are opened or played (anything else: false and a console line).
// Headless runs write "open url: ADDRESS" / "play video: ADDRESS" to the console instead of starting a
// program. Programs are started with an argument vector, never through a shell.
class Device {
public:
    Device(DeviceInfo info, std::string tempDir, bool headless);
    const DeviceInfo& info() const { return info_; }
    const std::string& tempDir() const { return tempDir_; }
    bool headless() const { return headless_; }
    bool openUrl(const std::string& url);
    bool playVideo(const std::string& url);
    static bool isWebAddress(const std::string& url); // http:// or https:// with a host

private:
    DeviceInfo info_;
    std::string tempDir_;
    bool headless_;
};

// The per-user default temporary folder for the app (created when missing).
std::string defaultTempDir();

} // namespace eng
