#include "engine/device/resource_dir.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A prefix with bin/ and whichever resource folders a case lays out.
struct Layout {
    const char* name;
    std::vector<const char*> folders; // made under the prefix
    const char* file;                 // a plain file made under the prefix ("" = none)
    const char* overrideDir;          // "" = SOGGIORNO_RES_DIR not set
    const char* fixedDir;             // "" = none compiled in
    const char* expected;             // under the prefix unless it starts with "/"
};

class ResourceLookup : public ::testing::TestWithParam<Layout> {};

TEST_P(ResourceLookup, FindsTheResourcesOfItsLayout) {
    const Layout& layout = GetParam();
    test::TempFolder prefix;
    const fs::path root{prefix.path()};
    fs::create_directories(root / "bin");
    for (const char* folder : layout.folders) {
        fs::create_directories(root / folder);
    }
    if (*layout.file != '\0') {
        fs::create_directories((root / layout.file).parent_path());
        std::ofstream{root / layout.file} << "not a folder";
    }
    ResourceSearch search{layout.overrideDir, layout.fixedDir, root / "bin"};
    const std::string expected{layout.expected};
    const fs::path want = expected.starts_with("/") ? fs::path{expected} : root / expected;
    EXPECT_EQ(fs::path{locateResources(search)}, want.lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceLookup,
    ::testing::Values(
        Layout{"Installed", {"share/soggiorno/images"}, "", "", "", "share/soggiorno"},
        Layout{"BuildTree", {"res/images"}, "", "", "", "res"},
        Layout{"InstalledBeforeBuildTree", {"share/soggiorno", "res"}, "", "", "", "share/soggiorno"},
        Layout{
            "OverrideWinsOverBoth", {"share/soggiorno", "res"}, "", "/elsewhere/res", "", "/elsewhere/res"},
        Layout{"OverrideWinsOverTheFixedPlace", {}, "", "/elsewhere/res", "/assets", "/elsewhere/res"},
        Layout{"FixedPlaceWinsOverTheExecutable", {"res"}, "", "", "/assets", "/assets"},
        Layout{"NothingThereNamesTheInstalledPlace", {}, "", "", "", "share/soggiorno"},
        Layout{"AFileIsNoFolder", {"res"}, "share/soggiorno", "", "", "res"}),
    [](const auto& info) { return std::string{info.param.name}; });

// The test programs run from build/bin, so with no override they find the build tree's res/.
TEST(ResourceLookupOfThisProcess, FindsTheBuildTreeBesideTheRunningProgram) {
    const char* saved = std::getenv(resourceDirVariable);
    const std::optional<std::string> restore =
        saved != nullptr ? std::optional{std::string{saved}} : std::nullopt;
    unsetenv(resourceDirVariable);
    EXPECT_EQ(fs::path{resourceDir()}, fs::path{SOGGIORNO_BUILD_RES_DIR}.lexically_normal());
    setenv(resourceDirVariable, "/somewhere/else", 1);
    EXPECT_EQ(resourceDir(), "/somewhere/else");
    if (restore) {
        setenv(resourceDirVariable, restore->c_str(), 1);
    } else {
        unsetenv(resourceDirVariable);
    }
}

} // namespace
} // namespace eng
