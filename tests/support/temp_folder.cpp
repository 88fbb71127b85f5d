#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>

namespace test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soggiorno-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort(); // no test can run without a folder of its own
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace test
