/*
 * Checks the small conversions between the wire and the service's own values: charsets and XML on
 * the way out, form fields, numbers, dates and e-mail addresses on the way in, and money as text.
 * The functions are called directly, with no service running. Most parsers are tested from both
 * sides, with accepted input and with near misses, because they must refuse a doubtful value
 * rather than repair it.
 */
#include "service/civil_date.h"
#include "service/form_fields.h"
#include "service/money.h"
#include "service/text_encoding.h"
#include "service/xml_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1Document, KeepsLatin1AsBytesAndWritesReferencesForTheRest) {
    struct Case {
        std::string utf8;
        std::string latin1;
    };
    // Covers both sides of the limit at U+00FF: that character is still one byte, while the euro
    // sign, U+20AC, becomes the decimal reference 8364. The four-byte character gives one
    // reference for the whole code point, not two surrogate halves.
    const std::vector<Case> cases{
        {"Trinit\xc3\xa0", "Trinit\xe0"},
        {"\xc3\xbf\xc2\xa0", "\xff\xa0"},
        {"20 \xe2\x82\xac", "20 &#8364;"},
        {"\xe3\x82\xa8\xe3\x83\xaa\xe3\x82\xa2", "&#12456;&#12522;&#12450;"},
        {"\xf0\x9f\x98\x80", "&#128512;"},
        {"plain", "plain"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(svc::utf8ToLatin1WithReferences(item.utf8), item.latin1) << item.utf8;
    }
}

TEST(Utf8Check, RefusesMalformedSequences) {
    EXPECT_TRUE(svc::isValidUtf8("Caff\xc3\xa8 \xe2\x82\xac \xf0\x9f\x98\x80"));
    // In order: a byte that can start nothing, a lead byte alone, a wrong second byte, two
    // overlong forms of the slash, a surrogate, a value above U+10FFFF and a cut three-byte
    // sequence.
    const std::vector<std::string> bad{"\xff",         "\xc3",         "\xc3\x28",         "\xc0\xaf",
                                       "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"};
    for (const auto& text : bad) {
        // The message gives a length, so malformed bytes do not reach the test output.
        EXPECT_FALSE(svc::isValidUtf8(text)) << svc::escapeXml(text).size();
    }
}

TEST(XmlBuilder, EscapesTextAndAttributesAndDeclaresTheCharset) {
    svc::XmlBuilder builder{};
    builder.open("root", {{"a", "x\"<&>"}});
    builder.leaf("t", "Pane & Rose <b> \"q\"");
    builder.leaf("empty", "");
    // The root is opened but not closed here, and the expected text still ends with its closing
    // tag: document() closes what is open. A leaf without text becomes a self-closing tag.
    const std::string latin{builder.document(svc::Charset::Latin1)};
    EXPECT_EQ(
        latin,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<root a=\"x&quot;&lt;&amp;&gt;\"><t>Pane &amp; Rose &lt;b&gt; &quot;q&quot;</t><empty/></root>");
}

