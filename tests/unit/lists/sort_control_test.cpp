/*
 * Checks the sort drop-down of the list screens: how it opens and closes, who gets the touches
 * once it is closed, how the button's icon reacts, and how long the choice lasts. Animations are
 * sampled by counting frames, with 6 frames taken as 100 ms, while settle() is used where just the
 * end state matters. The choice itself is kept in context().clConfig and read from there by later
 * requests.
 */
#include "list_harness.h"

namespace app::lists_test {
namespace {

using SortControl = ListScreens;

TEST_F(SortControl, TheDropDownGrowsInAThirdOfASecondAndShrinksAwayAgain) {
    answerList(listAnswer(estates(4)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(imageShown("img_bg_ordina_tendina.png"));

    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    frames(6); // 100 ms: on its way, already more than half grown (ease-out)
    auto sheet = visible("image", "img_bg_ordina_tendina.png");
    ASSERT_EQ(sheet.size(), 1u);
    // 125 is half of the full height of 250. Steady growth would have reached about 75 after 6 of
    // 20 frames, so this bound fails without the ease-out.
    EXPECT_GT(sheet[0].bounds.h, 125);
    EXPECT_LT(sheet[0].bounds.h, 250);
    frames(14);
    sheet = visible("image", "img_bg_ordina_tendina.png");
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_FLOAT_EQ(sheet[0].bounds.h, 250);
    EXPECT_FLOAT_EQ(sheet[0].bounds.y, 322);

    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    frames(6); // ease-in: still tall after 100 ms
    sheet = visible("image", "img_bg_ordina_tendina.png");
    ASSERT_EQ(sheet.size(), 1u);
    // An ease-out would already have brought the sheet below half its height by now.
    EXPECT_GT(sheet[0].bounds.h, 125);
    frames(14);
    EXPECT_FALSE(imageShown("img_bg_ordina_tendina.png"));
    EXPECT_FALSE(imageShown("img_ico_ordina_voto-crescente.png"));
}

TEST_F(SortControl, AClosedDropDownTakesNoTouches) {
    answerList(listAnswer(estates(4)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    // The position is taken while the drop-down is open, because the icon cannot be found on the
    // screen once it is closed.
    const auto choice = imageCentre("img_ico_ordina_voto-crescente.png");
    ASSERT_TRUE(choice.has_value());
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());

    // Where the choice stood, the list's row now takes the tap.
    tapAt(*choice);
    ASSERT_TRUE(settle());
    // Still the one request from entering: the tap did not start a re-sort.
    EXPECT_EQ(listBodies().size(), 1u);
    EXPECT_EQ(context().clConfig.orderBy, "");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].screen, "apt_dett");
}

TEST_F(SortControl, TheNewIconSwellsAndSettles) {
    answerList(listAnswer(estates(2)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_ico_ordina_voto-decrescente.png"));
    frames(12); // 200 ms: at its largest
    auto icons = visible("image", "img_ico_ordina_voto-decrescente.png");
    ASSERT_FALSE(icons.empty());
    // 96 is one and a half times the resting width of 64. The drop-down may still show the same
    // icon while it closes, so the last match, drawn on top, is the button's.
    EXPECT_NEAR(icons.back().bounds.w, 96, 2);
    ASSERT_TRUE(settle());
    frames(30);
    icons = visible("image", "img_ico_ordina_voto-decrescente.png");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_FLOAT_EQ(icons[0].bounds.w, 64);
    EXPECT_EQ(context().clConfig.orderBy, "vote");
    EXPECT_EQ(context().clConfig.orderHow, "desc");
}

TEST_F(SortControl, TheChoiceKeepsForTheNextSearchAndTheFavourites) {
    answerList(listAnswer(estates(2)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_ico_ordina_prezzo-decrescente.png"));
    ASSERT_TRUE(settle());
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(imageShown("img_ico_ordina_prezzo-decrescente.png"));
    context().clConfig.selectedEstates = {"2"};
    enter("lista_favoriti");
    ASSERT_TRUE(settle());
    const auto bodies = listBodies();
    // Four requests: first search, re-sort, second search and favourites. The loop starts at 1
    // because the first one went out before the choice was made.
    ASSERT_EQ(bodies.size(), 4u);
    for (size_t i = 1; i < bodies.size(); ++i) {
        EXPECT_NE(bodies[i].find("&orderBy=price&orderHow=desc&"), std::string::npos) << i;
    }
}

} // namespace
} // namespace app::lists_test
