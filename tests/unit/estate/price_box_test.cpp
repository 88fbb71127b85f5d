/*
 * Feeds small XML quotes through the quote reader into priceBoxRows and checks which rows come out
 * and with what label, amount and kind. Three amounts are optional and vary from test to test,
 * while the rest of the quote stays fixed. A row keeps its number whatever else is shown, so a
 * dropped row leaves a gap in the numbers but none in the list.
 */
#include "app/estate_record.h"
#include "screens/estate/apt_dett_price_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::estate_ui {
namespace {

estate::StayQuote quoteWith(const std::string& longStay, const std::string& offer, const std::string& fee) {
    const std::string text = "<q><a>1</a><t>1.000,00</t><d>300,00</d><b>700,00</b><r>1.035,00</r><l>" +
                             longStay + "</l><s>" + offer + "</s><f>" + fee + "</f></q>";
    const std::optional<eng::XmlNode> root = eng::readXml(text, eng::XmlCharset::Latin1);
    // An ASSERT cannot stand in a function that returns a value, so unreadable text is recorded as
    // a failure and the helper goes on with an empty node.
    EXPECT_TRUE(root.has_value());
    return estate::readStayQuote(root.value_or(eng::XmlNode{}));
}

std::vector<int> numbersOf(const std::vector<PriceBoxRow>& rows) {
    std::vector<int> numbers;
    for (const PriceBoxRow& row : rows) {
        numbers.push_back(row.number);
    }
    return numbers;
}

TEST(PriceBoxRows, OptionalRowsCloseUp) {
    // Long-stay discount written as "0,00", a special offer of 35,00 and no agency fee.
    const std::vector<PriceBoxRow> rows = priceBoxRows(quoteWith("0,00", "35,00", ""));
    EXPECT_EQ(numbersOf(rows), (std::vector<int>{1, 3, 5, 6, 7}));
    // Stops the test before rows[1] is read from a shorter list.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].labelId, "lblDiscountSpecialOffer");
    EXPECT_EQ(rows[1].amount, "-35,00\u20ac");
}

TEST(PriceBoxRows, EveryRowWithLabelsAmountsAndKinds) {
    // The rows pass on the quote's own figures: 1.035,00 - 12,50 - 35,00 + 40,00 would give
    // 1.027,50, yet row 5 shows the 1.000,00 of the t element.
    const std::vector<PriceBoxRow> rows = priceBoxRows(quoteWith("12,50", "35,00", "40,00"));
    const std::vector<std::tuple<int, std::string, std::string, PriceRowKind>> expected{
        {1, "mobileTotalRate", "1.035,00\u20ac", PriceRowKind::Regular},
        {2, "lblDiscountLongStay", "-12,50\u20ac", PriceRowKind::Regular},
        {3, "lblDiscountSpecialOffer", "-35,00\u20ac", PriceRowKind::Regular},
        {4, "rnt_pr_part_agency_fee", "40,00\u20ac", PriceRowKind::Regular},
        {5, "mobileTotalPrice", "1.000,00\u20ac", PriceRowKind::Total},
        {6, "mobileAcconto", "300,00\u20ac", PriceRowKind::Deposit},
        {7, "mobileSaldoArrivo", "700,00\u20ac", PriceRowKind::Regular}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].number, std::get<0>(expected[i]));
        EXPECT_EQ(rows[i].labelId, std::get<1>(expected[i]));
        EXPECT_EQ(rows[i].amount, std::get<2>(expected[i]));
        EXPECT_EQ(rows[i].kind, std::get<3>(expected[i])) << i;
    }
}

TEST(PriceBoxRows, NoneOfTheOptionalRowsForZeros) {
    EXPECT_EQ(numbersOf(priceBoxRows(quoteWith("0", "0,00", "0"))), (std::vector<int>{1, 5, 6, 7}));
}

TEST(PriceBoxRows, EmptyAmountsShowError) {
    // The optional elements are missing here and their rows simply go, while the four fixed
    // amounts are present but empty and keep their rows.
    const std::optional<eng::XmlNode> root =
        eng::readXml("<q><a>1</a><t/><d/><b/><r/></q>", eng::XmlCharset::Latin1);
    ASSERT_TRUE(root.has_value());
    const std::vector<PriceBoxRow> rows = priceBoxRows(estate::readStayQuote(*root));
    ASSERT_EQ(numbersOf(rows), (std::vector<int>{1, 5, 6, 7}));
    for (const PriceBoxRow& row : rows) {
        EXPECT_EQ(row.amount, "error\u20ac") << row.labelId;
    }
}

} // namespace
} // namespace app::estate_ui
