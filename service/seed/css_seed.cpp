#include "service/seed/seed_data.h"

namespace svc::seed {

// Style overrides for a few device models: a form-control preset, a font step for every
// platform of a model, a value for one exact platform version, and an entry without a
// platformVersion attribute, which by the app's rule applies to no device.
std::vector<CssDeviceSeed> cssDeviceSeeds() {
    return {
        {"Droid", std::string{"Android"}, std::string{""}, {{"cssDefaultSets", "SumsungGalaxy"}}},
        {"iPad", std::string{""}, std::string{""}, {{"all", "2"}}},
        {"iPhone4",
         std::string{"iPhone OS"},
         std::string{"6.1"},
         {{"FKB_txtFontSize", "18"}, {"FKB_txtPadY", "12"}}},
        {"Tavola10", std::string{"Android"}, std::nullopt, {{"all", "-1"}}},
    };
}

} // namespace svc::seed
