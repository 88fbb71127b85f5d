// The browser has no font configuration to ask: its faces are preloaded in a folder (SOGGIORNO_FONT_DIR).
#include "engine/render/font_lookup.h"

namespace eng {

FontChains systemFontChains(const std::vector<ScriptFonts>& /*scripts*/) {
    return {};
}

} // namespace eng
