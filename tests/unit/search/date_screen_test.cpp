/*
 * Drives the check-in date screen through the UI fixture: a test stores a date, shows the screen,
 * taps its buttons, then compares both the stored date and the visible texts. The date lives in
 * clConfig.dataCheckin, and a step changes it at once, without waiting for Confirm. Leaving the
 * screen is observed through the entered list, which names the recorded screens the app went to.
 */
#include "app/css_metrics.h"
#include "app/dates/date_steps.h"
#include "tests/support/ui_fixture.h"

#include <algorithm>

namespace app {
namespace {

using test::localMoment;

class DateScreen : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        recordScreen("init_search");
    }

    // The stepper buttons of a kind ("meno" or "piu"): day, month, year, top to bottom.
    std::shared_ptr<eng::Image> stepper(const char* kind, size_t row) {
        // The three buttons of a kind share one image file, so only their height on the canvas
        // tells them apart. Sorting by y makes the index agree with dayRow, monthRow and yearRow.
        // With too few buttons visible the result is null.
        auto found = visibleImages(std::string{"img_btn_"} + kind + ".png");
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a->canvasBounds().y < b->canvasBounds().y; });
        return row < found.size() ? found[row] : nullptr;
    }

    void setCheckin(int year, int month, int day) {
        context().clConfig.dataCheckin = calDateFromTime(localMoment(year, month, day, 10, 0));
    }

    // The day, month and year fields and the formatted date all show the date.
    void expectShown(int year, int month, int day, const std::string& formatted) {
        const CalDate& checkin = context().clConfig.dataCheckin;
        EXPECT_EQ(checkin.year, year);
        EXPECT_EQ(checkin.month, month);
        EXPECT_EQ(checkin.day, day);
        // Day and month can be the same number, as on 1 January, and then one text would satisfy
        // both checks; they only ask that at least one such text is visible.
        EXPECT_FALSE(visibleTexts(std::to_string(day)).empty());
        EXPECT_FALSE(visibleTexts(std::to_string(month)).empty());
        EXPECT_TRUE(visibleText(std::to_string(year)));
        EXPECT_TRUE(visibleText(formatted)) << formatted;
    }

    static constexpr size_t dayRow = 0;
    static constexpr size_t monthRow = 1;
    static constexpr size_t yearRow = 2;
};

TEST_F(DateScreen, BuildingShowsTheCheckinDateWithItsTitleAndLabels) {
    setCheckin(2013, 3, 8);
    show("select_date");
    EXPECT_EQ(context().currPageType, "select_date");
    EXPECT_TRUE(visibleImage("img_lbl_selectcheckindate-en.png"));
    EXPECT_TRUE(visibleText("Day:"));
    EXPECT_TRUE(visibleText("Month:"));
    EXPECT_TRUE(visibleText("Year:"));
    EXPECT_TRUE(visibleText("Confirm"));
    expectShown(2013, 3, 8, "8 March 2013");
}

TEST_F(DateScreen, TheTitleAndTheDateFollowTheInterfaceLanguage) {
    setCheckin(2013, 3, 5);
    context().clConfig.langCode = "ru";
    show("select_date");
    EXPECT_TRUE(visibleImage("img_lbl_selectcheckindate-ru.png"));
    EXPECT_TRUE(visibleText("5 Март 2013"));
}

TEST_F(DateScreen, AStoredDateBeforeTheEarliestCheckinIsRaisedBeforeItIsShown) {
    // Start-up was 10:00 on 1 March 2013: the earliest check-in is 10:00 on 2 March.
    setCheckin(2013, 2, 20);
    show("select_date");
    expectShown(2013, 3, 2, "2 March 2013");
}

