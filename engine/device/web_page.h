#pragma once
#include "engine/device/device.h"

#include <string>

namespace eng {

// The page the browser build runs in. Only in the browser build.
struct PageAddress {
    std::string origin; // scheme, host and port ("http://127.0.0.1:8080"), no trailing "/"
    std::string query;  // what follows '?' ("" when none)
};
PageAddress pageAddress();

// What the app believes it runs on in a browser: platform "iPhone OS" on an iPhone, iPad or iPod, "Android"
// on Android, otherwise "Web"; the model is "web", the version that of the platform when the browser tells
// it.
DeviceInfo browserDeviceInfo();
// Parses a browser's user-agent text into the above (plain logic, so tests can feed it any text).
DeviceInfo deviceInfoFromUserAgent(const std::string& userAgent);

} // namespace eng
