/*
 * Checks an XML reader that turns a document and a charset into a tree of nodes, or into nothing
 * when the document is malformed or has no element. One table pairs documents with the value
 * expected of the root, and another lists texts that must give no root under either charset. The
 * remaining tests walk the tree through child(), counted from 1, and cover attributes, depth, size
 * and the choice of charset by language number. Results are UTF-8 for Latin-1 input, while bytes
 * read as UTF-8 pass through as they are.
 */
#include "engine/xml/xml_reader.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using eng::XmlCharset;

constexpr XmlCharset latin1 = XmlCharset::Latin1;
constexpr XmlCharset utf8 = XmlCharset::Utf8;

struct ValueCase {
    std::string label;
    std::string document;
    XmlCharset charset;
    // No value and a text are different results: nullopt is expected when the root holds no text
    // beyond white space.
    std::optional<std::string> value; // of the root
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ValueCase.
// A failure then shows the label in place of a dump of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.label;
}

class RootValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(RootValueTest, ReadsTheRootValue) {
    const auto root = eng::readXml(GetParam().document, GetParam().charset);
    // Stops the test here, since reading through an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->value, GetParam().value);
}

// Text is judged run by run between child elements: a run of nothing but white space, \v and \f
// included, is dropped, and any other run is kept whole. So "x", "  ", "\v" and "y" join to "xy".
// References are decoded once, which turns &amp;lt; into &lt; and not into <. Under Latin-1 each
// byte is a character of its own: C3 A9 becomes C3 83 C2 A9, though a leading byte order mark is
// skipped.
const std::vector<ValueCase> valueCases{
    {"TwoSpaces", "<a>  </a>", latin1, std::nullopt},
    {"SpaceXSpace", "<a> x </a>", latin1, " x "},
    {"EveryXmlWhiteSpace", "<a> \t\n\r </a>", utf8, std::nullopt},
    {"VerticalTabOnly", "<a>\v</a>", latin1, std::nullopt},
    {"FormFeedAndVerticalTab", "<a>\f \v\n</a>", utf8, std::nullopt},
    {"VerticalTabAroundText", "<a>\vx\f</a>", latin1, "\vx\f"},
    {"LineEndsKeptAsWritten", "<a>\r\n x \r\n</a>", latin1, "\r\n x \r\n"},
    {"Empty", "<a></a>", latin1, std::nullopt},
    {"EmptyElementTag", "<a/>", latin1, std::nullopt},
    {"RunsAroundChildren", "<a> one <b>in</b>\n<c/> two \n</a>", latin1, " one  two \n"},
    {"WhiteSpaceRunsBetweenChildrenDropped", "<a>x<b/>  <c/>\v<d/>y</a>", latin1, "xy"},
    {"AmpAmp", "<a>&amp;amp;</a>", latin1, "&amp;"},
    {"AmpLt", "<a>&amp;lt;</a>", latin1, "&lt;"},
    {"FivePredefined", "<a>&quot;&apos;&gt;&lt;&amp;</a>", latin1, "\"'><&"},
    {"DecimalRefLatin1", "<a>&#233;</a>", latin1, "\xC3\xA9"},
    {"DecimalRefUtf8", "<a>&#233;</a>", utf8, "\xC3\xA9"},
    {"HexRefLatin1", "<a>&#xE9;</a>", latin1, "\xC3\xA9"},
    {"HexRefUtf8", "<a>&#xe9;</a>", utf8, "\xC3\xA9"},
    {"JapaneseRefLatin1", "<a>&#x65E5;&#26412;</a>", latin1, "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"JapaneseRefUtf8", "<a>&#x65E5;&#26412;</a>", utf8, "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"ByteE9Latin1", "<a>caf\xE9</a>", latin1, "caf\xC3\xA9"},
    {"ByteE9Utf8", "<a>caf\xE9</a>", utf8, "caf\xE9"},
    {"Utf8BytesUnderLatin1", "<a>\xC3\xA9</a>", latin1, "\xC3\x83\xC2\xA9"},
    {"Utf8BytesUnderUtf8", "<a>\xD0\x94\xE6\x97\xA5</a>", utf8, "\xD0\x94\xE6\x97\xA5"},
    {"NamedEntityKept", "<a>&eacute;</a>", latin1, "&eacute;"},
    {"NamedEntityAmongOthers", "<a>caf&eacute; &amp; bar</a>", utf8, "caf&eacute; & bar"},
    {"DeclarationSkipped", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>v</a>", latin1, "v"},
    {"DeclaredEncodingIgnored", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE9</a>", latin1, "\xC3\xA9"},
    {"TextBeforeRootIgnored", "junk text\n<a>v</a>", latin1, "v"},
    {"ByteOrderMarkUtf8", "\xEF\xBB\xBF<a>v</a>", utf8, "v"},
    {"ByteOrderMarkLatin1", "\xEF\xBB\xBF<a>v</a>", latin1, "v"},
    {"TextAfterRootIgnored", "<a>v</a> trailing", latin1, "v"},
    {"FirstOfTwoElements", "<a>1</a><b>2</b>", latin1, "1"},
    {"CdataIsText", "<a>x<![CDATA[<y>]]></a>", latin1, "x<y>"},
};

// The labels become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, RootValueTest, testing::ValuesIn(valueCases),
                         [](const auto& info) { return info.param.label; });

struct NoRootCase {
    std::string label;
    std::string text;
};

void PrintTo(const NoRootCase& c, std::ostream* os) {
    *os << c.label;
}

class NoRootTest : public testing::TestWithParam<NoRootCase> {};

TEST_P(NoRootTest, GivesNoRoot) {
    // Both charsets are tried, as the rejection must not depend on how bytes are decoded.
    EXPECT_FALSE(eng::readXml(GetParam().text, latin1).has_value());
    EXPECT_FALSE(eng::readXml(GetParam().text, utf8).has_value());
}

// The texts either have no element at all or break off, cross or misquote their tags. The NUL row
// states its length, 3 + 1 + 4 = 8 bytes, because the literal alone would end after <a>.
INSTANTIATE_TEST_SUITE_P(
    NoElementOrMalformed, NoRootTest,
    testing::Values(NoRootCase{"EmptyText", ""}, NoRootCase{"Ok", "ok"}, NoRootCase{"WhiteSpace", "  \n"},
                    NoRootCase{"DeclarationOnly", "<?xml version=\"1.0\"?>"},
                    NoRootCase{"ErrorText", "<error"}, NoRootCase{"MismatchedEnd", "<a><b></a>"},
                    NoRootCase{"WrongEnd", "<a></b>"}, NoRootCase{"NeverClosed", "<a><b>x</b>"},
                    NoRootCase{"UnquotedAttribute", "<a x=1/>"},
                    NoRootCase{"UnterminatedAttribute", "<a x=\"1/>"}, NoRootCase{"StrayEnd", "</a>"},
                    NoRootCase{"NulInside", std::string{"<a>\0</a>", 8}}),
    [](const auto& info) { return info.param.label; });

TEST(XmlReaderTest, ChildrenInDocumentOrderCountedFromOne) {
    const auto root = eng::readXml("<r>\n <a>1</a>\n <b/>\n <c><d>4</d></c>\n</r>", latin1);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->name, "r");
    EXPECT_FALSE(root->value.has_value());
    // The line breaks and spaces between the elements count neither as children nor as a value of
    // the root.
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->child(1).value, "1");
    EXPECT_FALSE(root->child(2).value.has_value());
    // An empty element is present but has no value, which is not the same as a child that does not
    // exist.
    EXPECT_FALSE(root->child(2).isAbsent());
    EXPECT_EQ(root->child(3).child(1).value, "4");
    EXPECT_EQ(root->child(3).child(1).name, "d");
}

