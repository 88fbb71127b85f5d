#pragma once
#include "app/estate_record.h"
#include "engine/display/group.h"

#include <string>
#include <vector>

// What the extra-info screen shows, and how it stacks: the title, the sleeps heading and its lines, the
// further information lines, the amenity icons and the description.
namespace app::estate_ui {

struct ExtraInfoContent {
    estate::SleepsList sleeps;
    std::vector<std::string> extraInfo;
    bool hasAmenities{false};              // the amenity list has entries: its section is shown
    std::vector<std::string> amenityIcons; // the drawable ones, in list order
    std::string description;               // from the kept estate record; "" = no description section
};

// The content's place in the scroll area and the sizes of its parts (canvas units).
inline constexpr float extraInfoContentTop{30};
inline constexpr float extraInfoLineHeight{40};
inline constexpr float sleepsTitleLeft{23};
inline constexpr float sleepsLineLeft{50};
inline constexpr float extraInfoLineLeft{25};
inline constexpr float amenitiesSpaceAbove{18};
inline constexpr float amenitiesTitleSpaceBelow{10};
inline constexpr float descriptionSpaceAbove{27};
inline constexpr float descriptionLeft{25};
inline constexpr float descriptionWrapWidth{605};
inline constexpr float descriptionSpaceBelow{60};

// Stacks the content into the scroll area's content group; returns its lower edge (trailing space included).
float drawExtraInfoContent(eng::Group& content, const ExtraInfoContent& info);

} // namespace app::estate_ui
