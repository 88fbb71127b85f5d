/*
 * Chooses the image threshold and device class from the model and platform names. rowOf sorts a
 * device into one table row, which hiResThreshold and deviceClassName each map to their own
 * answer; readDisplayConfig fills the config that applyDisplayConfig hands to the engine.
 */
#include "app/config.h"

#include "engine/device/console.h"
#include "engine/engine.h"

namespace app {
namespace {

// The rows of the threshold table, first to last.
enum class DeviceRow { Droid, HighDensityModel, Android, Other };

// Model names are tested before the platform, so a Droid on Android gets threshold 2 rather than
// the 1 of other Android devices.
DeviceRow rowOf(const eng::DeviceInfo& device) {
    if (device.model == "Droid") {
        return DeviceRow::Droid;
    }
    if (device.model == "iPhone4" || device.model == "iPad") {
        return DeviceRow::HighDensityModel;
    }
    if (device.platformName == "Android") {
        return DeviceRow::Android;
    }
    return DeviceRow::Other;
}

} // namespace

float hiResThreshold(const eng::DeviceInfo& device) {
    switch (rowOf(device)) {
    case DeviceRow::Droid:
        return 2;
    case DeviceRow::HighDensityModel:
    case DeviceRow::Android:
        return 1;
    case DeviceRow::Other:
        break;
    }
    return 2;
}

std::string deviceClassName(const eng::DeviceInfo& device) {
    switch (rowOf(device)) {
    case DeviceRow::Droid:
        return "Droid";
    case DeviceRow::HighDensityModel:
    case DeviceRow::Android:
        return "others";
    case DeviceRow::Other:
        break;
    }
    return "iPhone";
}

DisplayConfig readDisplayConfig(const eng::DeviceInfo& device) {
    eng::console(device.model);
    eng::console(deviceClassName(device));
    DisplayConfig config;
    config.hiResThreshold = hiResThreshold(device);
    return config;
}

void applyDisplayConfig(eng::Engine& engine, const DisplayConfig& config) {
    engine.setHiResThreshold(config.hiResThreshold);
    // False leaves the status bar as it is; nothing here shows it again.
    if (config.statusBarHidden) {
        engine.hideStatusBar();
    }
}

} // namespace app