TEST(XmlReaderTest, MissingChildIsTheAbsentNode) {
    const auto root = eng::readXml("<r><a>1</a></r>", latin1);
    ASSERT_TRUE(root.has_value());
    // Index 0 is as invalid as one past the end, because counting starts at 1.
    for (const std::size_t index : {std::size_t{0}, std::size_t{2}, std::size_t{1000}}) {
        const eng::XmlNode& missing = root->child(index);
        EXPECT_TRUE(missing.isAbsent()) << index;
        EXPECT_FALSE(missing.value.has_value());
        EXPECT_EQ(missing.childCount(), 0u);
        EXPECT_TRUE(missing.properties.empty());
        EXPECT_EQ(missing.valueOr("9"), "9");
    }
    // The absent node answers child() with an absent node again, so callers can chain lookups and
    // test once at the end.
    EXPECT_TRUE(root->child(5).child(2).child(1).isAbsent()) << "a walk past the end stays absent";
    // A copy has another address than the shared node, so isAbsent() cannot rest on comparing
    // addresses.
    const eng::XmlNode copy = root->child(9);
    EXPECT_TRUE(copy.isAbsent()) << "a copied lookup result is still recognisable";
    EXPECT_FALSE(root->child(1).isAbsent());
    EXPECT_EQ(root->child(1).valueOr("9"), "1");
    EXPECT_EQ(&root->child(0), &eng::XmlNode::absent());
}

