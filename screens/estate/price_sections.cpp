/*
 * Turns the price answer into titled tables and draws them, with the layout settled before any
 * drawing. takePriceLists reads the four lists, priceSections makes sections whose cells already
 * carry text, position, width and style, and drawPriceSections walks those cells downwards. The
 * builders share two grids: dateColumn for three wide columns, seasonColumn for three narrower
 * ones to the right of a row label. Labels come through the LabelLookup passed in, so building the
 * sections needs no display group.
 */
#include "screens/estate/price_sections.h"

#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/shape.h"
#include "screens/estate/extrainfo_sections.h"

namespace app::estate_ui {
namespace {

// Columns, from the left edge of the canvas.
constexpr float firstColumn{35};
constexpr float dateColumnWidth{200};
constexpr float seasonColumnWidth{150};
// Equal to firstColumn + seasonColumnWidth (35 + 150), which leaves exactly one column for the row
// label; the three values have to change together.
constexpr float seasonColumnsStart{185};
constexpr float longStayWidth{contentRightEdge - firstColumn};
// Text keeps this much clear of the next column.
constexpr float columnGap{10};
constexpr eng::Color hairlineColour{222, 213, 200, 255};
constexpr float hairlineWidth{570};

// Columns count from 0: column 2 starts at 35 + 2 * 200 = 435 and ends at 635.
PriceCell dateColumn(std::string text, int column, CellStyle style) {
    return {std::move(text), firstColumn + static_cast<float>(column) * dateColumnWidth, dateColumnWidth,
            style};
}

// Seasons count from 1, as in the label ids: season 3 starts at 185 + 2 * 150 = 485 and ends at
// 635, the same right edge as the date columns.
PriceCell seasonColumn(std::string text, int season, CellStyle style) {
    return {std::move(text), seasonColumnsStart + static_cast<float>(season - 1) * seasonColumnWidth,
            seasonColumnWidth, style};
}

PriceSection longStaySection(const std::vector<std::string>& lines, const LabelLookup& label) {
    PriceSection section{label("mobileLongStayDiscount"), {}};
    for (const std::string& line : lines) {
        // One cell across the full width, and no heading row in this section.
        section.rows.push_back({{line, firstColumn, longStayWidth, CellStyle::Value}});
    }
    return section;
}

PriceSection offerSection(const std::vector<estate::SpecialOffer>& offers, const LabelLookup& label) {
    PriceSection section{label("mobileSpecialOffers"), {}};
    // Added without a test for offers; priceSections calls this only for a non-empty list, so the
    // headings do not stand alone.
    section.rows.push_back({dateColumn(label("mobileDateFrom"), 0, CellStyle::Heading),
                            dateColumn(label("mobileDateTo"), 1, CellStyle::Heading),
                            dateColumn(label("mobileDiscount"), 2, CellStyle::Heading)});
    for (const estate::SpecialOffer& offer : offers) {
        section.rows.push_back({dateColumn(offer.firstDate, 0, CellStyle::Value),
                                dateColumn(offer.lastDate, 1, CellStyle::Value),
                                dateColumn("-" + offer.percentage + "%", 2, CellStyle::Value)});
    }
    return section;
}

PriceSection priceSection(const std::vector<estate::PriceRow>& prices, const LabelLookup& label) {
    PriceSection section{label("mobilePriceRates"), {}};
    PriceTableRow heading;
    for (int season = 1; season <= 3; ++season) {
        heading.push_back(
            seasonColumn(label("mobileSeason_" + std::to_string(season)), season, CellStyle::Heading));
    }
    section.rows.push_back(std::move(heading));
    for (const estate::PriceRow& row : prices) {
        // The row label takes the 150 units before seasonColumnsStart, where the heading row has
        // no cell.
        PriceTableRow cells{{row.pax, firstColumn, seasonColumnWidth, CellStyle::Heading}};
        // Seasons start at 1 and amounts at 0, so season 3 reads amounts[2]; every price row must
        // therefore hold three amounts.
        for (int season = 1; season <= 3; ++season) {
            // The currency sign goes before the amount here.
            cells.push_back(seasonColumn("\u20ac" + row.amounts[static_cast<std::size_t>(season - 1)], season,
                                         CellStyle::Value));
        }
        section.rows.push_back(std::move(cells));
    }
    return section;
}

PriceSection seasonSection(const std::vector<estate::SeasonPeriod>& seasons, const LabelLookup& label) {
    PriceSection section{label("mobileSeasonReference"), {}};
    section.rows.push_back({dateColumn(label("mobileDateFrom"), 0, CellStyle::Heading),
                            dateColumn(label("mobileDateTo"), 1, CellStyle::Heading),
                            dateColumn(label("mobileSeason"), 2, CellStyle::Heading)});
    for (const estate::SeasonPeriod& period : seasons) {
        section.rows.push_back({dateColumn(period.firstDate, 0, CellStyle::Value),
                                dateColumn(period.lastDate, 1, CellStyle::Value),
                                dateColumn(seasonName(period.season, label), 2, CellStyle::Value)});
    }
    return section;
}

float drawRow(eng::Group& content, const PriceTableRow& row, float top) {
    for (const PriceCell& cell : row) {
        const eng::Color colour = cell.style == CellStyle::Heading ? secondaryColour : labelColour;
        // The last argument is the right edge the text may reach. For season 1 that is 185 + 150 -
        // 10 = 325, while the next column starts at 335.
        addSlotText(content, cell.text, boldStyle("defaultFontSize25", colour), cell.left, top,
                    priceRowHeight, cell.left + cell.width - columnGap);
    }
    return top + priceRowHeight;
}

// A fine rule under each row but the last keeps the columns easy to follow.
void addHairline(eng::Group& content, float y) {
    auto rule = eng::Line::create(hairlineWidth, 0, hairlineColour, 1);
    rule->setPosition(firstColumn, y);
    content.insert(rule);
}

} // namespace

PriceLists takePriceLists(const eng::XmlNode& priceRoot) {
    // The results fill PriceLists by position, so they must follow its member order. Braces also
    // evaluate from left to right, which fixes the order of the console notes.
    return {estate::takePriceTable(priceRoot), estate::takeSeasonList(priceRoot),
            estate::takeOfferList(priceRoot), estate::takeLongStayDiscountList(priceRoot)};
}

std::string seasonName(const std::string& season, const LabelLookup& label) {
    const std::string name = label("mobileSeason_" + season);
    // Relies on the lookup giving an empty string for an unknown id: season "4" without a label
    // shows as "4".
    return name.empty() ? season : name;
}

std::vector<PriceSection> priceSections(const PriceLists& lists, const LabelLookup& label) {
    std::vector<PriceSection> sections;
    if (!lists.currLongStayDiscountList.empty()) {
        sections.push_back(longStaySection(lists.currLongStayDiscountList, label));
    }
    if (!lists.currOfferList.empty()) {
        sections.push_back(offerSection(lists.currOfferList, label));
    }
    sections.push_back(priceSection(lists.prices, label));
    if (!lists.currSeasonList.empty()) {
        sections.push_back(seasonSection(lists.currSeasonList, label));
    }
    return sections;
}

float drawPriceSections(eng::Group& content, const std::vector<PriceSection>& sections, float top) {
    float y = top;
    for (const PriceSection& section : sections) {
        y = addSectionTitle(content, section.title, y);
        for (std::size_t i = 0; i < section.rows.size(); ++i) {
            y = drawRow(content, section.rows[i], y);
            // y is now the lower edge of this row and the top of the next, so the rule falls
            // between them; three rows get two rules.
            if (i + 1 < section.rows.size()) {
                addHairline(content, y);
            }
        }
    }
    // The end is set here and also returned, so a caller can set it again with extra room, as the
    // prices screen does with 16 more.
    endContentAt(content, y);
    return y;
}

} // namespace app::estate_ui
