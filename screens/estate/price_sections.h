#pragma once
#include "app/estate_record.h"
#include "engine/display/group.h"
#include "engine/xml/xml_node.h"

#include <functional>
#include <string>
#include <vector>

// The prices screen's content: the four lists of the price answer turned into titled sections of rows and
// columns (long-stay discounts, special offers, prices by guests, season calendar), then drawn.
namespace app::estate_ui {

// The price answer's lists, each empty when the answer lacks it.
struct PriceLists {
    std::vector<estate::PriceRow> prices;
    std::vector<estate::SeasonPeriod> currSeasonList;
    std::vector<estate::SpecialOffer> currOfferList;
    std::vector<std::string> currLongStayDiscountList;
};
// Root positions 1 to 4; a missing one is noted on the console ("no prices", "no seasons", "no discounts",
// "no LongStayDiscounts").
PriceLists takePriceLists(const eng::XmlNode& priceRoot);

enum class CellStyle {
    Heading, // grey
    Value    // the label colour
};

struct PriceCell {
    std::string text;
    float left{0};
    float width{0}; // the column's width: a longer text is squeezed to fit
    CellStyle style{CellStyle::Value};
};
using PriceTableRow = std::vector<PriceCell>;

struct PriceSection {
    std::string title;
    std::vector<PriceTableRow> rows; // the heading row (where the section has one) first
};

// Label id -> text.
using LabelLookup = std::function<std::string(const std::string&)>;

// The sections in order: long-stay discounts and special offers only when they have entries, the prices
// always (their heading row even with no price rows), the season calendar only with periods.
std::vector<PriceSection> priceSections(const PriceLists& lists, const LabelLookup& label);

// The third column of a season period: the label "mobileSeason_" + number; a number without such a label
// shows as the service sent it.
std::string seasonName(const std::string& season, const LabelLookup& label);

// Heights in the scroll area: a title, and every row after it.
inline constexpr float priceRowHeight{48};

// Stacks the sections into the content group from `top`; returns the lower edge.
float drawPriceSections(eng::Group& content, const std::vector<PriceSection>& sections, float top);

} // namespace app::estate_ui
