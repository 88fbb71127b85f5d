#pragma once
#include <string>
#include <vector>

namespace eng {

// One face of a fallback chain: a font file (a collection's face by its index) and whether bold must be
// synthesised because the face has no bold of its own.
struct FontFace {
    std::string path;
    int index{0};
    bool syntheticBold{false};
};

// The faces the app draws with, regular and bold, in fallback order: the first face covers Latin and
// Cyrillic (its line box is the line box of every text), then a Japanese face.
struct FontChains {
    std::vector<FontFace> regular;
    std::vector<FontFace> bold;
};

// What a chain needs: a script (a fontconfig language tag) and the families to ask for it, preferred first.
struct ScriptFonts {
    const char* language;
    std::vector<const char*> families;
};

// The app's scripts: Latin and Cyrillic in DejaVu Sans; Japanese in Noto Sans CJK JP, which has a real bold,
// then IPA P Gothic (bold synthesised).
const std::vector<ScriptFonts>& appScripts();

// Finds the chains through fontconfig, by family and language, the way the desktop finds fonts on any
// distribution: for each script the first preferred family that is installed and covers it, else any
// installed face that covers it. A script the chain already covers adds no face. SOGGIORNO_FONT_DIR, when
// set, is looked at first; when fontconfig finds nothing usable, the common font folders are the last resort.
FontChains findFontChains(const std::vector<ScriptFonts>& scripts = appScripts());

// The platform's own lookup (fontconfig on the desktop; in the browser, the faces preloaded with the page).
FontChains systemFontChains(const std::vector<ScriptFonts>& scripts);

} // namespace eng
