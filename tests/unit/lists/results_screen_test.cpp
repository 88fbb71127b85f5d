/*
 * Drives the results screen "lista_search" against a local server and checks both the requests it
 * sends and what it then draws. A test first sets the server's answer with answerList(), then
 * enters the screen, which sends the request, and lets it settle before looking at images, texts
 * and console lines. Zone, sort order and the ids of the last drawn list live in
 * context().clConfig, so a test can prepare them before entering and read them back afterwards. A
 * re-sort goes through the drop-down: one tap opens it, a second one picks an icon, and a new
 * request follows.
 */
#include "list_harness.h"
#include "screens/lists/page_lista_search.h"
#include "tests/support/refusing_port.h"

#include <algorithm>
#include <chrono>

namespace app::lists_test {
namespace {

// The tail of the form body, starting right after the value of orderHow, hence the leading
// ampersand. %7C is the encoded bar between the two ends of a range. Bodies are compared as whole
// strings, so a field moved, added or left out fails the tests that use it.
const std::string fieldsAfterSort =
    "&title=&currConfigList=&prRange=1%7C999999&voteRange=0%7C10&agentID=0&currPage=0&numPerPage=1";
const std::string searchFields =
    "formpost=true&mobilexml=true&lang=2&dtS=20130305&dtE=20130308&numPers_adult=2"
    "&numPers_childOver=0&numPers_childMin=0";

using ResultsScreen = ListScreens;

// With no zone chosen the body carries currZoneList=0, and with no sort chosen orderBy and
// orderHow are still sent, but empty.
TEST_F(ResultsScreen, TheDefaultSearchAsksForAllZonesUnsorted) {
    answerList(listAnswer(estates(3)));
    enter("lista_search");
    EXPECT_EQ(context().currPageType, "lista_search");
    ASSERT_TRUE(settle());
    const auto requests = server.requestsTo(listPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Just the presence of the query value t is checked, since the test does not fix what it
    // holds.
    EXPECT_TRUE(requests[0].queryValue("t").has_value());
    EXPECT_EQ(requests[0].body, searchFields + "&currZoneList=0&orderBy=&orderHow=" + fieldsAfterSort);
    EXPECT_TRUE(imageShown("img_ico_ordina_default.png"));
}

// The second answer holds the same estates in reverse, so ids 3, 2, 1 on the screen can come from
// nothing but the answer to the re-sort.
TEST_F(ResultsScreen, AChosenZoneAndASortAreSentAndTheNewOrderIsDrawn) {
    context().clConfig.selectedZone = {5, "Spanish steps"};
    std::vector<Estate> list = estates(3);
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_EQ(context().clConfig.lastEstateListIds, (std::vector<std::string>{"1", "2", "3"}));

    std::reverse(list.begin(), list.end());
    answerList(listAnswer(list));
    // The drop-down has to be open before one of its icons can be hit, so each tap is followed by
    // settle().
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_ico_ordina_prezzo-decrescente.png"));
    ASSERT_TRUE(settle());

    const auto bodies = listBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The first body was sent before the tap and so has empty sort fields. The second differs from
    // it just in orderBy and orderHow, and the zone is kept.
    EXPECT_EQ(bodies[0], searchFields + "&currZoneList=5&orderBy=&orderHow=" + fieldsAfterSort);
    EXPECT_EQ(bodies[1], searchFields + "&currZoneList=5&orderBy=price&orderHow=desc" + fieldsAfterSort);
    EXPECT_EQ(context().clConfig.orderBy, "price");
    EXPECT_EQ(context().clConfig.orderHow, "desc");
    EXPECT_EQ(context().clConfig.lastEstateListIds, (std::vector<std::string>{"3", "2", "1"}));
    // The sort button shows the choice (the closed drop-down shows nothing).
    EXPECT_EQ(visible("image", "img_ico_ordina_prezzo-decrescente.png").size(), 1u);
    EXPECT_FALSE(imageShown("img_bg_ordina_tendina.png"));
    const auto titles = visible("text", "Estate ");
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].object->label(), "Estate 3");
    // y grows downwards, so the first title found stands above the third.
    EXPECT_LT(titles[0].bounds.y, titles[2].bounds.y);
}

TEST_F(ResultsScreen, ChoosingTheSortAlreadySetAsksAgain) {
    // The order is set before the screen is entered, so the first request already carries it and
    // the re-sort must repeat that body exactly.
    context().clConfig.orderBy = "title";
    context().clConfig.orderHow = "asc";
    answerList(listAnswer(estates(2)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    // The drop-down is drawn under the sort button, whose icon shows the same choice.
    ASSERT_EQ(visible("image", "img_ico_ordina_nome-crescente.png").size(), 2u);
    // Index 0 is the icon in the drop-down, which is drawn first. The other match is the sort
    // button itself, and a tap there would close the drop-down without a new request.
    ASSERT_TRUE(tapImage("img_ico_ordina_nome-crescente.png", 0));
    ASSERT_TRUE(settle());
    const auto bodies = listBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], bodies[1]);
    EXPECT_NE(bodies[1].find("&orderBy=title&orderHow=asc&"), std::string::npos);
}

TEST_F(ResultsScreen, OnlyTheAnswerToTheLatestSortIsDrawn) {
    std::vector<Estate> list = estates(3);
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());

