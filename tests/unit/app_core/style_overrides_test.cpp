/*
 * Checks how a style document changes the built-in metrics for one device. Each device entry is
 * first matched against the model, platform name and version; the overrides of the entries that
 * apply are then worked through in document order on top of the existing Css. The helpers build
 * entries or whole documents from text, and applied starts from fresh built-in metrics each time,
 * so a metric no entry touches keeps its built-in value.
 */
#include "app/css_metrics.h"
#include "app/labels.h"
#include "engine/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// The device assumed by most tests. Its strings are compared exactly, so changing one here changes
// which entries apply.
const eng::DeviceInfo galaxy{"GT-I9000", "Android", "2.3"};

eng::XmlNode parse(const std::string& text) {
    auto root = eng::readXml(text, eng::XmlCharset::Latin1);
    // Prints the document on failure, since many tests build theirs from pieces. The test then
    // goes on with an empty node.
    EXPECT_TRUE(root.has_value()) << text;
    return root.value_or(eng::XmlNode{});
}

// One device entry with one override (FKB_txtHeigth = 99) and the given attributes.
eng::XmlNode entryWith(const std::string& attributes,
                       const std::string& overrides = R"(<css type="FKB_txtHeigth" value="99"/>)") {
    return parse("<device " + attributes + ">" + overrides + "</device>");
}

// The attributes are pasted unchanged into the device tag, so a case can leave one out entirely,
// which differs from giving it an empty value.
struct MatchCase {
    const char* attributes;
    bool applies;
};

class DeviceEntryMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(DeviceEntryMatching, Rule) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(deviceEntryApplies(entryWith(c.attributes), galaxy), c.applies) << c.attributes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceEntryMatching,
    testing::Values(MatchCase{R"(model="GT-I9000" platformName="Android" platformVersion="2.3")", true},
                    // Empty attributes stand for any platform or version of that model.
                    MatchCase{R"(model="GT-I9000" platformName="" platformVersion="")", true},
                    MatchCase{R"(model="GT-I9000" platformName="Android" platformVersion="")", true},
                    MatchCase{R"(model="GT-I9000" platformName="" platformVersion="2.3")", true},
                    // An absent attribute is not an empty one: it never matches.
                    MatchCase{R"(model="GT-I9000" platformName="")", false},
                    MatchCase{R"(model="GT-I9000" platformVersion="")", false},
                    MatchCase{R"(model="GT-I9000")", false},
                    // No model attribute: no device.
                    MatchCase{R"(platformName="" platformVersion="")", false},
                    MatchCase{R"(model="" platformName="" platformVersion="")", false},
                    // Exact comparisons.
                    MatchCase{R"(model="gt-i9000" platformName="" platformVersion="")", false},
                    MatchCase{R"(model="GT-I9000 " platformName="" platformVersion="")", false},
                    MatchCase{R"(model="GT-I9000" platformName="iPhone OS" platformVersion="")", false},
                    MatchCase{R"(model="GT-I9000" platformName="" platformVersion="2.3.4")", false}));

// The attributes match, but an entry with no css child counts as not applying.
TEST(DeviceEntry, WithoutOverridesDoesNotApply) {
    EXPECT_FALSE(
        deviceEntryApplies(entryWith(R"(model="GT-I9000" platformName="" platformVersion="")", ""), galaxy));
}

Css applied(const std::string& document, const eng::DeviceInfo& device = galaxy) {
    Css css = builtInCss();
    applyStyleDocument(css, parse(document), device);
    return css;
}

TEST(StyleDocument, TwoApplyingEntriesSettingOneMetricLeaveTheLaterValue) {
    const Css css = applied(R"(<root>
        <device model="GT-I9000" platformName="" platformVersion=""><css type="FKB_txtFontSize" value="20"/>
          <css type="FKB_txtPadY" value="12"/></device>
        <device model="GT-I9000" platformName="Android" platformVersion="2.3"><css type="FKB_txtFontSize" value="24"/></device>
      </root>)");
    // Both entries match and run in order: the font size goes to 20 and then 24, while the 12 set
    // only by the first entry survives.
    EXPECT_EQ(css.num("FKB_txtFontSize"), 24);
    EXPECT_EQ(css.num("FKB_txtPadY"), 12);
}