TEST(XmlBuilder, Utf8DocumentsKeepTheBytes) {
    svc::XmlBuilder builder{};
    builder.leaf("t", "\xd0\xa0\xd0\xb8\xd0\xbc");
    EXPECT_EQ(builder.document(svc::Charset::Utf8),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t>\xd0\xa0\xd0\xb8\xd0\xbc</t>");
}

TEST(Charset, RussianAndJapaneseAreUtf8) {
    // ServiceTest::parse makes the same split by language, so the two must change together.
    for (int lang = 1; lang <= 10; ++lang) {
        EXPECT_EQ(svc::charsetForLang(lang),
                  (lang == 6 || lang == 8) ? svc::Charset::Utf8 : svc::Charset::Latin1)
            << lang;
    }
}

TEST(Money, TwoDecimalsWithACommaAndNoGrouping) {
    // Amounts are whole cents; values below 100 need padding, so 5 gives "0,05" and not "0,5".
    EXPECT_EQ(svc::formatMoney(0), "0,00");
    EXPECT_EQ(svc::formatMoney(5), "0,05");
    EXPECT_EQ(svc::formatMoney(123450), "1234,50");
    EXPECT_EQ(svc::formatMoney(100000000), "1000000,00");
    EXPECT_EQ(svc::percentOf(80115, 30), 24035); // 24034.5 rounds up
    EXPECT_EQ(svc::percentOf(81700, 5), 4085);
}

TEST(CivilDate, ParsesOnlyRealDates) {
    // 2030 is not a leap year and 2032 is, so the same day and month are refused once and accepted
    // once.
    EXPECT_EQ(svc::parseCompactDate("20300229"), std::nullopt);
    EXPECT_EQ(svc::parseCompactDate("20320229"), (svc::CivilDate{2032, 2, 29}));
    // Seven digits, nine digits, month 13, day 32, dashes, letters and a sign. The last two have
    // the right length of eight, so a length check alone would let them through.
    for (const char* bad :
         {"2030011", "203001100", "20301301", "20300132", "2030-01-1", "abcdefgh", "+2030110"}) {
        EXPECT_EQ(svc::parseCompactDate(bad), std::nullopt) << bad;
    }
    const svc::CivilDate date{2030, 12, 31};
    // Stepping by day number carries over the end of the month and the year.
    EXPECT_EQ(svc::fromDayNumber(svc::dayNumber(date) + 1), (svc::CivilDate{2031, 1, 1}));
    EXPECT_EQ(svc::displayDate(date), "31/12/2030");
    EXPECT_EQ(svc::isoDate(date), "2030-12-31");
    EXPECT_EQ(svc::parseIsoDate("2030-12-31"), date);
}

TEST(FormDecoding, DecodesTheAppsEncoding) {
    // The order of the fields is kept, an empty value stays a field of its own, and escapes are
    // decoded after splitting, with a plus sign read as a space.
    const auto fields = svc::decodeForm("formpost=true&lbls=%7ClblZone%7ClblDay&name=Anna+Maria&e=&x=%C3%A8");
    ASSERT_TRUE(fields);
    const std::vector<std::pair<std::string, std::string>> expected{{"formpost", "true"},
                                                                    {"lbls", "|lblZone|lblDay"},
                                                                    {"name", "Anna Maria"},
                                                                    {"e", ""},
                                                                    {"x", "\xc3\xa8"}};
    EXPECT_EQ(*fields, expected);
}

TEST(FormDecoding, RefusesWhatIsNotStrictFormEncoding) {
    // One bad pair refuses the whole form, as "a=1&b" shows. A second bare equals sign, an escape
    // cut short or not in hexadecimal, and an empty name are refused too.
    for (const char* bad : {"id=1=1", "id", "id=%2", "id=%ZZ", "=5", "a=1&b", "%zz=1"}) {
        EXPECT_FALSE(svc::decodeForm(bad)) << bad;
    }
}

TEST(FieldParsing, NumbersListsAndRanges) {
    EXPECT_EQ(svc::parseNumber("42", 0, 99), 42);
    // The whole text must be digits within the bounds: "100" is well formed but above 99, and "1 "
    // fails on its trailing space.
    for (const char* bad : {"", "-1", "+1", "1 ", "1e3", "0x10", "100", "1234567890"}) {
        EXPECT_EQ(svc::parseNumber(bad, 0, 99), std::nullopt) << bad;
    }
    EXPECT_EQ(svc::parseIdList("7|3|9"), (std::vector<int>{7, 3, 9}));
    // An empty list is valid and has no entries, unlike an empty number. An empty entry between or
    // beside bars is refused.
    EXPECT_EQ(svc::parseIdList(""), std::vector<int>{});
    for (const char* bad : {"7||3", "|7", "7|", "7|x", "1 OR 1=1"}) {
        EXPECT_FALSE(svc::parseIdList(bad)) << bad;
    }
    // The bounds are inclusive, as 999999 is both the value and the limit. A reversed range is
    // refused, not swapped.
    EXPECT_EQ(svc::parseRange("1|999999", 0, 999999), (std::pair{1, 999999}));
    EXPECT_FALSE(svc::parseRange("5|1", 0, 10));
    EXPECT_FALSE(svc::parseRange("5", 0, 10));
}

TEST(FieldParsing, EmailShape) {
    EXPECT_TRUE(svc::looksLikeEmail("a.b@posta.example"));
    // Needs one at sign with text before it, and after it a domain with a dot that is not its last
    // character; spaces are refused.
    for (const char* bad : {"", "a", "@x.it", "a@", "a@b", "a@b.", "a b@c.it", "a@@c.it", "a@b@c.it"}) {
        EXPECT_FALSE(svc::looksLikeEmail(bad)) << bad;
    }
    // Letter case is ignored on both sides of the at sign.
    EXPECT_TRUE(svc::sameEmail("Demo@Soggiorno-Roma.example", "demo@soggiorno-roma.EXAMPLE"));
    EXPECT_FALSE(svc::sameEmail("demo@a.it", "demo@b.it"));
}

} // namespace
