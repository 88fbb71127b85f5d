/*
 * Turns small XML answers into estate rows and a total, and checks the empty-list marker, the
 * cache file name and the price label beside them. The XML tests go through parse and then
 * readEstateListAnswer, while the helpers are called directly on plain strings. Nothing is shared
 * between tests except the constant sample answer, so they can run in any order.
 */
#include "screens/lists/estate_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace app::lists {
namespace {

// A text that cannot be read is reported here with its content, and the empty node returned in its
// place lets the test go on to its own checks instead of throwing.
eng::XmlNode parse(const std::string& text) {
    auto root = eng::readXml(text, eng::XmlCharset::Latin1);
    EXPECT_TRUE(root.has_value()) << text;
    return root.value_or(eng::XmlNode{});
}

// The total of 12 differs from the three estates on purpose, so a count of rows cannot pass for
// the attribute. The second estate has empty or blank elements and the third stops after its
// title, so both ways of being absent are covered.
const std::string fullAnswer = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<estates pagesTotalCount="12">
  <estate><id>31</id><title>Trevi Charme</title><rating>7</rating><img>http://h/t/31.jpg</img><addr>Via A</addr>
          <zone>Trevi Fountain</zone><price>420,00</price></estate>
  <estate><id>8</id><title></title><rating> </rating><img/><addr/><zone/><price></price></estate>
  <estate><id>5</id><title>Short</title></estate>
</estates>)";

TEST(EstateListAnswer, EveryEstateIsReadByPositionWithItsDefaults) {
    const EstateListAnswer answer = readEstateListAnswer(parse(fullAnswer));
    EXPECT_EQ(answer.total, 12);
    ASSERT_EQ(answer.estates.size(), 3u);

    const EstateEntry& full = answer.estates[0];
    EXPECT_EQ(full.id, "31");
    EXPECT_EQ(full.title, "Trevi Charme");
    EXPECT_EQ(full.rating, "7");
    EXPECT_EQ(full.thumbnailUrl, "http://h/t/31.jpg");
    EXPECT_EQ(full.zone, "Trevi Fountain");
    EXPECT_EQ(full.price, "420,00");

    // Empty elements are absent: the fixed defaults stand in.
    for (const EstateEntry& empty : {answer.estates[1], answer.estates[2]}) {
        EXPECT_EQ(empty.rating, "9") << empty.id;
        EXPECT_EQ(empty.thumbnailUrl, "") << empty.id;
        EXPECT_EQ(empty.zone, "Rome") << empty.id;
        EXPECT_EQ(empty.price, "error") << empty.id;
    }
    EXPECT_EQ(answer.estates[1].title, "");
    EXPECT_EQ(answer.estates[2].title, "Short");
}

TEST(EstateListAnswer, ElementNamesAreNotRead) {
    // Position decides the field: c is the id, h as sixth child the zone, i as seventh the price.
    // The eighth child, j, is ignored.
    const EstateListAnswer answer =
        readEstateListAnswer(parse("<a pagesTotalCount=\"1\"><b><c>4</c><d>T</d><e>2</e><f>u</f><g/><h>Z</h>"
                                   "<i>9,50</i><j>extra</j></b></a>"));
    ASSERT_EQ(answer.estates.size(), 1u);
    EXPECT_EQ(answer.estates[0].id, "4");
    EXPECT_EQ(answer.estates[0].zone, "Z");
    EXPECT_EQ(answer.estates[0].price, "9,50");
}

TEST(EstateListAnswer, AnElementWithoutAnIdIsNoRow) {
    const EstateListAnswer answer = readEstateListAnswer(
        parse("<r pagesTotalCount=\"2\"><e><id/><t>No id</t></e><e><id>3</id></e><e/></r>"));
    // Two of the three elements lack an id and are dropped, yet the total stays 2 because the root
    // states it.
    ASSERT_EQ(answer.estates.size(), 1u);
    EXPECT_EQ(answer.estates[0].id, "3");
    EXPECT_EQ(answer.total, 2);
}

TEST(EstateListAnswer, TotalFallsBackToTheEstatesCountedWhenTheRootDoesNotSay) {
    struct Case {
        const char* root;
        int total;
    };
    // The text built below holds two estates, so 2 means the attribute was refused: missing,
    // empty, not a number, negative or too large for an int. Blanks around a number are accepted.
    const Case cases[] = {
        {"<r>", 2},
        {"<r pagesTotalCount=\"\">", 2},
        {"<r pagesTotalCount=\"many\">", 2},
        {"<r pagesTotalCount=\"-4\">", 2},
        {"<r pagesTotalCount=\"99999999999999\">", 2},
        {"<r pagesTotalCount=\"10\">", 10},
        {"<r pagesTotalCount=\" 7 \">", 7},
    };
    for (const Case& c : cases) {
        const std::string text = std::string{c.root} + "<e><i>1</i></e><e><i>2</i></e></r>";
        EXPECT_EQ(readEstateListAnswer(parse(text)).total, c.total) << c.root;
    }
}

TEST(EstateListAnswer, TheEmptyListMarkerIsFoundAnywhereInTheText) {
    EXPECT_TRUE(isEmptyListAnswer("<estates pagesTotalCount=\"0\" result=\"listEmpty\"/>"));
    EXPECT_TRUE(isEmptyListAnswer("listEmpty"));
    // The marker is a case-sensitive substring, so even a title containing it counts.
    EXPECT_TRUE(isEmptyListAnswer("<r><e><i>1</i><t>listEmptyish</t></e></r>"));
    EXPECT_FALSE(isEmptyListAnswer("<r><e><i>1</i><t>listempty</t></e></r>"));
    EXPECT_FALSE(isEmptyListAnswer(""));
}

TEST(ThumbnailCache, OnlyAnIdOfDigitsNamesAFile) {
    struct Case {
        const char* id;
        std::optional<std::string> file;
    };
    // Leading zeros survive because the name is built from the id's text, not its value. The last
    // id is all digits but is refused for its length of 19.
    const Case cases[] = {
        {"31", "apt_img_31.jpg"},     {"0007", "apt_img_0007.jpg"},
        {"", std::nullopt},           {"../31", std::nullopt},
        {"31/../../x", std::nullopt}, {"3 1", std::nullopt},
        {" 31", std::nullopt},        {"31a", std::nullopt},
        {"-31", std::nullopt},        {"1234567890123456789", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumbnailCacheName(c.id), c.file) << '"' << c.id << '"';
    }
}

TEST(PricePlate, ThePriceIsFollowedByABlankAndTheEuroSign) {
    EXPECT_EQ(priceLabel("420,00"), "420,00 \xE2\x82\xAC");
    EXPECT_EQ(priceLabel("error"), "error \xE2\x82\xAC");
}

} // namespace
} // namespace app::lists
