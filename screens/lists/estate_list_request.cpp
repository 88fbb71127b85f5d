/*
 * Builds the form fields of the list request: language, dates and guests from the configuration,
 * then the query, then sort order and fixed values. resultsQuery and favouritesQuery make the
 * query that estateListFields takes.
 */
#include "screens/lists/estate_list_request.h"

#include "app/dates/date_text.h"

namespace app::lists {

ListQuery resultsQuery(const ClConfig& config) {
    return {std::to_string(config.selectedZone.id), std::nullopt};
}

ListQuery favouritesQuery(std::string preflist) {
    return {"0", std::move(preflist)};
}

std::vector<FormField> estateListFields(const ClConfig& config, const ListQuery& query) {
    std::vector<FormField> fields{
        {"lang", std::to_string(config.langId)},
        {"dtS", dateText::dateToString(config.dataCheckin)},
        {"dtE", dateText::dateToString(config.dataCheckout)},
        {"numPers_adult", std::to_string(config.guestsNum)},
        {"numPers_childOver", "0"},
        {"numPers_childMin", "0"},
        {"currZoneList", query.currZoneList},
    };
    // Sits right after currZoneList and is left out only when there is no value; an empty string
    // would still be sent. That makes 17 fields, or 16 without it.
    if (query.preflist) {
        fields.push_back({"preflist", *query.preflist});
    }
    const std::vector<FormField> rest{
        {"orderBy", config.orderBy}, {"orderHow", config.orderHow}, {"title", ""},    {"currConfigList", ""},
        {"prRange", "1|999999"},     {"voteRange", "0|10"},         {"agentID", "0"}, {"currPage", "0"},
        {"numPerPage", "1"},
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

} // namespace app::lists
