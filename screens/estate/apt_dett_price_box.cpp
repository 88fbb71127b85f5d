/*
 * Turns a stay quote into a list of label and amount rows, then stacks that list down the screen.
 * The two steps meet only in the row vector: the first settles which rows exist and what their
 * amounts say, the second picks type and height from each row's kind. Drawing follows the order of
 * the vector, not the row numbers.
 */
#include "screens/estate/apt_dett_price_box.h"

#include "app/app_context.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

#include <algorithm>

namespace app::estate_ui {
namespace {

constexpr float labelLeft{35};
constexpr float amountRight{605};
constexpr float labelAmountGap{16};
constexpr float totalBarWidth{620};
constexpr float totalBarHeight{60};
// A row is as high as its amount's type plus a quarter, so the box keeps its rhythm at any font step.
constexpr float rowLeading{1.25f};

struct RowType {
    const char* labelSize;
    const char* amountSize;
    eng::Color amountColour;
};

RowType typeOf(PriceRowKind kind) {
    switch (kind) {
    case PriceRowKind::Total:
        return {"defaultFontSize30", "defaultFontSize40", accentColour};
    case PriceRowKind::Deposit:
        return {"defaultFontSize30", "defaultFontSize40", labelColour};
    case PriceRowKind::Regular:
        break;
    }
    // Regular breaks out of the switch to here, so a kind without a case of its own would get the
    // regular type as well.
    return {"defaultFontSize25", "defaultFontSize30", accentColour};
}

float rowHeight(const PriceBoxRow& row) {
    const float amountSize = cssFontSize(typeOf(row.kind).amountSize);
    const float height = amountSize * rowLeading;
    // The total row is at least 64 units high, the 60-unit bar plus 4: an amount size of 40 gives
    // 40 * 1.25 = 50, which is raised to 64.
    return row.kind == PriceRowKind::Total ? std::max(height, totalBarHeight + 4) : height;
}

void drawRow(eng::Group& screen, const PriceBoxRow& row, float centreY) {
    const RowType type = typeOf(row.kind);
    if (row.kind == PriceRowKind::Total) {
        auto bar = eng::Image::create("img_totalpricebg.png", totalBarWidth, totalBarHeight);
        bar->setAnchor(0.5f, 0.5f);
        bar->setPosition(eng::canvasWidth / 2, centreY);
        screen.insert(bar);
    }
    auto amount = eng::Text::create(row.amount, boldStyle(type.amountSize, type.amountColour));
    amount->setAnchor(1, 0.5f);
    amount->setPosition(amountRight, centreY);
    screen.insert(amount);

    auto label = eng::Text::create(ctx().label(row.labelId) + ":", boldStyle(type.labelSize, labelColour));
    label->setAnchor(0, 0.5f);
    label->setPosition(labelLeft, centreY);
    // The amount keeps its width and the label gives way, so the amount has to be created first.
    // An amount 120 units wide leaves 605 - 35 - 120 - 16 = 434 for the label.
    squeezeToWidth(*label, amountRight - labelLeft - amount->measuredWidth() - labelAmountGap);
    screen.insert(label);
}

} // namespace

std::vector<PriceBoxRow> priceBoxRows(const estate::StayQuote& quote) {
    using estate::euroAmount;
    std::vector<PriceBoxRow> rows;
    // The numbers are fixed, not counted: a quote without discounts or agency fee gives rows 1, 5,
    // 6 and 7.
    rows.push_back({1, "mobileTotalRate", euroAmount(quote.totalRate), PriceRowKind::Regular});
    if (quote.hasLongStayDiscount()) {
        rows.push_back(
            {2, "lblDiscountLongStay", euroAmount("-" + quote.longStayDiscount), PriceRowKind::Regular});
    }
    if (quote.hasSpecialOfferDiscount()) {
        rows.push_back({3, "lblDiscountSpecialOffer", euroAmount("-" + quote.specialOfferDiscount),
                        PriceRowKind::Regular});
    }
    if (quote.hasAgencyFee()) {
        rows.push_back({4, "rnt_pr_part_agency_fee", euroAmount(quote.agencyFee), PriceRowKind::Regular});
    }
    rows.push_back({5, "mobileTotalPrice", euroAmount(quote.totalPrice), PriceRowKind::Total});
    rows.push_back({6, "mobileAcconto", euroAmount(quote.deposit), PriceRowKind::Deposit});
    rows.push_back({7, "mobileSaldoArrivo", euroAmount(quote.balanceOnArrival), PriceRowKind::Regular});
    return rows;
}

float drawPriceBox(eng::Group& screen, const std::vector<PriceBoxRow>& rows, float top) {
    float y = top;
    for (const PriceBoxRow& row : rows) {
        const float height = rowHeight(row);
        // y is the row's upper edge, while drawRow takes its middle. With no rows, top is returned
        // unchanged.
        drawRow(screen, row, y + height / 2);
        y += height;
    }
    return y;
}

} // namespace app::estate_ui
