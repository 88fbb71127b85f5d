/*
 * Covers the path of label texts from their ids to the screen data. The first tests pin the id
 * list and the string joined from it, the next ones turn XML into a map from id to text, and the
 * fixture tests apply such a map to an application context. Applying labels also chooses the zone
 * list for the context's language, retitles that list's first entry and refreshes the selected
 * zone, so the language id has to be set before the call.
 */
#include "app/label_ids.h"
#include "app/labels.h"
#include "app/startup.h"
#include "engine/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace app {
namespace {

TEST(LabelIds, FiftySevenDistinctIdsInOrder) {
    EXPECT_EQ(labelIds.size(), 57u);
    // A set drops duplicates, so an equal size proves that no id occurs twice.
    EXPECT_EQ(std::set<std::string_view>(labelIds.begin(), labelIds.end()).size(), 57u);
    EXPECT_EQ(labelIds[0], "lblZone");
    EXPECT_EQ(labelIds[35], "lblPrice");
    EXPECT_EQ(labelIds[51], "mobileSearchAllZones");
    EXPECT_EQ(labelIds[56], "reqSpecialRequest");
}

TEST(LabelIds, LblsValue) {
    const std::string value = lblsValue();
    EXPECT_EQ(value.rfind("|lblZone|lblDay|lblMonth|", 0), 0u);
    const std::string tail = "|mobilePgPreferitiTitle|reqSpecialRequest";
    ASSERT_GE(value.size(), tail.size());
    EXPECT_EQ(value.substr(value.size() - tail.size()), tail);
    // The separator goes before each id and none follows the last, so 57 ids give exactly 57 bars.
    EXPECT_EQ(std::count(value.begin(), value.end(), '|'), 57);
    EXPECT_NE(value.find("|mobileSeason|mobileSeason_1|mobileSeason_2|mobileSeason_3|"), std::string::npos);
}

// A failed read is reported but does not end the test: ASSERT_ macros need a void function, so the
// caller goes on with an empty node.
eng::XmlNode parse(const std::string& text, eng::XmlCharset charset = eng::XmlCharset::Latin1) {
    auto root = eng::readXml(text, charset);
    EXPECT_TRUE(root.has_value());
    return root.value_or(eng::XmlNode{});
}

TEST(LabelDocument, ReadsEntriesByPosition) {
    const auto labels = readLabelDocument(parse(R"(<labels>
        <l><id>lblZone</id><txt>Zone</txt></l>
        <l><k>lblDay</k><v>Day</v><extra>ignored</extra></l>
        <l><only>mobileFor</only></l>
        <l/>
        <l><id>lblZone</id><txt>Area</txt></l>
        <l><id>mobileWelcome</id><txt/></l>
        <l><id>lblMonth</id><txt>   </txt></l>
        <l><id/><txt>no id</txt></l>
      </labels>)"));
    // Position decides, not element names: the first child is the id and the second the text, and
    // a third is ignored. Entries with fewer than two children vanish, so mobileFor is absent. The
    // later lblZone wins, blank text becomes empty, and an empty id is still kept as a key.
    const std::map<std::string, std::string> expected{
        {"lblZone", "Area"}, {"lblDay", "Day"}, {"mobileWelcome", ""}, {"lblMonth", ""}, {"", "no id"}};
    EXPECT_EQ(labels, expected);
}

TEST(LabelDocument, TextsPassTheReadersCharacterHandling) {
    // In Latin-1 the single byte E9 is é, and the reference 232 is è. Both must come out as the
    // UTF-8 text expected below.
    const std::string latin1 = "<r><l><i>lblPrice</i><t>Caf\xE9 &amp; pr&#232;s</t></l></r>";
    EXPECT_EQ(readLabelDocument(parse(latin1)).at("lblPrice"), "Café & près");
    const std::string utf8 = "<r><l><i>lblPrice</i><t>Цена</t></l></r>";
    EXPECT_EQ(readLabelDocument(parse(utf8, eng::XmlCharset::Utf8)).at("lblPrice"), "Цена");
}

class ZoneListByLanguage : public testing::Test {
protected:
    void SetUp() override { initAppContext(context, {}, std::time(nullptr)); }

    // The language travels through the context and not as an argument, hence the assignment before
    // applyLabels.
    void labelsFor(int langId, const std::string& allZones) {
        context.clConfig.langId = langId;
        applyLabels(context, {{"mobileSearchAllZones", allZones}, {"lblZone", "Z"}});
    }

    AppContext context;
};

TEST_F(ZoneListByLanguage, SpanishThenEnglishRetitleTheSameEnglishEntry) {
    labelsFor(3, "Buscar en todas las zonas");
    // Language 3 has no zone list of its own and shares the second one.
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[1]);
    EXPECT_EQ(context.zoneListLang[1][0].title, "Buscar en todas las zonas");
    EXPECT_EQ(context.zoneListLang[1][1].title, "Trevi Fountain");
    EXPECT_EQ(context.clConfig.selectedZone.title, "Buscar en todas las zonas");
    EXPECT_EQ(context.label("lblZone"), "Z");

    // The same list is used again, so the Spanish title must be overwritten while the Italian list
    // keeps its built-in one.
    labelsFor(2, "All zones");
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[1]);
    EXPECT_EQ(context.zoneListLang[1][0].title, "All zones");
    EXPECT_EQ(context.zoneListLang[0][0].title, "Ricerca per tutte le zone");
    EXPECT_EQ(context.clConfig.selectedZone.title, "All zones");
}

