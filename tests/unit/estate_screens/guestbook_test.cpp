/*
 * Runs the guestbook screen against a served XML answer and checks the request it sends, the
 * layout of its entries and what is left when the answer is empty, unreadable or late. The answer
 * has to be set with serveDetail before enter, because entering the screen sends the request, and
 * texts are looked up by their label once settle has returned. Expected positions are sums of
 * fixed line heights and the measured height of the wrapped entry text, so they hold whatever
 * number of lines the text takes.
 */
#include "app/screen_parts.h"
#include "screens_harness.h"

namespace app::estate_screens_test {
namespace {

// An empty string means the entry lacks that line. The brace initialisers in the tests depend on
// this field order, which differs from the screen, where the name stands above the heading.
struct Entry {
    std::string heading;
    std::string name;
    std::string note;
    std::string text;
};

// An empty list still gives a guestbook element, only without entries. That is a different case
// from an empty body, which the screen notes on the console.
std::string guestbookAnswer(const std::vector<Entry>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><guestbook>";
    for (const Entry& e : entries) {
        xml += "<entry>" + element("heading", e.heading) + element("name", e.name) + element("note", e.note) +
               "<date>2026-05-04</date>" + element("text", e.text) + "</entry>";
    }
    return xml + "</guestbook>";
}

// The adjacent literals join into one string, so looking it up by label needs the whole text to
// match.
const std::string longText =
    "We stayed a week and loved every morning: the cafe downstairs, the market two streets away, the quiet "
    "courtyard in the evening and the view over the roofs from the kitchen window. The flat was spotless, "
    "the "
    "beds comfortable and the host met us at the door with a map of the neighbourhood and good advice.";

class GuestbookScreen : public ScreensHarness {
protected:
    // A failed ASSERT returns from this helper only; the calling test goes on with its next
    // statement.
    void show(const std::vector<Entry>& entries) {
        start();
        serveDetail(guestbookAnswer(entries));
        enter("apt_guestbook");
        ASSERT_TRUE(settle());
        ASSERT_NE(scrollArea(), nullptr);
    }
};

TEST_F(GuestbookScreen, SendsTheGuestbookRequestWithoutDatesOrGuests) {
    start();
    // Set after start and before enter, so that the value is in place when the request body is
    // built: 5 here becomes lang=5.
    context().clConfig.langId = 5;
    serveDetail(guestbookAnswer({}));
    enter("apt_guestbook");
    // Checked before settle: the page type must change on entering, not when the answer arrives.
    EXPECT_EQ(context().currPageType, "apt_guestbook");
    ASSERT_TRUE(settle());
    const auto requests = server.requestsTo(detailPath);
    ASSERT_EQ(requests.size(), 1u);
    // The whole body is compared, so a date or guest field such as the price request carries would
    // fail here.
    EXPECT_EQ(requests[0].body, "formpost=true&mobilexml=true&action=guestbook&lang=5&id=417");
}

TEST_F(GuestbookScreen, TheNameLineCarriesTheNoteInBracketsOnlyWhenThereIsOne) {
    show({{"A lovely stay", "Anna", "Italy", "Great."}, {"Central and quiet", "Marco", "", "Fine."}});
    EXPECT_NE(contentText("Anna (Italy)"), nullptr);
    EXPECT_NE(contentText("Marco"), nullptr);
    // Finding "Marco" alone would not rule out a second text with empty brackets, so every text of
    // the content is searched for "Marco (".
    for (const auto& text : contentItems("text")) {
        EXPECT_EQ(text->label().find("Marco ("), std::string::npos) << text->label();
    }
    const auto name = std::dynamic_pointer_cast<eng::Text>(contentText("Marco"));
    EXPECT_EQ(name->style().weight, eng::FontWeight::Bold);
    EXPECT_TRUE(sameColour(name->style().color, labelColour));
    EXPECT_FLOAT_EQ(name->style().fontSize, 30);
    EXPECT_FLOAT_EQ(name->canvasBounds().x, 25);
}

TEST_F(GuestbookScreen, EntriesStackUnderTheFixedTitleAtTheirHeights) {
    show({{"A lovely stay", "Anna", "Italy", "Great."}, {"Central and quiet", "Marco", "", "Fine."}});
    const auto title = std::dynamic_pointer_cast<eng::Text>(contentText("Guestbook"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(sameColour(title->style().color, accentColour));
    EXPECT_FLOAT_EQ(title->style().fontSize, 40);
    EXPECT_NEAR(middleY(title), 32, 0.5);
    EXPECT_EQ(imagesNamed("img_totalpricebg.png"), 0u); // no title bar

    // Title 64; name line 36; heading line 32; the text's own height plus 40.
    const auto anna = contentText("Anna (Italy)");
    const auto heading = contentText("A lovely stay");
    const auto text = contentText("Great.");
    const auto marco = contentText("Marco");
    ASSERT_TRUE(anna && heading && text && marco);
    // A line's middle is its top plus half its height. The name line starts at 64 and is 36 high,
    // giving 82; the heading line starts at 100 and is 32 high, giving 116; the text then starts
    // at 132.
    EXPECT_NEAR(middleY(anna), 64 + 18, 0.5);
    EXPECT_NEAR(middleY(heading), 100 + 16, 0.5);
    EXPECT_NEAR(contentTop(text), 132, 0.5);
    // With a text 30 high, for example, the second name line would start at 202 and have its
    // middle at 220.
    EXPECT_NEAR(middleY(marco), 132 + text->canvasBounds().h + 40 + 18, 0.5);
    const auto& headingStyle = std::dynamic_pointer_cast<eng::Text>(heading)->style();
    EXPECT_TRUE(sameColour(headingStyle.color, accentColour));
    EXPECT_FLOAT_EQ(headingStyle.fontSize, 25);
    const auto& textStyle = std::dynamic_pointer_cast<eng::Text>(text)->style();
    EXPECT_EQ(textStyle.weight, eng::FontWeight::Regular);
    EXPECT_TRUE(sameColour(textStyle.color, secondaryColour));
    EXPECT_FLOAT_EQ(textStyle.wrapWidth, 580);
    EXPECT_FLOAT_EQ(text->canvasBounds().x, 25);
}

TEST_F(GuestbookScreen, ALongTextWrapsAndPushesTheNextEntryDownByItsFullHeight) {
    show({{"A week in Rome", "Anna", "", longText}, {"Short", "Marco", "", "Fine."}});
    const auto text = contentText(longText);
    ASSERT_NE(text, nullptr);
    const float height = text->canvasBounds().h;
    EXPECT_GT(height, 3 * 23.0f); // several lines
    EXPECT_LE(text->canvasBounds().w, 580.5f);
    const auto marco = contentText("Marco");
    ASSERT_NE(marco, nullptr);
    // Taking off 18, half of the name line, turns the middle of "Marco" into the top edge of its
    // entry.
    EXPECT_NEAR(middleY(marco) - 18, contentTop(text) + height + 40, 0.5);
    // The gap of 40 also follows the last entry, so the scroll height ends 40 below its text.
    EXPECT_NEAR(scrollArea()->scrollHeight(),
                contentTop(contentText("Fine.")) + contentText("Fine.")->canvasBounds().h + 40, 0.5);
}

TEST_F(GuestbookScreen, AnEmptyGuestbookShowsTheTitleAlone) {
    show({});
    std::vector<std::string> shown;
    for (const auto& text : contentItems("text")) {
        shown.push_back(text->label());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Guestbook"}));
    // The note is kept for an answer without the guestbook element; having no entries is a normal
    // result.
    EXPECT_FALSE(consoleHas("no Guestbook"));
}

TEST_F(GuestbookScreen, AnAnswerWithoutAnyElementIsNotedAndShowsTheTitle) {
    start();
    serveDetail("");
    enter("apt_guestbook");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("no Guestbook"));
    EXPECT_NE(contentText("Guestbook"), nullptr);
    EXPECT_EQ(imagesNamed("loading.png"), 0u);
}

TEST_F(GuestbookScreen, LinesAnEntryLacksTakeNoRoom) {
    // The three entries lack a heading, everything, and everything but the heading.
    show({{"", "Anna", "", "No heading here."}, {"", "", "", ""}, {"Only a heading", "", "", ""}});
    const auto anna = contentText("Anna");
    const auto text = contentText("No heading here.");
    const auto heading = contentText("Only a heading");
    ASSERT_TRUE(anna && text && heading);
    // Without a heading line the text moves up from 132 to 100, right under the name line.
    EXPECT_NEAR(contentTop(text), 64 + 36, 0.5);
    // The empty entry is left out: the third starts right after the first.
    EXPECT_NEAR(middleY(heading), contentTop(text) + text->canvasBounds().h + 40 + 16, 0.5);
}

TEST_F(GuestbookScreen, TheGuestbookTabIsActiveEvenWithoutTheFlag) {
    RecordSpec record;
    record.guestbook = "0";
    start();
    keepRecord(record);
    serveDetail(guestbookAnswer({}));
    enter("apt_guestbook");
    ASSERT_TRUE(settle());
    ASSERT_EQ(imagesNamed("img_apt_btn_guestbook_hov.png"), 1u);
    EXPECT_EQ(imagesNamed("img_apt_btn_guestbook.png"), 0u);
    // Cleared right before the tap, so that anything found in it afterwards comes from the tap.
    entered.clear();
    ASSERT_TRUE(tapImage("img_apt_btn_guestbook_hov.png"));
    runFor(100);
    EXPECT_TRUE(entered.empty());
}

TEST_F(GuestbookScreen, AnAnswerAfterLeavingIsDropped) {
    start();
    serveDetail(guestbookAnswer({{"h", "Anna", "", "t"}}), 400);
    enter("apt_guestbook");
    // Leaving has to wait until the server has the request; otherwise no answer would be pending
    // and the test would prove nothing.
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(detailPath).size() == 1; }));
    enter("elsewhere");
    ASSERT_TRUE(settle());
    runFor(200);
    EXPECT_EQ(context().currPageType, "elsewhere");
    EXPECT_FALSE(textShown("Anna"));
    EXPECT_EQ(scrollArea(), nullptr);
}

} // namespace
} // namespace app::estate_screens_test
