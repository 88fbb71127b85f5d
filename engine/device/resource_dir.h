#pragma once
#include <filesystem>
#include <string>

namespace eng {

// Where the built resources (images/, photos/) are, so the programs run from the build tree, from an install
// prefix or from a package alike. The first that applies:
//   1. overrideDir (the environment variable SOGGIORNO_RES_DIR), as given;
//   2. fixedDir, a location compiled in for a build whose files always sit at one place (the web build's
//      preloaded /assets); taken as given;
//   3. beside the executable: <dir>/../share/soggiorno (installed: bin/ and share/), then <dir>/../res (the
//      build tree: build/bin and build/res), the first that is a folder.
// Nothing found: the installed location, so the missing files are reported where they were looked for.
struct ResourceSearch {
    std::string overrideDir;
    std::string fixedDir;
    std::filesystem::path executableDir;
};

std::string locateResources(const ResourceSearch& search);

// The running program's search: SOGGIORNO_RES_DIR, the build's fixed location (empty unless configured) and
// the folder of the running executable.
ResourceSearch processResourceSearch();
std::string resourceDir();

inline constexpr const char* resourceDirVariable = "SOGGIORNO_RES_DIR";

} // namespace eng
