#include "engine/device/resource_dir.h"

#include <array>
#include <cstdlib>
#include <system_error>

#ifndef SOGGIORNO_FIXED_RES_DIR
#define SOGGIORNO_FIXED_RES_DIR ""
#endif

namespace eng {
namespace {

std::filesystem::path runningExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace

std::string locateResources(const ResourceSearch& search) {
    if (!search.overrideDir.empty()) {
        return search.overrideDir;
    }
    if (!search.fixedDir.empty()) {
        return search.fixedDir;
    }
    const std::filesystem::path installed = search.executableDir / ".." / "share" / "soggiorno";
    const std::array candidates{installed, search.executableDir / ".." / "res"};
    for (const std::filesystem::path& candidate : candidates) {
        if (isFolder(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return installed.lexically_normal().string();
}

ResourceSearch processResourceSearch() {
    ResourceSearch search;
    if (const char* env = std::getenv(resourceDirVariable); env != nullptr) {
        search.overrideDir = env;
    }
    search.fixedDir = SOGGIORNO_FIXED_RES_DIR;
    search.executableDir = runningExecutableDir();
    return search;
}

std::string resourceDir() {
    return locateResources(processResourceSearch());
}

} // namespace eng