TEST(XmlReaderTest, AttributesInEitherQuotesDecodedInOrder) {
    const auto root = eng::readXml("<r a=\"1\" b='two words' c=\"x &amp; &quot;y&quot;\" d='&#233;&apos;' "
                                   "e=\"\xE9\" f=\"tab\there\" g=\"&eacute;\"/>",
                                   latin1);
    ASSERT_TRUE(root.has_value());
    // The order of the document is part of the result. A tab inside a value stays a tab, an entity
    // the reader does not know stays as written, and the Latin-1 byte E9 becomes C3 A9.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"a", "1"},        {"b", "two words"}, {"c", "x & \"y\""}, {"d", "\xC3\xA9'"},
        {"e", "\xC3\xA9"}, {"f", "tab\there"}, {"g", "&eacute;"}};
    EXPECT_EQ(root->properties, expected);
    EXPECT_EQ(root->property("b"), "two words");
    // A missing attribute gives nullopt, so it can be told from one that is present but empty.
    EXPECT_EQ(root->property("missing"), std::nullopt);
    EXPECT_EQ(root->property("e").value_or(""), "\xC3\xA9");
}

TEST(XmlReaderTest, AttributeBytesUnderUtf8PassUnchanged) {
    const auto root = eng::readXml("<r e=\"\xE9\" j=\"\xE6\x97\xA5\"/>", utf8);
    ASSERT_TRUE(root.has_value());
    // E9 alone is not valid UTF-8, yet it is passed on without replacement or error.
    EXPECT_EQ(root->property("e"), "\xE9");
    EXPECT_EQ(root->property("j"), "\xE6\x97\xA5");
}

// Wraps "deep" in the given number of elements; nested(2) is <a><a>deep</a></a>.
std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "<a>";
    }
    text += "deep";
    for (std::size_t i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(XmlReaderTest, NestingIsBounded) {
    const auto deepest = eng::readXml(nested(eng::maxXmlDepth), latin1);
    ASSERT_TRUE(deepest.has_value());
    const eng::XmlNode* node = &*deepest;
    // The root is already level 1, so maxXmlDepth - 1 steps lead to the innermost element. The
    // pointer refers into the tree owned by deepest, which has to outlive the walk.
    for (std::size_t i = 1; i < eng::maxXmlDepth; ++i) {
        node = &node->child(1);
    }
    EXPECT_EQ(node->value, "deep");
    EXPECT_FALSE(eng::readXml(nested(eng::maxXmlDepth + 1), latin1).has_value());
    // A depth far over the limit must come back as no root as well, and not exhaust the stack.
    EXPECT_FALSE(eng::readXml(nested(200000), utf8).has_value());
}

TEST(XmlReaderTest, ManyChildrenAllKept) {
    std::string text = "<list>";
    for (int i = 1; i <= 5000; ++i) {
        text += "<e id=\"" + std::to_string(i) + "\">" + std::to_string(i * 2) + "</e>";
    }
    text += "</list>";
    const auto root = eng::readXml(text, latin1);
    ASSERT_TRUE(root.has_value());
    ASSERT_EQ(root->childCount(), 5000u);
    EXPECT_EQ(root->child(1).property("id"), "1");
    // The values are twice the id, so a child returned from the wrong position would show up:
    // number 5000 holds 10000.
    EXPECT_EQ(root->child(5000).value, "10000");
    EXPECT_EQ(root->child(2500).property("id"), "2500");
}

TEST(XmlCharsetTest, RussianAndJapaneseAreUtf8) {
    // The range runs past both ends on purpose of the check: -1 and 12 must fall back to Latin-1
    // like the other numbers apart from 6 and 8.
    for (int langId = -1; langId <= 12; ++langId) {
        const XmlCharset expected = (langId == 6 || langId == 8) ? utf8 : latin1;
        EXPECT_EQ(eng::charsetForLang(langId), expected) << langId;
    }
}

TEST(XmlCharsetTest, LanguageDecidesTheSameBytes) {
    // E0 is à in Latin-1 and is converted to C3 A0 for language 2; for language 6 the same byte is
    // taken as UTF-8 and stays E0.
    const std::string answer = "<r><t>Citt\xE0</t></r>";
    const auto english = eng::readXml(answer, eng::charsetForLang(2));
    const auto russian = eng::readXml(answer, eng::charsetForLang(6));
    ASSERT_TRUE(english.has_value() && russian.has_value());
    EXPECT_EQ(english->child(1).value, "Citt\xC3\xA0");
    EXPECT_EQ(russian->child(1).value, "Citt\xE0");
}

} // namespace
