// The desktop's font lookup: fontconfig, by family and language.
#include "engine/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string_view>

namespace eng {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

struct Match {
    FontFace face;
    std::string family;
};

bool covers(FcPattern* font, const char* language) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}

bool hasFamily(FcPattern* font, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (family == reinterpret_cast<const char*>(name)) {
            return true;
        }
    }
    return false;
}

// The best installed face for the request (family may be null: any family), when it covers the language
// and, when a family was asked for, is of that family (fontconfig otherwise answers with its nearest).
std::optional<FontFace> matchFace(FcConfig* config, const char* family, const char* language, bool bold) {
    PatternPtr pattern{FcPatternCreate()};
    if (family != nullptr) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
    FcLangSetDestroy(languages);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr font{FcFontMatch(config, pattern.get(), &result)};
    if (!font || result != FcResultMatch || !covers(font.get(), language) ||
        (family != nullptr && !hasFamily(font.get(), family))) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FontFace face;
    face.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font.get(), FC_INDEX, 0, &face.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font.get(), FC_WEIGHT, 0, &weight);
    // A face with no bold of its own: fontconfig's rules mark it for emboldening (and may then report it as
    // bold), or it reports its own lighter weight.
    FcBool embolden = FcFalse;
    FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &embolden);
    face.syntheticBold = bold && (embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD);
    return face;
}

bool sameFace(const FontFace& a, const FontFace& b) {
    return a.path == b.path && a.index == b.index;
}

// One chain by fontconfig: per script, the faces already chosen when one covers it, else the preferred
// families in order, else any face for the language.
std::vector<FontFace> chainByFontconfig(FcConfig* config, const std::vector<ScriptFonts>& scripts,
                                        bool bold) {
    std::vector<FontFace> chain;
    std::vector<std::string> chosenFamilies;
    for (const ScriptFonts& script : scripts) {
        bool covered = false;
        for (const std::string& family : chosenFamilies) {
            if (matchFace(config, family.c_str(), script.language, bold)) {
                covered = true;
                break;
            }
        }
        if (covered) {
            continue;
        }
        std::optional<FontFace> face;
        std::string family;
        for (const char* preferred : script.families) {
            if ((face = matchFace(config, preferred, script.language, bold))) {
                family = preferred;
                break;
            }
        }
        if (!face) {
            face = matchFace(config, nullptr, script.language, bold);
        }
        if (!face) {
            continue;
        }
        bool known = false;
        for (const FontFace& f : chain) {
            known = known || sameFace(f, *face);
        }
        if (!known) {
            chain.push_back(*face);
        }
        if (!family.empty()) {
            chosenFamilies.push_back(family);
        }
    }
    return chain;
}

} // namespace

FontChains systemFontChains(const std::vector<ScriptFonts>& scripts) {
    FontChains chains;
    if (const ConfigPtr config{FcInitLoadConfigAndFonts()}) {
        chains.regular = chainByFontconfig(config.get(), scripts, false);
        chains.bold = chainByFontconfig(config.get(), scripts, true);
    }
    return chains;
}

} // namespace eng
