#pragma once
#include "engine/device/device.h"

#include <string>

namespace eng {
class Engine;
}

namespace app {

// How the app is laid out on the device: the virtual canvas, the frame rate, when "@2" images are drawn and
// the status bar.
struct DisplayConfig {
    float canvasWidth{640};
    float canvasHeight{960};
    int framesPerSecond{60};
    float hiResThreshold{2}; // device pixels per canvas unit from which "@2" variants are drawn
    bool statusBarHidden{true};
};

// The "@2" threshold by device model and platform.
float hiResThreshold(const eng::DeviceInfo& device);
// The device class written to the console while the configuration is read: "Droid", "others" or "iPhone".
std::string deviceClassName(const eng::DeviceInfo& device);

// Reads the configuration for the device; writes the model name and then its class to the console.
DisplayConfig readDisplayConfig(const eng::DeviceInfo& device);
// Applies it to the engine (the "@2" threshold) and hides the status bar.
void applyDisplayConfig(eng::Engine& engine, const DisplayConfig& config);

} // namespace app