TEST_F(ZoneListByLanguage, ItalianUsesTheItalianListAndTheRetitleStaysThere) {
    labelsFor(1, "Tutte le zone");
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[0]);
    EXPECT_EQ(context.zoneListLang[0][0].title, "Tutte le zone");
    EXPECT_EQ(context.zoneListLang[1][0].title, "Search all the zones");

    // Leaving Italian does not restore the built-in title of its first entry.
    labelsFor(8, "すべてのエリア");
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[1]);
    EXPECT_EQ(context.zoneListLang[0][0].title, "Tutte le zone");
}

TEST_F(ZoneListByLanguage, MissingLabelTitlesTheFirstEntryEmpty) {
    context.clConfig.langId = 5;
    // With no label in the map the title is emptied and does not keep the built-in "Search all the
    // zones".
    applyLabels(context, {});
    EXPECT_EQ(context.zoneListLang[1][0].title, "");
    EXPECT_TRUE(context.lbl.empty());
}

TEST_F(ZoneListByLanguage, SelectedZoneIsReselectedByPosition) {
    // Positions count from 1: 5 means element 4, the zone with id 1.
    context.clConfig.selectedZoneIndex = 5;
    labelsFor(2, "All");
    EXPECT_EQ(context.clConfig.selectedZone.id, 1);
    EXPECT_EQ(context.clConfig.selectedZone.title, "Saint Peter");
    labelsFor(1, "Tutte");
    EXPECT_EQ(context.clConfig.selectedZoneIndex, 5);
    EXPECT_EQ(context.clConfig.selectedZone.id, 1);
    EXPECT_EQ(context.clConfig.selectedZone.title, "San Pietro");
    // 12 is the last valid position, as each list has twelve entries.
    context.clConfig.selectedZoneIndex = 12;
    labelsFor(1, "Tutte");
    EXPECT_EQ(context.clConfig.selectedZone.title, "Altre zone");
}

TEST_F(ZoneListByLanguage, SelectedZoneIndexOutOfRangeFallsBackToTheFirstEntry) {
    // One below the range, one past its end and one negative. The index itself is reset to 1, so
    // it must be set again on each pass.
    for (int index : {0, 13, -4}) {
        context.clConfig.selectedZoneIndex = index;
        labelsFor(2, "All");
        EXPECT_EQ(context.clConfig.selectedZoneIndex, 1) << index;
        EXPECT_EQ(context.clConfig.selectedZone.id, 0) << index;
        EXPECT_EQ(context.clConfig.selectedZone.title, "All") << index;
    }
}

TEST(ZoneListPosition, ByLanguageId) {
    EXPECT_EQ(zoneListPositionFor(1, 2), 1);
    EXPECT_EQ(zoneListPositionFor(2, 2), 2);
    // Unknown ids such as 0, -1 and 11 get the same position as the known languages other than 1.
    for (int langId : {3, 4, 5, 6, 7, 8, 9, 10, 0, -1, 11}) {
        EXPECT_EQ(zoneListPositionFor(langId, 2), 2) << langId;
    }
}

TEST(LangEntry, ById) {
    AppContext context;
    initAppContext(context, {}, std::time(nullptr));
    // ASSERT stops here on null, because the next line dereferences the result.
    ASSERT_NE(langEntryFor(context, 8), nullptr);
    EXPECT_EQ(langEntryFor(context, 8)->code, "ja");
    EXPECT_EQ(langEntryFor(context, 11), nullptr);
    EXPECT_EQ(langEntryFor(context, 0), nullptr);
}

} // namespace
} // namespace app
