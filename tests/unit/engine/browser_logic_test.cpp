// The plain logic under the browser build, tested natively: the page query, the device a user agent means,
// base64 for shots on the console, numbers read without from_chars.
#include "engine/automation/base64.h"
#include "engine/automation/fetched_script.h"
#include "engine/device/page_query.h"
#include "engine/device/web_page.h"
#include "engine/text/number_text.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// The second literal continues the first, so this is one query string. It mixes repeated, empty,
// nameless and badly escaped pairs to pin what the parser does with each.
TEST(PageQuery, DecodesNamesAndValues) {
    const auto q = parseQuery("?script=search.flow&device=iPhone4%2FiPhone%20OS%2F6.1&x=a+b&empty&=nameless"
                              "&script=second&bad=%zz%4&frag=1#script=hash");
    EXPECT_EQ(q.at("script"), "search.flow"); // the first of repeated names counts
    EXPECT_EQ(q.at("device"), "iPhone4/iPhone OS/6.1");
    EXPECT_EQ(q.at("x"), "a b");
    EXPECT_EQ(q.at("empty"), "");
    EXPECT_EQ(q.at("bad"), "%zz%4"); // broken escapes stay as written
    EXPECT_EQ(q.at("frag"), "1");    // the fragment is not part of the query
    // The pair "=nameless" has a value but no name, and is dropped rather than stored under an
    // empty key.
    EXPECT_EQ(q.count(""), 0u);
    EXPECT_TRUE(parseQuery("").empty());
    EXPECT_TRUE(parseQuery("?").empty());
    // The leading question mark is optional. Escapes are decoded byte by byte, so %C3%A9 becomes
    // the two UTF-8 bytes of one accented letter.
    EXPECT_EQ(parseQuery("a=%C3%A9").at("a"), "\xC3\xA9");
}

// Underscores in an Apple version become dots, so 17_2 reads as 17.2. The iPad agent says only
// "CPU OS", yet must give the same platform name as the iPhone. The Android agent also contains
// "Linux", which by itself means Web, as the fourth row shows.
TEST(BrowserDevice, PlatformComesFromTheUserAgent) {
    struct Case {
        const char* userAgent;
        const char* platform;
        const char* version;
    } cases[] = {
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15", "iPhone OS", "17.2"},
        {"Mozilla/5.0 (iPad; CPU OS 16_6_1 like Mac OS X) AppleWebKit/605.1.15", "iPhone OS", "16.6.1"},
        {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120.0 Mobile", "Android", "14"},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 HeadlessChrome/120.0", "Web", ""},
        {"", "Web", ""},
    };
    for (const Case& c : cases) {
        const DeviceInfo info = deviceInfoFromUserAgent(c.userAgent);
        EXPECT_EQ(info.model, "web") << c.userAgent;
        EXPECT_EQ(info.platformName, c.platform) << c.userAgent;
        EXPECT_EQ(info.platformVersion, c.version) << c.userAgent;
    }
}

TEST(Base64, EncodesWithPadding) {
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    EXPECT_EQ(base64("foobar"), "Zm9vYmFy");
    // The length 10 is passed because the literal holds a zero byte, at which a plain C string
    // would end. Ten bytes are three full groups and one byte over: the last byte, 0xFF, becomes
    // "/w" and two padding signs.
    EXPECT_EQ(base64(std::string("\x89PNG\r\n\x1a\n\0\xff", 10)), "iVBORw0KGgoA/w==");
}

// The whole text must be a number: a leading plus, a space on either side or a hex prefix makes it
// fail. Fixed refuses the exponent that General accepts, and 1e999 fails because it overflows a
// double.
TEST(NumberText, FollowsFromCharsRules) {
    struct Case {
        const char* text;
        NumberForm form;
        bool ok;
        // Compared only when ok is true; the 0 in the refused rows is a filler.
        double value;
    } cases[] = {
        {"12", NumberForm::General, true, 12},    {"-0.5", NumberForm::General, true, -0.5},
        {".25", NumberForm::General, true, 0.25}, {"1e3", NumberForm::General, true, 1000},
        {"1e3", NumberForm::Fixed, false, 0},     {"41.9", NumberForm::Fixed, true, 41.9},
        {"+1", NumberForm::General, false, 0},    {" 1", NumberForm::General, false, 0},
        {"1 ", NumberForm::General, false, 0},    {"0x10", NumberForm::General, false, 0},
        {"inf", NumberForm::General, false, 0},   {"-inf", NumberForm::General, false, 0},
        {"nan", NumberForm::General, false, 0},   {"", NumberForm::General, false, 0},
        {"1e999", NumberForm::General, false, 0}, {"-", NumberForm::General, false, 0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(parseFiniteNumber(c.text, value, c.form), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ScriptName, OnlyPlainFileNames) {
    for (const char* good : {"search.flow", "booking_ja-2.flow", "a"}) {
        EXPECT_TRUE(isScriptName(good)) << good;
    }
    // Two dots are refused even without a slash, and a percent sign is refused as it stands, so an
    // escaped slash cannot pass as part of a name.
    for (const char* bad : {"", ".hidden", "../etc/passwd", "a/b", "a..b", "a b", "a%2Fb", "a\\b"}) {
        EXPECT_FALSE(isScriptName(bad)) << bad;
    }
}

} // namespace
} // namespace eng