    // The first re-sort is answered slowly, the second at once: the slow answer must not win.
    answerList(listAnswer({list[1], list[0], list[2]}), 600);
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    // 20 frames are about a third of a second, the time the drop-down needs to open.
    frames(20);
    ASSERT_TRUE(tapImage("img_ico_ordina_nome-crescente.png"));
    // The server must have received the first re-sort before its answer is replaced. Otherwise
    // that request could get the quick answer and there would be no slow one left to drop.
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(listPath).size() == 2; }));
    answerList(listAnswer({list[2], list[1], list[0]}));
    frames(2);
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    frames(20);
    ASSERT_TRUE(tapImage("img_ico_ordina_nome-decrescente.png"));
    ASSERT_TRUE(settle());
    // Give the slow answer time to arrive.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    while (std::chrono::steady_clock::now() < until) {
        engine().http().wait(10);
        frames(1);
    }
    // One request for the entry and one for each of the two re-sorts: the overtaken one did reach
    // the server, and its answer is what gets ignored.
    EXPECT_EQ(server.requestsTo(listPath).size(), 3u);
    EXPECT_EQ(context().clConfig.lastEstateListIds, (std::vector<std::string>{"3", "2", "1"}));
    const auto titles = visible("text", "Estate ");
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].object->label(), "Estate 3");
    EXPECT_EQ(context().clConfig.orderHow, "desc");
}

TEST_F(ResultsScreen, TheLoadingMessageShowsUntilTheAnswerIsDrawn) {
    // The delay of 300 ms keeps the request open well past the two frames, about 33 ms, after
    // which the message is looked for.
    answerList(listAnswer(estates(2)), 300);
    enter("lista_search");
    frames(2);
    EXPECT_TRUE(textShown("Looking for your stay"));
    EXPECT_TRUE(textShown("loading..."));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(textShown("Looking for your stay"));
    EXPECT_FALSE(textShown("loading..."));
    EXPECT_TRUE(textShown("Estate 2"));
}

// When the first answer is empty there is no sort button and no counter. This differs from an
// empty re-sort, where the button stays so that the user can pick another order.
TEST_F(ResultsScreen, NothingFoundShowsOnlyTheHeaderTheDatesAndTheMessage) {
    answerList(emptyListAnswer);
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown(page_lista_search::noDataText));
    EXPECT_FALSE(textShown("loading..."));
    EXPECT_FALSE(textShown("Looking for your stay"));
    EXPECT_TRUE(textShown("pax"));
    EXPECT_TRUE(imageShown("img_head_logo.png"));
    EXPECT_FALSE(imageShown("img_btnbackdet.png"));
    EXPECT_FALSE(imageShown("img_btn_ordina.png"));
    EXPECT_FALSE(imageShown("img_bg_contatore.png"));
}

