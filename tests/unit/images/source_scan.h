#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace imagecheck {

// One string literal of a C++ source text and the line it starts on (from 1).
struct StringLiteral {
    std::string text;
    int line{0};
};

// An app image named by a string literal in the source tree.
struct ImageReference {
    std::string name;
    std::string file; // relative to the scanned root
    int line{0};
};

// The string literals of a C++ source text, in order. Comments, character literals and digit separators are
// skipped; raw strings are read whole; escapes are kept as written.
std::vector<StringLiteral> stringLiterals(std::string_view source);

// True for a plain image file name such as "img_flag_it.png": letters, digits, '_', '-' and '.', a non-empty
// stem, no folder and no "@2" variant. Parts such as ".png" or "_hov.png" of a name built at run time are not
// names.
bool isAppImageName(std::string_view text);

// Every app image name in the .cpp and .h files under root/<folder> for each folder (absent folders are
// skipped), sorted by file and line.
std::vector<ImageReference> scanImageReferences(const std::filesystem::path& root,
                                                const std::vector<std::string>& folders);

} // namespace imagecheck
