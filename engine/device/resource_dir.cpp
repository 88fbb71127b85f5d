/*
 * Finds the folder of a program's resources. processResourceSearch collects the facts from the
 * environment and the running process, and locateResources decides from those facts and the
 * folders on disk.
 */
#include "engine/device/resource_dir.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// An unreadable link gives an empty path, and the candidates then become relative to the current
// folder.
std::filesystem::path runningExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

// With the error code, a path that cannot be examined counts as no folder instead of throwing.
bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace

std::string locateResources(const ResourceSearch& search) {
    if (!search.overrideDir.empty()) {
        return search.overrideDir;
    }
    std::vector<std::filesystem::path> candidates;
    if (!search.installFolder.empty()) {
        candidates.push_back(search.executableDir / ".." / "share" / search.installFolder);
    }
    candidates.push_back(search.executableDir / ".." / "res");
    for (const std::filesystem::path& candidate : candidates) {
        if (isFolder(candidate)) {
            // Removes the ".." as text only: /opt/app/bin/../res becomes /opt/app/res.
            return candidate.lexically_normal().string();
        }
    }
    // There is always a front, since the build tree's folder is added unconditionally.
    return candidates.front().lexically_normal().string();
}

ResourceSearch processResourceSearch(const ResourceNames& names) {
    ResourceSearch search;
    if (!names.overrideVariable.empty()) {
        // A variable set to nothing leaves overrideDir empty and so acts as unset.
        if (const char* value = std::getenv(names.overrideVariable.c_str()); value != nullptr) {
            search.overrideDir = value;
        }
    }
    search.executableDir = runningExecutableDir();
    search.installFolder = names.installFolder;
    return search;
}

std::string resourceDir(const ResourceNames& names) {
    return locateResources(processResourceSearch(names));
}

} // namespace eng