TEST_F(ResultsScreen, AReSortThatFindsNothingClearsTheCounterUntilRowsComeBack) {
    answerList(listAnswer(estates(5)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    // The counter opens at 3/5 for five rows, and at 2/2 for two rows further down: its first
    // number does not pass the total.
    EXPECT_TRUE(textShown("3/5"));
    EXPECT_TRUE(imageShown("img_bg_contatore.png"));

    answerList(emptyListAnswer);
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_ico_ordina_prezzo-decrescente.png"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown(page_lista_search::noDataText));
    // As on a first answer with no rows: no counter, neither its old text nor its plate...
    EXPECT_FALSE(textShown("/5"));
    EXPECT_FALSE(imageShown("img_bg_contatore.png"));
    // ... not even once the empty list has been dragged.
    drag({320, 800}, {320, 500});
    EXPECT_FALSE(textShown("/5"));
    EXPECT_FALSE(textShown("0/0"));
    EXPECT_FALSE(imageShown("img_bg_contatore.png"));
    // The way to another order, and back, stays.
    EXPECT_TRUE(imageShown("img_btn_ordina.png"));
    EXPECT_TRUE(imageShown("img_btnbackdet.png"));

    // Two rows instead of five, so that a counter drawn from the old total would be noticed.
    answerList(listAnswer(estates(2)));
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_ico_ordina_nome-crescente.png"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("2/2"));
    EXPECT_TRUE(imageShown("img_bg_contatore.png"));
    EXPECT_FALSE(textShown(page_lista_search::noDataText));
}

TEST_F(ResultsScreen, AFailedRequestIsPrintedAndShownAsNoData) {
    test::RefusingPort refusing;
    // The host is replaced before the screen is entered, because entering sends the request.
    context().requestHost = refusing.url();
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("Network error - download failed "));
    EXPECT_TRUE(std::any_of(consoleLines.begin(), consoleLines.end(), [](const std::string& l) {
        // "RESPONSE: " is 10 characters long, so a longer line proves that some text was printed
        // after it.
        return l.rfind("RESPONSE: ", 0) == 0 && l.size() > 10;
    }));
    EXPECT_TRUE(textShown(page_lista_search::noDataText));
    EXPECT_FALSE(imageShown("img_btn_ordina.png"));
}

TEST_F(ResultsScreen, AnAnswerThatIsNoListIsNoDataEither) {
    // Three ways to have no rows: markup that is not a list, an empty body, and a list that
    // announces a count of 4 but holds no estate. The last shows that the announced count alone
    // does not make rows.
    for (const std::string& body : {std::string{"<html><body>Server Error</b></html>"}, std::string{""},
                                    std::string{"<estates pagesTotalCount=\"4\"></estates>"}}) {
        answerList(body);
        enter("lista_search");
        ASSERT_TRUE(settle());
        EXPECT_TRUE(textShown(page_lista_search::noDataText)) << body;
        // Leaves the screen so that the next pass enters it afresh and sends a new request.
        enter("init_search");
    }
}

TEST_F(ResultsScreen, AnAnswerArrivingAfterTheUserLeftIsDropped) {
    answerList(listAnswer(estates(2)), 300);
    // A marker that the delayed answer would replace with ids 1 and 2 if it were still taken in.
    context().clConfig.lastEstateListIds = {"77"};
    enter("lista_search");
    frames(2);
    enter("init_search");
    ASSERT_TRUE(settle());
    frames(30);
    EXPECT_EQ(context().clConfig.lastEstateListIds, (std::vector<std::string>{"77"}));
    EXPECT_EQ(context().currPageType, "init_search");
}

TEST_F(ResultsScreen, MissingFieldsShowTheirDefaults) {
    // Just the id is given. Rating, place and price fall back to 9, "Rome" and "error", the last
    // still followed by the euro sign, which is written here as its three UTF-8 bytes.
    answerList("<estates pagesTotalCount=\"1\"><estate><id>4</id></estate></estates>");
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(imageShown("img_stellina_voto9.png"));
    EXPECT_TRUE(textShown("Rome"));
    EXPECT_TRUE(textShown("error \xE2\x82\xAC"));
    // The empty address is tried, and fails without reaching any server.
    EXPECT_TRUE(thumbnailRequests().empty());
    EXPECT_TRUE(consoleHas("Network error - download failed"));
}

TEST_F(ResultsScreen, ALongTitleIsCutAtTheEdgeOfItsBox) {
    std::vector<Estate> list = estates(1);
    list[0].title = "Appartamento con vista sul Pantheon e terrazza panoramica ideale per famiglie numerose";
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    const auto titles = visible("text", "Appartamento con vista");
    ASSERT_EQ(titles.size(), 1u);
    // canvasBounds() gives the text as laid out, while bounds gives the part that is visible. The
    // box runs from x 36 to 604.
    EXPECT_GT(titles[0].object->canvasBounds().w, 568); // laid out wider than its box...
    EXPECT_FLOAT_EQ(titles[0].bounds.x, 36);            // ...and shown only inside it
    EXPECT_FLOAT_EQ(titles[0].bounds.w, 568);
    EXPECT_LE(titles[0].bounds.h, 32);
}

TEST_F(ResultsScreen, RatingsAndPricesComeAsTheServiceSendsThem) {
    std::vector<Estate> list = estates(3);
    list[0].rating = "10";
    // The rating picks the star image by name, as 10 gives img_stellina_voto10.png. A value that
    // is not a rating gets the default 9 and does not find its way into an image name.
    list[1].rating = "../../secret";
    list[2].rating = "3";
    list[0].price = "1.250,00";
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(imageShown("img_stellina_voto10.png"));
    EXPECT_TRUE(imageShown("img_stellina_voto9.png"));
    EXPECT_TRUE(imageShown("img_stellina_voto3.png"));
    // The price is shown as text with the euro sign added; its dot and comma are not converted.
    EXPECT_TRUE(textShown("1.250,00 \xE2\x82\xAC"));
    EXPECT_FALSE(imageShown("secret"));
}

} // namespace
} // namespace app::lists_test