TEST(StyleDocument, EntriesForOtherDevicesAreSkipped) {
    const Css css = applied(R"(<root>
        <device model="iPhone4" platformName="" platformVersion=""><css type="FKB_txtFontSize" value="30"/></device>
        <device model="GT-I9000" platformName=""><css type="FKB_txtHeigth" value="80"/></device>
      </root>)");
    // The second entry names the right model but has no platformVersion, so it is skipped too.
    // Comparing the whole map also catches metrics added by mistake.
    EXPECT_EQ(css.numbers, builtInCss().numbers);
}

TEST(StyleDocument, OverrideTypes) {
    const Css css = applied(R"(<root><device model="GT-I9000" platformName="" platformVersion="">
        <css type="all" value="-1"/>
        <css type="cssDefaultSets" value="SumsungGalaxy"/>
        <css type="FKB_txtBgY" value="480"/>
        <css type="FKB_setFakeInputText" value="Your name"/>
        <css type="myNewMetric" value="7.5"/>
        <css type="" value="3"/>
        <css value="4"/>
      </device></root>)");
    // The step of -1 gives 20 from 22 and 45 from 50, which fits a tenth of the size per step,
    // rounded to a whole number.
    EXPECT_EQ(css.num("defaultFontSize22"), 20);
    EXPECT_EQ(css.num("defaultFontSize50"), 45);
    EXPECT_EQ(css.num("FKB_txtHeigth"), 70); // from the preset
    EXPECT_EQ(css.num("FKB_txtBgY"), 480);   // the preset's 460 replaced by the later entry
    EXPECT_EQ(css.fakeInputText, "Your name");
    // A name that is not built in is added as a new metric, fractions included.
    EXPECT_EQ(css.num("myNewMetric"), 7.5);
    // Neither the empty nor the absent type may leave a metric stored under an empty name.
    EXPECT_EQ(css.numbers.count(""), 0u);
}

TEST(StyleDocument, FontStepThatIsNotANumberIsIgnored) {
    // "nan" and "inf" matter because common number parsers accept them, and "1px" because it only
    // begins with a number. Each must leave 22 as it was.
    for (const char* value : {"big", "", "1px", "nan", "inf", "--1"}) {
        // The explicit std::string lets the pieces be joined with +, which two plain literals do
        // not support.
        const Css css =
            applied(std::string{R"(<root><device model="GT-I9000" platformName="" platformVersion="">)"} +
                    R"(<css type="all" value=")" + value + R"("/></device></root>)");
        EXPECT_EQ(css.num("defaultFontSize22"), 22) << value;
    }
    const Css plus = applied(R"(<root><device model="GT-I9000" platformName="" platformVersion="">
        <css type="all" value="+2"/></device></root>)");
    // A leading plus is accepted: two steps take 22 to 26.
    EXPECT_EQ(plus.num("defaultFontSize22"), 26);
}

TEST(StyleDocument, MetricValueThatIsNotANumberKeepsTheMetric) {
    const Css css = applied(R"(<root><device model="GT-I9000" platformName="" platformVersion="">
        <css type="FKB_txtHeigth" value="tall"/><css type="FKB_txtPadY"/></device></root>)");
    // An unreadable value and a missing one are treated alike, so 36 and 10 are the built-in
    // numbers.
    EXPECT_EQ(css.num("FKB_txtHeigth"), 36);
    EXPECT_EQ(css.num("FKB_txtPadY"), 10);
}

TEST(StyleDocument, ApplyingTheDocumentOnTwoPassesDoesNotAddUp) {
    const eng::XmlNode doc = parse(R"(<root><device model="GT-I9000" platformName="" platformVersion="">
        <css type="all" value="1"/><css type="FKB_txtHeigth" value="50"/></device></root>)");
    Css css = builtInCss();
    applyStyleDocument(css, doc, galaxy);
    applyStyleDocument(css, doc, galaxy);
    // One step takes 22 to 24. A second pass that started from 24 would go higher, so the step has
    // to be taken from the built-in size each time.
    EXPECT_EQ(css.num("defaultFontSize22"), 24);
    EXPECT_EQ(css.num("FKB_txtHeigth"), 50);
}

} // namespace
} // namespace app
