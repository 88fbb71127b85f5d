// The browser has no font configuration to ask: its faces are the ones preloaded with the page
// (SOGGIORNO_WEB_FONT_DIR, cmake/web-app.cmake), cut down to what the ten languages use. They are named here,
// not looked for: each look in a folder that lacks a face is a failed lookup in the page's file system, and
// the Japanese face is not among them anyway (fetched when a text first needs it, see FontLibrary).
#include "engine/render/font_lookup.h"

#include <string>

namespace eng {

FontChains systemFontChains(const std::vector<ScriptFonts>& /*scripts*/) {
    const std::string folder = SOGGIORNO_WEB_FONT_DIR;
    FontChains chains;
    chains.regular.push_back({folder + "/DejaVuSans.ttf", 0, false});
    chains.bold.push_back({folder + "/DejaVuSans-Bold.ttf", 0, false});
    return chains;
}

} // namespace eng
