/*
 * Moves the check-in date in the shared clConfig by day, month or year and shows the result.
 * Creation builds the title, the stepper rows and the bottom row with empty texts, then makes one
 * display call that fills them. Each later press changes the stored date first and then goes
 * through the same display call, which corrects the date and rewrites all the texts. The text
 * handles sit in one state object kept by the scope, so the rows must have stored them there
 * before the first display.
 */
#include "screens/search/page_select_date.h"

#include "app/app_context.h"
#include "app/dates/date_steps.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/widgets/text_button.h"
#include "screens/search/form_parts.h"

namespace app::page_select_date {
namespace {

using namespace search_ui;

// Layout, canvas units.
constexpr float titleY{220};
constexpr float topSeparatorY{276};
constexpr float dayY{372};
constexpr float monthY{500};
constexpr float yearY{628};
constexpr float bottomSeparatorY{722};
constexpr float bottomRowY{836};
constexpr float dateFieldWidth{300};
constexpr float dateFieldHeight{80};
constexpr float confirmWidth{280};
constexpr float confirmHeight{96};
constexpr double confirmDelayMs{200};
// The large button style's label size: fixed, not one of the style metrics that a device's font step moves.
constexpr float confirmFontSize{40};

using Step = CalDate (*)(const CalDate&);

// The screen's own state: the texts that show the date. Its scope keeps it; the steppers hold it weakly.
struct DateScreen {
    std::weak_ptr<eng::Text> day;
    std::weak_ptr<eng::Text> month;
    std::weak_ptr<eng::Text> year;
    std::weak_ptr<eng::Text> formatted;
};
using ScreenRef = std::shared_ptr<DateScreen>;

// Normalises the check-in date, raises it to the earliest check-in date, and shows it.
void displayDate(const DateScreen& screen) {
    ClConfig& config = ctx().clConfig;
    // The corrected date is written back, so the config and the screen agree. With an earliest
    // date of 10 June, a step back to 9 June is stored and shown as 10 June.
    config.dataCheckin = date_steps::clampToEarliest(config.dataCheckin, config.minCheckin);
    setText(screen.day, std::to_string(config.dataCheckin.day));
    setText(screen.month, std::to_string(config.dataCheckin.month));
    setText(screen.year, std::to_string(config.dataCheckin.year));
    // The width passed is 300 - 24 = 276, which leaves 12 units on each side of the field.
    setText(screen.formatted, longDate(config.dataCheckin), dateFieldWidth - 24);
}

// Both buttons share one callable and differ only in the step function they pass. The step must
// come before displayDate: the other way round, the new date would be stored without the check
// against the earliest date.
StepperActions stepsOf(const ScreenRef& screen, Step minus, Step plus) {
    auto apply = eng::withKept(screen, [](DateScreen& shown, Step step) {
        ClConfig& config = ctx().clConfig;
        config.dataCheckin = step(config.dataCheckin);
        displayDate(shown);
    });
    return {.minus = [apply, minus] { apply(minus); }, .plus = [apply, plus] { apply(plus); }};
}

void drawTitle(eng::Group& group) {
    auto title = eng::Image::create("img_lbl_selectcheckindate-" + ctx().clConfig.langCode + ".png", 600, 70);
    title->setAnchor(0.5f, 0.5f);
    title->setPosition(320, titleY);
    group.insert(title);
    addSeparator(group, topSeparatorY);
}

// The steppers are created before their texts are known, which works because they refer to the
// state object and not to a text. Each returned text handle is then stored in that object, ready
// for the first press.
void drawRows(eng::Group& group, const ScreenRef& screen) {
    addCaption(group, "lblDay", dayY);
    screen->day = addStepper(group, dayY, "", stepsOf(screen, date_steps::dayMinus, date_steps::dayPlus));
    addCaption(group, "lblMonth", monthY);
    screen->month =
        addStepper(group, monthY, "", stepsOf(screen, date_steps::monthMinus, date_steps::monthPlus));
    addCaption(group, "lblYear", yearY);
    screen->year = addStepper(group, yearY, "", stepsOf(screen, date_steps::yearMinus, date_steps::yearPlus));
    addSeparator(group, bottomSeparatorY);
}

void drawBottomRow(eng::Group& group, const ScreenRef& screen) {
    auto field = eng::Image::create("img_bg_campo_data.png", dateFieldWidth, dateFieldHeight);
    field->setAnchor(0, 0.5f);
    field->setPosition(leftMargin, bottomRowY);
    group.insert(field);

    auto formatted = eng::Text::create("", boldStyle("defaultFontSize27", labelColour));
    formatted->setAnchor(0.5f, 0.5f);
    formatted->setPosition(leftMargin + dateFieldWidth / 2, bottomRowY);
    group.insert(formatted);
    screen->formatted = formatted;

    // Acts the moment it is pressed.
    eng::TextButton::Options options;
    options.label = ctx().label("mobileSetDate");
    options.width = confirmWidth;
    options.height = confirmHeight;
    options.fontSize = confirmFontSize;
    // Nothing is captured or saved here, since each step has already put its date in clConfig.
    options.onPress = [] { standardScreenChange("init_search", eng::Effect::SlideFromLeft, confirmDelayMs); };
    auto confirm = eng::TextButton::create(std::move(options));
    confirm->setAnchor(0.5f, 0.5f);
    // The button is placed by its centre, so taking off half its width, 140 units, puts its right
    // edge on rightMargin.
    confirm->setPosition(rightMargin - confirmWidth / 2, bottomRowY);
    group.insert(confirm);
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    ctx().currPageType = "select_date";
    eng::GroupRef group = eng::Group::create();
    getMainMenu(group);

    auto screen = scope.keep(std::make_shared<DateScreen>());
    drawTitle(*group);
    drawRows(*group, screen);
    drawBottomRow(*group, screen);
    // A stored date before the earliest check-in date is raised before anything is shown.
    displayDate(*screen);
    return group;
}

} // namespace app::page_select_date
