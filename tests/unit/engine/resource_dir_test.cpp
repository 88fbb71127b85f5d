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

// A prefix with bin/ and whichever resource folders a case lays out; the program's install folder is
// "soggiorno".
struct Layout {
    const char* name;
    std::vector<const char*> folders; // made under the prefix
    const char* file;                 // a plain file made under the prefix ("" = none)
    const char* overrideDir;          // "" = the program's variable not set
    const char* installFolder;        // the program's folder under share/ ("" = none)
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
    ResourceSearch search{layout.overrideDir, root / "bin", layout.installFolder};
    const std::string expected{layout.expected};
    const fs::path want = expected.starts_with("/") ? fs::path{expected} : root / expected;
    EXPECT_EQ(fs::path{locateResources(search)}, want.lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceLookup,
    ::testing::Values(
        Layout{"Installed", {"share/soggiorno/images"}, "", "", "soggiorno", "share/soggiorno"},
        Layout{"BuildTree", {"res/images"}, "", "", "soggiorno", "res"},
        Layout{
            "InstalledBeforeBuildTree", {"share/soggiorno", "res"}, "", "", "soggiorno", "share/soggiorno"},
        Layout{"OverrideWinsOverBoth",
               {"share/soggiorno", "res"},
               "",
               "/elsewhere/res",
               "soggiorno",
               "/elsewhere/res"},
        Layout{"NothingThereNamesTheInstalledPlace", {}, "", "", "soggiorno", "share/soggiorno"},
        Layout{"AFileIsNoFolder", {"res"}, "share/soggiorno", "", "soggiorno", "res"},
        Layout{"AnotherProgramsFolderIsNotLookedAt", {"share/soggiorno", "res"}, "", "", "other", "res"},
        Layout{"NoInstallFolderOnlyTheBuildTree", {"share/soggiorno", "res"}, "", "", "", "res"},
        Layout{"NoInstallFolderNothingThereNamesTheBuildTree", {}, "", "", "", "res"}),
    [](const auto& info) { return std::string{info.param.name}; });

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_{name} {
        if (const char* saved = std::getenv(name); saved != nullptr) {
            saved_ = saved;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// The test programs run from build/bin, so with no override they find the build tree's res/. The variable is
// the one the program names: the engine reads no other.
TEST(ResourceLookupOfThisProcess, ReadsTheVariableTheProgramNames) {
    const ResourceNames names{"RESOURCE_LOOKUP_TEST_DIR", "resource-lookup-test"};
    const fs::path buildTree = fs::path{SOGGIORNO_BUILD_RES_DIR}.lexically_normal();
    {
        const ScopedVariable unset{"RESOURCE_LOOKUP_TEST_DIR", nullptr};
        const ScopedVariable other{"SOGGIORNO_RES_DIR", "/not/this/one"};
        EXPECT_EQ(fs::path{resourceDir(names)}, buildTree);
        EXPECT_EQ(fs::path{resourceDir({})}, buildTree);
    }
    const ScopedVariable set{"RESOURCE_LOOKUP_TEST_DIR", "/somewhere/else"};
    EXPECT_EQ(resourceDir(names), "/somewhere/else");
    EXPECT_EQ(fs::path{resourceDir({})}, buildTree);
}

} // namespace
} // namespace eng