TEST_F(DateScreen, EachButtonStepsTheDateAndEveryFieldFollows) {
    // A month or year step falls back to the last day of a shorter month: 31 January 2016 goes to
    // 29 February, and a year later to 28 February 2017. The original day is not remembered, so
    // the later month minus gives 28 January, not 31.
    setCheckin(2016, 1, 31);
    show("select_date");
    tap(stepper("piu", monthRow));
    expectShown(2016, 2, 29, "29 February 2016");
    tap(stepper("piu", yearRow));
    expectShown(2017, 2, 28, "28 February 2017");
    tap(stepper("piu", dayRow));
    expectShown(2017, 3, 1, "1 March 2017");
    tap(stepper("meno", dayRow));
    expectShown(2017, 2, 28, "28 February 2017");
    tap(stepper("meno", monthRow));
    expectShown(2017, 1, 28, "28 January 2017");
    tap(stepper("meno", yearRow));
    expectShown(2016, 1, 28, "28 January 2016");
    // Changes the stored date while the screen is open. The next tap must therefore start from
    // clConfig and not from the date on display.
    setCheckin(2013, 12, 31);
    tap(stepper("piu", dayRow));
    expectShown(2014, 1, 1, "1 January 2014");
}

TEST_F(DateScreen, DayMinusStopsAtTheEarliestCheckin) {
    setCheckin(2013, 3, 3);
    show("select_date");
    tap(stepper("meno", dayRow));
    expectShown(2013, 3, 2, "2 March 2013");
    tap(stepper("meno", dayRow));
    expectShown(2013, 3, 2, "2 March 2013");
    // Compares full moments, so the time of day has to match the earliest check-in as well.
    EXPECT_EQ(calDateToTime(context().clConfig.dataCheckin), calDateToTime(context().clConfig.minCheckin));
    // Month and year minus end there too.
    tap(stepper("meno", monthRow));
    tap(stepper("meno", yearRow));
    expectShown(2013, 3, 2, "2 March 2013");
}

TEST_F(DateScreen, TheScreenLeavesTheCheckoutAlone) {
    setCheckin(2013, 4, 10);
    // Taken before the screen is built, so the comparison covers building it as well as the two
    // steps.
    const std::time_t checkout = calDateToTime(context().clConfig.dataCheckout);
    show("select_date");
    tap(stepper("piu", monthRow));
    tap(stepper("piu", dayRow));
    EXPECT_EQ(calDateToTime(context().clConfig.dataCheckout), checkout);
}

TEST_F(DateScreen, ConfirmActsOnPressAndReturnsToTheFormAfterAFifthOfASecond) {
    show("select_date");
    const auto confirm = visibleText("Confirm");
    ASSERT_TRUE(confirm);
    press(centreOf(*confirm));
    // Together the two waits bracket the delay: nothing may happen by 150 ms, and the form must be
    // entered by 250 ms.
    runFor(150);
    EXPECT_TRUE(entered.empty());
    runFor(100);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
    EXPECT_TRUE(stashesEmptyOnEntry.front());
}

// The confirm button's label has one fixed size: a device's font step, which moves the style metrics, leaves
// it at 40.
TEST_F(DateScreen, TheConfirmLabelStaysAtSizeFortyWhateverTheFontStep) {
    for (const double step : {-1.0, 0.0, 2.0}) {
        // The metrics change before the screen is shown again, so each pass builds a label that
        // could have picked up the new step.
        cssChange(context().css, step);
        show("select_date");
        const auto confirm = visibleText("Confirm");
        ASSERT_TRUE(confirm) << step;
        EXPECT_FLOAT_EQ(confirm->style().fontSize, 40) << step;
        EXPECT_EQ(confirm->style().weight, eng::FontWeight::Bold) << step;
    }
}

TEST_F(DateScreen, StepsAreKeptWhenTheScreenIsLeftThroughTheHeader) {
    recordScreen("cl_login");
    setCheckin(2013, 6, 10);
    show("select_date");
    tap(stepper("piu", dayRow));
    tap(visibleImage("img_head_omino1.png"));
    engine().step();
    EXPECT_EQ(entered, std::vector<std::string>{"cl_login"});
    // The day plus took 10 June to 11 June, and the date stays there although Confirm was not
    // pressed.
    EXPECT_EQ(context().clConfig.dataCheckin.day, 11);
}

} // namespace
} // namespace app
