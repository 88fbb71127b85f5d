#include "engine/render/font_lookup.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string fileName(const FontFace& face) {
    return fs::path{face.path}.filename().string();
}

// scripts/install-deps installs DejaVu, IPA P Gothic and Noto Sans CJK; fontconfig finds them by family.
TEST(FontLookup, FontconfigGivesDejaVuFirstAndAJapaneseFaceWithARealBold) {
    const FontChains chains = systemFontChains(appScripts());
    ASSERT_EQ(chains.regular.size(), 2u);
    ASSERT_EQ(chains.bold.size(), 2u);
    EXPECT_EQ(fileName(chains.regular[0]), "DejaVuSans.ttf");
    EXPECT_EQ(fileName(chains.bold[0]), "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(chains.bold[0].syntheticBold);
    // Cyrillic is DejaVu's too, so it adds no face; the Japanese one is a bold face of its own.
    EXPECT_EQ(fileName(chains.regular[1]), "NotoSansCJK-Regular.ttc");
    EXPECT_EQ(fileName(chains.bold[1]), "NotoSansCJK-Bold.ttc");
    EXPECT_FALSE(chains.bold[1].syntheticBold);
}

TEST(FontLookup, ABoldlessFaceIsEmboldenedAndAnyFaceCoversAMissingFamily) {
    const FontChains ipa = systemFontChains({{"ja", {"IPAPGothic"}}});
    ASSERT_EQ(ipa.bold.size(), 1u);
    EXPECT_EQ(fileName(ipa.bold[0]), "ipagp.ttf");
    EXPECT_TRUE(ipa.bold[0].syntheticBold);
    EXPECT_FALSE(ipa.regular[0].syntheticBold);

    const FontChains any = systemFontChains({{"ru", {"No Such Family"}}});
    ASSERT_EQ(any.regular.size(), 1u);
    EXPECT_FALSE(any.regular[0].path.empty());
    // A script no installed face covers adds nothing rather than a face that would draw boxes.
    EXPECT_TRUE(systemFontChains({{"tlh", {"No Such Family"}}}).regular.empty());
}

TEST(FontLookup, AFontFolderNamedInTheEnvironmentGoesFirst) {
    const char* saved = std::getenv("SOGGIORNO_FONT_DIR");
    const std::optional<std::string> restore =
        saved != nullptr ? std::optional{std::string{saved}} : std::nullopt;
    test::TempFolder folder;
    const FontChains system = systemFontChains(appScripts());
    ASSERT_FALSE(system.regular.empty());
    fs::copy_file(system.regular[0].path, fs::path{folder.path()} / "DejaVuSans.ttf");
    setenv("SOGGIORNO_FONT_DIR", folder.path().c_str(), 1);
    const FontChains chains = findFontChains();
    ASSERT_FALSE(chains.regular.empty());
    EXPECT_EQ(fs::path{chains.regular[0].path}.parent_path(), fs::path{folder.path()});
    // No bold there: the folder's regular face is emboldened, the last-resort folders give the rest.
    ASSERT_FALSE(chains.bold.empty());
    if (restore) {
        setenv("SOGGIORNO_FONT_DIR", restore->c_str(), 1);
    } else {
        unsetenv("SOGGIORNO_FONT_DIR");
    }
}

} // namespace
} // namespace eng
