/*
 * Tests the price screen on two levels: first the function that turns the price lists into titled
 * sections of rows and cells, then the screen that requests the lists, stacks those sections and
 * scrolls them. The section tests use hand-made lists and compare texts, column positions and
 * styles without starting a screen. The screen tests serve XML before entering, wait with settle
 * and look texts up by label or by place. Both levels hold to the same rule: empty lists lose
 * their section, except the rates, which keep their title and heading row.
 */
#include "app/dates/date_text.h"
#include "app/screen_parts.h"
#include "screens/estate/price_sections.h"
#include "screens_harness.h"

#include <cmath>
#include <map>

namespace app::estate_screens_test {
namespace {

using estate_ui::CellStyle;
using estate_ui::PriceLists;
using estate_ui::priceSections;

const std::map<std::string, std::string> englishLabels = priceLabels();

// An id without a label gives an empty string, where at() would throw. It is passed to
// priceSections and seasonName as their source of labels.
std::string label(const std::string& id) {
    const auto found = englishLabels.find(id);
    return found == englishLabels.end() ? std::string{} : found->second;
}

// Reducing the sections to their titles lets one comparison check both their number and their
// order.
std::vector<std::string> titles(const std::vector<estate_ui::PriceSection>& sections) {
    std::vector<std::string> found;
    for (const auto& section : sections) {
        found.push_back(section.title);
    }
    return found;
}

std::vector<std::string> texts(const estate_ui::PriceTableRow& row) {
    std::vector<std::string> found;
    for (const auto& cell : row) {
        found.push_back(cell.text);
    }
    return found;
}

// Exact comparison of floats works here because the columns are small whole numbers, which a float
// holds exactly.
std::vector<float> lefts(const estate_ui::PriceTableRow& row) {
    std::vector<float> found;
    for (const auto& cell : row) {
        found.push_back(cell.left);
    }
    return found;
}

// Fills all four lists so that every section appears; tests clear the ones they want gone. Offers
// and seasons are written as from, to and a third text, which is the bare percentage or the season
// number. The signs seen on screen are added later: "15" becomes "-15%" and "130,00" gets the euro
// sign in front.
PriceLists fullLists() {
    PriceLists lists;
    lists.currLongStayDiscountList = {"7+ nights: -5%", "Stay 28 nights, pay 25!"};
    lists.currOfferList = {{"01/11/2026", "30/11/2026", "15"}};
    lists.prices = {{"1 pax", {"110,00", "132,00", "160,00"}}, {"2 pax", {"130,00", "156,00", "189,00"}}};
    lists.currSeasonList = {{"07/01/2026", "31/03/2026", "1"},
                            {"01/04/2026", "30/06/2026", "2"},
                            {"01/07/2026", "31/08/2026", "3"}};
    return lists;
}

// ---- The sections ----

TEST(PriceSections, AllFourInOrderWithTheirHeadingsAndColumns) {
    const auto sections = priceSections(fullLists(), label);
    ASSERT_EQ(titles(sections), (std::vector<std::string>{"Long-stay discounts", "Special offers", "Rates",
                                                          "Season calendar"}));

    // Long-stay lines as received, one cell at 35 in value style.
    ASSERT_EQ(sections[0].rows.size(), 2u);
    EXPECT_EQ(texts(sections[0].rows[1]), (std::vector<std::string>{"Stay 28 nights, pay 25!"}));
    EXPECT_EQ(lefts(sections[0].rows[1]), (std::vector<float>{35}));
    EXPECT_EQ(sections[0].rows[1][0].style, CellStyle::Value);

    // Offers: heading row at 35, 235, 435; then the dates and "-" + percentage + "%".
    ASSERT_EQ(sections[1].rows.size(), 2u);
    EXPECT_EQ(texts(sections[1].rows[0]), (std::vector<std::string>{"From", "to", "Discount"}));
    EXPECT_EQ(lefts(sections[1].rows[0]), (std::vector<float>{35, 235, 435}));
    EXPECT_EQ(sections[1].rows[0][2].style, CellStyle::Heading);
    EXPECT_EQ(texts(sections[1].rows[1]), (std::vector<std::string>{"01/11/2026", "30/11/2026", "-15%"}));
    EXPECT_EQ(sections[1].rows[1][2].style, CellStyle::Value);

    // Prices: season headings at 185, 335, 485 (none at 35); rows of pax (heading style) and "€" + amount.
    ASSERT_EQ(sections[2].rows.size(), 3u);
    // This heading row has three cells and no blank one above the pax column. Index 0 is therefore
    // the column at 185 here, but the one at 35 in the price rows below it.
    EXPECT_EQ(texts(sections[2].rows[0]), (std::vector<std::string>{"Low", "Mid", "High"}));
    EXPECT_EQ(lefts(sections[2].rows[0]), (std::vector<float>{185, 335, 485}));
    // Row 0 is the heading, so row 2 is the second price row, "2 pax".
    EXPECT_EQ(texts(sections[2].rows[2]),
              (std::vector<std::string>{"2 pax", "\u20ac130,00", "\u20ac156,00", "\u20ac189,00"}));
    EXPECT_EQ(lefts(sections[2].rows[2]), (std::vector<float>{35, 185, 335, 485}));
    EXPECT_EQ(sections[2].rows[2][0].style, CellStyle::Heading);
    EXPECT_EQ(sections[2].rows[2][1].style, CellStyle::Value);

    // Season calendar: the season's label in the third column.
    ASSERT_EQ(sections[3].rows.size(), 4u);
    EXPECT_EQ(texts(sections[3].rows[0]), (std::vector<std::string>{"From", "to", "Season"}));
    // Row 2 is the second period; its season number "2" is shown as the label "Mid".
    EXPECT_EQ(texts(sections[3].rows[2]), (std::vector<std::string>{"01/04/2026", "30/06/2026", "Mid"}));
    EXPECT_EQ(lefts(sections[3].rows[2]), (std::vector<float>{35, 235, 435}));
}

// The season list is cleared as well, so the rates are the only section left. An empty list takes
// its title away with it instead of leaving a heading over nothing.
TEST(PriceSections, WithoutDiscountsAndOffersThePricesComeFirst) {
    PriceLists lists = fullLists();
    lists.currLongStayDiscountList.clear();
    lists.currOfferList.clear();
    lists.currSeasonList.clear();
    EXPECT_EQ(titles(priceSections(lists, label)), (std::vector<std::string>{"Rates"}));
}

TEST(PriceSections, AnEmptyPriceTableKeepsTitleAndHeadingRow) {
    // All lists are empty here, and the rates section is the one that remains.
    const auto sections = priceSections({}, label);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, "Rates");
    ASSERT_EQ(sections[0].rows.size(), 1u);
    EXPECT_EQ(texts(sections[0].rows[0]), (std::vector<std::string>{"Low", "Mid", "High"}));
}

struct SeasonCase {
    std::string season;
    std::string shown;
};

class SeasonNames : public ::testing::TestWithParam<SeasonCase> {};

// "1" to "3" turn into labels, while "4" and the empty string come back as they were, so an
// unknown season still shows what the service sent.
TEST_P(SeasonNames, ALabelForKnownNumbersTheServiceTextOtherwise) {
    EXPECT_EQ(estate_ui::seasonName(GetParam().season, label), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SeasonNames,
                         ::testing::Values(SeasonCase{"1", "Low"}, SeasonCase{"2", "Mid"},
                                           SeasonCase{"3", "High"}, SeasonCase{"4", "4"},
                                           SeasonCase{"", ""}));

// ---- The screen ----

std::string priceAnswer(bool withLongStay, bool withOffers) {
    // Two periods are written here, not three as in fullLists, which matters for the heights
    // expected below: the season calendar has a heading and two rows.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><prices><table>"
        "<row pax=\"1 pax\"><s1>110,00</s1><s2>132,00</s2><s3>160,00</s3></row>"
        "<row pax=\"2 pax\"><s1>130,00</s1><s2>156,00</s2><s3>189,00</s3></row></table>"
        "<seasons><period><from>07/01/2026</from><to>31/03/2026</to><season id=\"1\"/></period>"
        "<period><from>01/04/2026</from><to>30/06/2026</to><season id=\"2\"/></period></seasons>";
    // The offers and longStay elements are written even when they have no content. The screen
    // treats an empty list as normal and notes only a missing one, so leaving the elements out
    // would test something else.
    xml += "<offers>";
    if (withOffers) {
        xml += "<offer><from>01/11/2026</from><to>30/11/2026</to><percent>15</percent></offer>";
    }
    xml += "</offers><longStay>";
    if (withLongStay) {
        xml += "<line>7+ nights: -5%</line>";
    }
    return xml + "</longStay></prices>";
}

class PriceScreen : public ScreensHarness {};

TEST_F(PriceScreen, SendsThePriceRequestAndStacksTheSections) {
    start();
    serveDetail(priceAnswer(true, true));
    enter("apt_price");
    EXPECT_EQ(context().currPageType, "apt_price");
    ASSERT_TRUE(settle());
    const auto requests = server.requestsTo(detailPath);
    ASSERT_EQ(requests.size(), 1u);
    const ClConfig& c = context().clConfig;
    // The dates are read back from the configuration, so the expected body follows whatever stay
    // is set there. The guest counts are fixed at two adults and no children.
    EXPECT_EQ(requests[0].body, "formpost=true&mobilexml=true&action=price&lang=2&id=417&dtS=" +
                                    dateText::dateToString(c.dataCheckin) +
                                    "&dtE=" + dateText::dateToString(c.dataCheckout) +
                                    "&numPers_adult=2&numPers_childOver=0&numPers_childMin=0");
    ASSERT_NE(scrollArea(), nullptr);

    // Titles take 64, rows 48: long stay (title, 1 row), offers (title, heading, 1 row), rates (title,
    // heading, 2 rows), seasons (title, heading, 2 rows).
    struct Placed {
        const char* text;
        float left;
        float middle;
    };
    // The sections start at 0, 112, 272 and 480: 64 + 48 = 112, then 64 + 2 * 48 = 160 more, then
    // 64 + 3 * 48 = 208 more. A middle is the top plus 32 for a title or 24 for a row, so "-15%",
    // in the row starting at 224, is centred on 248. The texts listed occur once in the content,
    // which the lookup by label needs; "Mid" occurs twice and is checked separately.
    for (const Placed& p : {Placed{"Long-stay discounts", 35, 32}, Placed{"7+ nights: -5%", 35, 64 + 24},
                            Placed{"Special offers", 35, 112 + 32}, Placed{"Discount", 435, 176 + 24},
                            Placed{"-15%", 435, 224 + 24}, Placed{"Rates", 35, 272 + 32},
                            Placed{"High", 485, 336 + 24}, Placed{"1 pax", 35, 384 + 24},
                            Placed{"\u20ac156,00", 335, 432 + 24}, Placed{"Season calendar", 35, 480 + 32},
                            Placed{"Season", 435, 544 + 24}, Placed{"30/06/2026", 235, 640 + 24}}) {
        const auto text = contentText(p.text);
        ASSERT_NE(text, nullptr) << p.text;
        EXPECT_FLOAT_EQ(text->canvasBounds().x, p.left) << p.text;
        EXPECT_NEAR(middleY(text), p.middle, 0.5) << p.text;
    }
    // The second period's season: the text of mobileSeason_2 in the third column.
    const auto seasonCells = contentItems("text");
    // "Mid" is also a rates heading at 335, so the cell is found by its column at 435 and its row:
    // 640 + 24 = 664.
    EXPECT_TRUE(std::any_of(seasonCells.begin(), seasonCells.end(), [](const eng::DisplayObjectRef& cell) {
        return cell->label() == "Mid" && cell->canvasBounds().x == 435 && std::abs(middleY(cell) - 664) < 0.5;
    }));
    const auto heading = std::dynamic_pointer_cast<eng::Text>(contentText("1 pax"));
    const auto value = std::dynamic_pointer_cast<eng::Text>(contentText("\u20ac156,00"));
    // The pax cell has the heading style and the amount the value style, so their colours must
    // differ although they stand in neighbouring columns.
    EXPECT_TRUE(sameColour(heading->style().color, secondaryColour));
    EXPECT_TRUE(sameColour(value->style().color, labelColour));
    EXPECT_EQ(value->style().weight, eng::FontWeight::Bold);
    EXPECT_FLOAT_EQ(value->style().fontSize, 25);
    EXPECT_EQ(imagesNamed("img_apt_btn_prices_hov.png"), 1u);
    EXPECT_EQ(imagesNamed("img_apt_btn_prices.png"), 0u);
}

TEST_F(PriceScreen, WithoutDiscountsAndOffersTheRatesOpenTheArea) {
    start();
    serveDetail(priceAnswer(false, false));
    enter("apt_price");
    ASSERT_TRUE(settle());
    EXPECT_EQ(contentText("Long-stay discounts"), nullptr);
    EXPECT_EQ(contentText("Special offers"), nullptr);
    const auto rates = contentText("Rates");
    ASSERT_NE(rates, nullptr);
    // With nothing above it the title starts at 0, so its middle is half of 64.
    EXPECT_NEAR(middleY(rates), 32, 0.5);
    EXPECT_FALSE(consoleHas("no discounts")); // empty lists are there, only empty
}

TEST_F(PriceScreen, MissingListsAreNotedAndTheRatesShowTheirHeadingAlone) {
    start();
    serveDetail("<prices/>");
    enter("apt_price");
    ASSERT_TRUE(settle());
    // The four lists are noted one by one, so a single missing list can be told from the console.
    for (const char* line : {"no prices", "no seasons", "no discounts", "no LongStayDiscounts"}) {
        EXPECT_TRUE(consoleHas(line)) << line;
    }
    std::vector<std::string> shown;
    for (const auto& text : contentItems("text")) {
        shown.push_back(text->label());
    }
    // The whole list of texts is compared, so a leftover title of another section would fail the
    // test.
    EXPECT_EQ(shown, (std::vector<std::string>{"Rates", "Low", "Mid", "High"}));
    EXPECT_EQ(imagesNamed("btn_big.png"), 1u);
}

TEST_F(PriceScreen, ANonDocumentAnswerCountsAsEveryListMissing) {
    start();
    // Text that is not XML must end like an answer with no lists: the rates title is shown and the
    // loading picture is gone.
    serveDetail("error: try later");
    enter("apt_price");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("no prices"));
    EXPECT_NE(contentText("Rates"), nullptr);
    EXPECT_EQ(imagesNamed("loading.png"), 0u);
}

TEST_F(PriceScreen, TheLongContentScrollsWithinTheArea) {
    start();
    serveDetail(priceAnswer(true, true));
    enter("apt_price");
    ASSERT_TRUE(settle());
    const eng::ScrollViewRef area = scrollArea();
    ASSERT_NE(area, nullptr);
    const float height = area->scrollHeight();
    // The last section starts at 480 and is 64 + 3 * 48 = 208 high, which gives 688; with the 16
    // below it the height is 704.
    EXPECT_NEAR(height, 688 + 16, 0.5); // the last row's lower edge and a little room
    // The season calendar's last row lies under the area's lower edge (750) until scrolled up: only the
    // rates' "Mid" heading shows.
    EXPECT_EQ(visible("text", "Mid").size(), 1u);
    // A negative offset moves the content up, here by 704 - 410 = 294. The last row's lower edge
    // then lies 394 below the area's top instead of 688.
    area->scrollTo(-(height - 410));
    runFor(50);
    const auto mid = visible("text", "Mid");
    // The rates heading must still be in view: its row starts at 336 in the content, which is 42
    // below the area's top after scrolling.
    ASSERT_EQ(mid.size(), 2u);
    // The last match is taken as the season row, and its lower edge may pass 750 by no more than
    // half a unit of rounding.
    EXPECT_LT(mid.back().bounds.y + mid.back().bounds.h, 750.5);
}

} // namespace
} // namespace app::estate_screens_test
