#pragma once
#include "app/estate_record.h"
#include "engine/display/group.h"

#include <string>
#include <vector>

// The detail screen's price box: the stay quote as rows of label and amount, the optional rows closing up.
namespace app::estate_ui {

enum class PriceRowKind {
    Regular, // label defaultFontSize25, amount defaultFontSize30 in the accent colour
    Total,   // on the total bar; label defaultFontSize30, amount defaultFontSize40 in the accent colour
    Deposit  // label defaultFontSize30, amount defaultFontSize40 in the label colour
};

struct PriceBoxRow {
    int number;          // 1 to 7: the row's place in the full box
    std::string labelId; // its label in lbl
    std::string amount;  // as shown: the service's text, "-" before a discount, "€" after
    PriceRowKind kind;
};

// Rows 1 (rate), 5 (total), 6 (deposit) and 7 (balance) always; 2 (long-stay discount), 3 (special offer) and
// 4 (agency fee) only when the quote has them.
std::vector<PriceBoxRow> priceBoxRows(const estate::StayQuote& quote);

// Draws the rows into the screen from `top` down; returns the box's lower edge.
float drawPriceBox(eng::Group& screen, const std::vector<PriceBoxRow>& rows, float top);

} // namespace app::estate_ui
