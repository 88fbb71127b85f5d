#include "screens/lists/list_counter.h"

#include <gtest/gtest.h>

namespace app::lists {
namespace {

TEST(PositionCounter, AFreshAnswerShowsThreeOrTheTotal) {
    EXPECT_EQ(firstCounterText(12), "3/12");
    EXPECT_EQ(firstCounterText(4), "3/4");
    EXPECT_EQ(firstCounterText(3), "3/3");
    EXPECT_EQ(firstCounterText(2), "2/2");
    EXPECT_EQ(firstCounterText(0), "0/0");
}

TEST(PositionCounter, AtRestItCountsWholeRowsAboveTheWindowPlusThree) {
    struct Case {
        float contentY;
        int total;
        int shown;
    };
    const Case cases[] = {
        {0, 10, 3},       {-405, 10, 5}, // (405 + 30) / 202.5 = 2.15
        {-71.25f, 10, 4},                // exactly half a row: halves go up
        {-71.0f, 10, 3},                 // just under half
        {-172.5f, 10, 4},                // (172.5 + 30) / 202.5 = 1
        {-1395, 10, 10},                 // 7.04 rows above, plus 3, capped at the total
        {-5000, 10, 10},  {0, 2, 2},
        {-40, 2, 2},      {12, 10, 3}, // the rubber band above the top rounds back to the first rows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownAtRest(c.contentY, c.total), c.shown) << c.contentY << " of " << c.total;
    }
}

TEST(PositionCounter, TextIsShownSlashTotal) {
    EXPECT_EQ(counterText(5, 12), "5/12");
    EXPECT_EQ(counterText(2, 2), "2/2");
}

} // namespace
} // namespace app::lists
