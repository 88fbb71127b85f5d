/*
 * Requests the root page, the style document and the label page, and compares each answer with
 * fixed expectations or with svc::labelSeeds(), which supplies both the ids to ask for and the
 * texts to expect. Answers come back through the get and post helpers of the fixture; the XML
 * tests then walk the parsed tree by child position, while the encoding and gzip tests look at the
 * raw body bytes. No test depends on another having run.
 */
#include "service/seed/labels_data.h"
#include "tests/unit/service/service_test_support.h"

#include <set>

namespace svctest {
namespace {

constexpr const char* kLabelPage{"/webservice/contLabelXml.aspx"};

// Puts a "|" in front of each id, the first one included, so ids a and b give "|a|b". The requests
// that ask for one or a few ids use the same form.
std::string allLabelIds() {
    std::string list{};
    for (const auto& label : svc::labelSeeds()) {
        list += "|";
        list += label.id;
    }
    return list;
}

using BasicPagesTest = ServiceTest;

TEST_F(BasicPagesTest, BaseAddressAnswersTheConnectivityCheck) {
    const Answer answer{get("/")};
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("<html>"), std::string::npos);
}

TEST_F(BasicPagesTest, StyleDocumentHasTheDeviceEntriesTheAppMatches) {
    const Answer answer{get("/webservice/mobileCssChange.xml?t=1700000000")};
    ASSERT_EQ(answer.status, 200);
    const pugi::xml_document document{parse(answer, 2)};
    const pugi::xml_node root{document.document_element()};
    ASSERT_GE(childCount(root), 4);
    // Each flag stands for one kind of entry that must occur somewhere in the document. They are
    // only ever switched on, so the order of the devices does not matter and one device may
    // satisfy several.
    bool preset{false}, fontStep{false}, anyPlatform{false}, exactVersion{false}, noVersionAttribute{false};
    // childAt counts from 1, so the loop runs up to and including childCount.
    for (int i = 1; i <= childCount(root); ++i) {
        const pugi::xml_node device{childAt(root, i)};
        EXPECT_FALSE(std::string{device.attribute("model").value()}.empty());
        const pugi::xml_attribute name{device.attribute("platformName")};
        const pugi::xml_attribute version{device.attribute("platformVersion")};
        // pugixml returns an empty value for a missing attribute as well, so presence is tested
        // first. Only a device that carries both attributes, both empty, counts here; one without
        // platformVersion sets noVersionAttribute instead.
        anyPlatform = anyPlatform || (name && version && std::string{name.value()}.empty() &&
                                      std::string{version.value()}.empty());
        exactVersion = exactVersion || (version && !std::string{version.value()}.empty());
        noVersionAttribute = noVersionAttribute || !version;
        ASSERT_GE(childCount(device), 1);
        for (int j = 1; j <= childCount(device); ++j) {
            const std::string type{childAt(device, j).attribute("type").value()};
            const std::string value{childAt(device, j).attribute("value").value()};
            preset = preset || (type == "cssDefaultSets" && value == "SumsungGalaxy");
            fontStep = fontStep || type == "all";
        }
    }
    EXPECT_TRUE(preset);
    EXPECT_TRUE(fontStep);
    EXPECT_TRUE(anyPlatform);
    EXPECT_TRUE(exactVersion);
    EXPECT_TRUE(noVersionAttribute);
}

TEST_F(BasicPagesTest, LabelsAnswerEveryIdInEveryLanguage) {
    // The same 57 is expected as the number of entries in each answer below, so adding or removing
    // a seed means changing both places.
    ASSERT_EQ(svc::labelSeeds().size(), 57u);
    for (int lang = 1; lang <= 10; ++lang) {
        const Answer answer{post(kLabelPage, {{"formpost", "true"},
                                              {"mobilexml", "true"},
                                              {"lang", std::to_string(lang)},
                                              {"lbls", allLabelIds()}})};
        ASSERT_EQ(answer.status, 200);
        // Languages 6 and 8 are answered in UTF-8, the other eight in ISO-8859-1.
        const bool utf8{lang == 6 || lang == 8};
        EXPECT_EQ(answer.header("Content-Type"),
                  utf8 ? "text/xml; charset=UTF-8" : "text/xml; charset=ISO-8859-1");
        const pugi::xml_document document{parse(answer, lang)};
        const pugi::xml_node root{document.document_element()};
        // An ASSERT, because the loop below pairs entries with seeds by position and would report
        // misleading mismatches if one were absent.
        ASSERT_EQ(childCount(root), 57) << lang;
        std::size_t index{0};
        for (const auto& label : svc::labelSeeds()) {
            const pugi::xml_node entry{childAt(root, static_cast<int>(++index))};
            EXPECT_STREQ(childAt(entry, 1).text().get(), label.id);
            // Languages start at 1 and the texts at index 0, so language 6 is texts[5].
            EXPECT_STREQ(childAt(entry, 2).text().get(), label.texts[static_cast<std::size_t>(lang - 1)])
                << label.id << " in " << lang;
        }
    }
}

TEST_F(BasicPagesTest, Latin1LabelsAreSingleBytesAndUtf8LabelsKeepTheirBytes) {
    // Take the first Italian label with a character of the upper half of ISO-8859-1.
    std::string id{};
    std::string text{};
    for (const auto& label : svc::labelSeeds()) {
        const std::string candidate{label.texts[0]};
        // In UTF-8 the byte C3 leads the two-byte forms of U+00C0 to U+00FF. The id.empty() test
        // keeps the first match.
        if (id.empty() && candidate.find('\xc3') != std::string::npos) {
            id = label.id;
            text = candidate;
        }
    }
    ASSERT_FALSE(id.empty());
    const std::size_t at{text.find('\xc3')};
    // Rebuilds the single ISO-8859-1 byte from the second UTF-8 byte. For "à", stored as C3 A0, A0
    // & 3F is 20, and with C0 added that gives E0.
    const std::string latin1Char(1, static_cast<char>(0xc0 | (text[at + 1] & 0x3f)));
    const Answer italian{post(kLabelPage, {{"lang", "1"}, {"lbls", "|" + id}})};
    EXPECT_NE(italian.body.find(latin1Char), std::string::npos);
    // The two-byte form must be gone as well, which shows the text was converted and not copied
    // through.
    EXPECT_EQ(italian.body.find(text.substr(at, 2)), std::string::npos);

    // Index 5 is language 6, one of the UTF-8 answers, so the bytes of the seed are expected
    // unchanged.
    const auto& russian = svc::labelSeeds().front().texts[5];
    const Answer answer{
        post(kLabelPage, {{"lang", "6"}, {"lbls", std::string{"|"} + svc::labelSeeds().front().id}})};
    EXPECT_NE(answer.body.find(russian), std::string::npos);
}

TEST_F(BasicPagesTest, LabelsAnswerOnlyKnownIdsInTheAskedOrder) {
    // The unknown id stands between two known ones, so the test also shows that skipping it
    // neither ends the list nor leaves an empty entry.
    const Answer answer{post(kLabelPage, {{"lang", "2"}, {"lbls", "|mobileWelcome|noSuchLabel|lblZone"}})};
    const pugi::xml_document document{parse(answer, 2)};
    const pugi::xml_node root{document.document_element()};
    ASSERT_EQ(childCount(root), 2);
    EXPECT_STREQ(childAt(childAt(root, 1), 1).text().get(), "mobileWelcome");
    EXPECT_STREQ(childAt(childAt(root, 2), 1).text().get(), "lblZone");
}

TEST_F(BasicPagesTest, GzipWhenTheRequestAllowsIt) {
    // All labels are requested to give gzip enough repetitive text to shrink; a very short body
    // can grow when compressed, and the size check would then fail.
    const Fields fields{{"lang", "2"}, {"lbls", allLabelIds()}};
    const Answer plain{post(kLabelPage, fields)};
    EXPECT_EQ(plain.header("Content-Encoding"), "");
    const Answer zipped{post(kLabelPage, fields, {{"Accept-Encoding", "gzip, deflate"}})};
    EXPECT_EQ(zipped.header("Content-Encoding"), "gzip");
    EXPECT_LT(zipped.body.size(), plain.body.size());
    EXPECT_EQ(gunzip(zipped.body), plain.body);

    // The same must hold for a GET answer, here with gzip as the only accepted encoding.
    const Answer style{get("/webservice/mobileCssChange.xml", {{"Accept-Encoding", "gzip"}})};
    EXPECT_EQ(style.header("Content-Encoding"), "gzip");
    EXPECT_NE(gunzip(style.body).find("SumsungGalaxy"), std::string::npos);
}

} // namespace
} // namespace svctest
