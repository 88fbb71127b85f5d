#pragma once
#include <filesystem>
#include <string>

namespace eng {

// The names a program gives its built resources (images/, photos/): the environment variable that names
// another folder for them, and their folder under share/ once installed. The program chooses them; the
// engine only searches.
struct ResourceNames {
    std::string overrideVariable; // "" = none
    std::string installFolder;    // "" = not installed: only the build tree is looked at
};

// Where the resources are, so a program runs from the build tree, from an install prefix or from a package
// alike. The first that applies:
//   1. overrideDir (the value of the program's variable), as given;
//   2. beside the executable: <dir>/../share/<installFolder> (installed: bin/ and share/), then <dir>/../res
//      (the build tree: build/bin and build/res), the first that is a folder.
// Nothing found: the installed location (with no install folder, the build tree's), so the missing files are
// reported where they were looked for.
struct ResourceSearch {
    std::string overrideDir;
    std::filesystem::path executableDir;
    std::string installFolder;
};

std::string locateResources(const ResourceSearch& search);

// The running program's search under its names: its variable's value and the folder of its executable.
ResourceSearch processResourceSearch(const ResourceNames& names);
std::string resourceDir(const ResourceNames& names);

} // namespace eng
