#include "tests/unit/images/build_paths.h"
#include "tests/unit/images/image_files.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace imagecheck {
namespace {

namespace fs = std::filesystem;

// Runs a program with an argument vector (no shell) and gives its exit code, or -1 when it could not run.
int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int countBaseImages(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && name.find("@2.") == std::string::npos) {
            ++count;
        }
    }
    return count;
}

// The test step leaves build/res/contact-sheet.png: one tile per built image, eight tiles a row.
TEST(ContactSheet, LaysOutEveryBuiltImageOnOnePng) {
    const fs::path sheet = builtResources() / "contact-sheet.png";
    fs::remove(sheet);
    const int images = countBaseImages(builtImages());
    ASSERT_GT(images, 0);

    ASSERT_EQ(runProgram({(repoRoot() / "scripts" / "contact-sheet").string(), builtImages().string(),
                          sheet.string()}),
              0);

    const auto size = pngSize(sheet);
    ASSERT_TRUE(size) << sheet << " was not written as a PNG";
    constexpr int columns = 8;
    constexpr int tileWidth = 210;
    constexpr int tileHeight = 150;
    EXPECT_GE(size->width, columns * tileWidth);
    EXPECT_GE(size->height, (images + columns - 1) / columns * tileHeight);
}

} // namespace
} // namespace imagecheck
