#pragma once

#include <filesystem>

namespace imagecheck {

// The repository's root (the folder above tests/).
inline std::filesystem::path repoRoot() {
    return std::filesystem::path(SOGGIORNO_TEST_DATA).parent_path();
}

// The built resources: res/ beside the build's bin/ folder.
inline std::filesystem::path builtResources() {
    return std::filesystem::path(SOGGIORNO_BIN_DIR).parent_path() / "res";
}

// Where the image pipeline writes the rasterised images.
inline std::filesystem::path builtImages() {
    return builtResources() / "images";
}

} // namespace imagecheck
