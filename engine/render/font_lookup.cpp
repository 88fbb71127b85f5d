/*
 * Chooses the font files for the regular and bold fallback chains. findFontChains searches a list
 * of folders first when SOGGIORNO_FONT_DIR is set, then asks the platform through
 * systemFontChains, and falls back to the folders when that leaves a chain empty. appScripts gives
 * the scripts and families used by default. The folder search keeps both chains parallel, face for
 * face.
 */
#include "engine/render/font_lookup.h"

#include <cstdlib>
#include <filesystem>

namespace eng {
namespace {

// The last resort: Debian's and other common folders (SOGGIORNO_FONT_DIR first) for the faces we know.
std::string fileInFolders(std::initializer_list<const char*> names) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("SOGGIORNO_FONT_DIR"); env != nullptr && *env != '\0') {
        dirs.emplace_back(env);
    }
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/opentype/ipafont-gothic", "/usr/share/fonts/truetype/ipafont-gothic",
          "/usr/share/fonts/truetype", "/usr/local/share/fonts"}) {
        dirs.emplace_back(dir);
    }
    // The name decides before the folder: ipagp.ttf in the last folder wins over ipag.ttf in the
    // first. Passing the error_code makes a missing folder count as no match instead of throwing.
    for (const char* name : names) {
        for (const std::string& dir : dirs) {
            std::error_code ec;
            const std::string path = dir + "/" + name;
            if (std::filesystem::is_regular_file(path, ec)) {
                return path;
            }
        }
    }
    return {};
}

FontChains chainsFromFolders() {
    FontChains chains;
    const std::string latin = fileInFolders({"DejaVuSans.ttf"});
    const std::string latinBold = fileInFolders({"DejaVuSans-Bold.ttf"});
    const std::string japanese = fileInFolders({"ipagp.ttf", "ipag.ttf", "fonts-japanese-gothic.ttf"});
    if (!latin.empty()) {
        chains.regular.push_back({latin, 0, false});
        // Without a bold file the regular one stands in with bold synthesised, so a face has the
        // same position in both chains.
        chains.bold.push_back(latinBold.empty() ? FontFace{latin, 0, true} : FontFace{latinBold, 0, false});
    }
    if (!japanese.empty()) {
        chains.regular.push_back({japanese, 0, false});
        chains.bold.push_back({japanese, 0, true});
    }
    return chains;
}

} // namespace

const std::vector<ScriptFonts>& appScripts() {
    static const std::vector<ScriptFonts> scripts{
        {"en", {"DejaVu Sans"}},
        {"ru", {"DejaVu Sans"}},
        {"ja", {"Noto Sans CJK JP", "IPAPGothic", "IPAGothic"}},
    };
    return scripts;
}

FontChains findFontChains(const std::vector<ScriptFonts>& scripts) {
    // A font folder named in the environment is the user's (or the browser build's) choice: it goes first.
    if (const char* env = std::getenv("SOGGIORNO_FONT_DIR"); env != nullptr && *env != '\0') {
        if (FontChains chains = chainsFromFolders(); !chains.regular.empty()) {
            return chains;
        }
    }
    FontChains chains = systemFontChains(scripts);
    // One empty chain replaces both, so regular and bold never come from different searches.
    if (chains.regular.empty() || chains.bold.empty()) {
        chains = chainsFromFolders();
    }
    return chains;
}

} // namespace eng
