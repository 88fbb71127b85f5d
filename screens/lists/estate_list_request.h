#pragma once
#include "app/app_context.h"
#include "app/request_frame.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::lists {

// The page both list screens ask for their rows.
inline constexpr std::string_view estateListPage = "rnt_estateListSearch.aspx";

// What sets one list apart from the other: the zone asked for, and the favourite ids (favourites only).
struct ListQuery {
    std::string currZoneList;
    std::optional<std::string> preflist;
};

// The results follow the zone of the search form (0 stands for all zones).
ListQuery resultsQuery(const ClConfig& config);
// The favourites ask for every zone and name their ids, joined by "|".
ListQuery favouritesQuery(std::string preflist);

// The page's own fields, in the order the service reads them.
std::vector<FormField> estateListFields(const ClConfig& config, const ListQuery& query);

} // namespace app::lists
