/*
 * Checks the label texts the service is seeded with, in ten languages, against the app's id list
 * and against rules on encoding, script, line length and wording. Most tests loop over
 * svc::labelSeeds and fetch a text through textOf, or through decodedTextOf when single characters
 * matter. The strict decoder they rely on has its own tests with known good and bad bytes. Ids
 * must be non-null before the other tests can use them, which the first test checks.
 */
#include "app/label_ids.h"
#include "service/seed/labels_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <ios>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Language ids as the app sends them; a seed's texts are indexed by id - 1.
enum class Lang : std::size_t { It = 1, En, Es, Fr, De, Ru, Nl, Ja, Pt, Fi };

// An enum can't be looped over, so a new language has to be added here and in langCode as well as
// in Lang.
constexpr std::array<Lang, 10> allLangs{Lang::It, Lang::En, Lang::Es, Lang::Fr, Lang::De,
                                        Lang::Ru, Lang::Nl, Lang::Ja, Lang::Pt, Lang::Fi};

// Languages the service answers in ISO-8859-1.
constexpr std::array<Lang, 8> latin1Langs{Lang::It, Lang::En, Lang::Es, Lang::Fr,
                                          Lang::De, Lang::Nl, Lang::Pt, Lang::Fi};

// The codes stand in id order: Ru is 6, so codes[5] gives "ru". The index isn't checked, so the
// argument must be one of the listed languages.
const char* langCode(Lang lang) {
    static constexpr std::array<const char*, 10> codes{"it", "en", "es", "fr", "de",
                                                       "ru", "nl", "ja", "pt", "fi"};
    return codes[static_cast<std::size_t>(lang) - 1];
}

// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing above U+10FFFF, no truncation.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs a sequence of this length. Anything below it was
        // written in more bytes than necessary, an overlong form.
        char32_t min = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            min = 0x10000;
        } else {
            // Reached by a continuation byte (0x80 to 0xBF) in the lead position and by bytes from
            // 0xF8 up, which start no UTF-8 sequence.
            return std::nullopt;
        }
        // The last byte needed is at i + extra and must lie inside the text. A lone C3 has extra =
        // 1 and size 1, so it is rejected before anything is read past the end.
        if (i + extra >= text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits. For C3 AD the lead leaves 3, and (3 << 6) |
            // 0x2D gives 0xED, the letter í.
            cp = (cp << 6) | (next & 0x3F);
        }
        // C0 AF decodes to 0x2F, below its minimum of 0x80. ED A0 80 gives 0xD800, the first
        // surrogate, and F4 90 80 80 gives 0x110000, just past the last code point.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool isCyrillic(char32_t cp) {
    return cp >= 0x0400 && cp <= 0x04FF;
}

// Hiragana, katakana (with the half-width forms) and the unified ideographs.
bool isJapanese(char32_t cp) {
    // Punctuation such as the ideographic full stop (U+3002) lies outside these ranges, so a text
    // of punctuation alone doesn't count as Japanese.
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xFF66 && cp <= 0xFF9F);
}

// Covers the plain, no-break and ideographic spaces. Tabs and line breaks are left to the control
// character check.
bool isWhiteSpace(char32_t cp) {
    return cp == U' ' || cp == 0x00A0 || cp == 0x3000;
}

// Gives nullptr for an unknown id, so callers assert on the result before using it. The
// string_view on one side makes == compare the characters, not the addresses.
const svc::LabelSeed* findSeed(std::string_view id) {
    const auto& seeds = svc::labelSeeds();
    const auto it =
        std::find_if(seeds.begin(), seeds.end(), [id](const svc::LabelSeed& s) { return s.id == id; });
    return it == seeds.end() ? nullptr : &*it;
}

std::string_view textOf(const svc::LabelSeed& seed, Lang lang) {
    const char* text = seed.texts[static_cast<std::size_t>(lang) - 1];
    // A string_view can't be built from a null pointer, so a missing text is turned into an empty
    // one, which the non-empty check then reports.
    return text == nullptr ? std::string_view{} : std::string_view{text};
}

std::u32string decodedTextOf(const svc::LabelSeed& seed, Lang lang) {
    // Malformed text comes back empty. The test of valid UTF-8 is the one that reports it, so the
    // tests using this helper don't repeat that check.
    return decodeUtf8(textOf(seed, lang)).value_or(std::u32string{});
}

TEST(LabelSeeds, AreExactlyTheAppsIdsInTheAppsOrder) {
    const auto& seeds = svc::labelSeeds();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(seeds.size(), app::labelIds.size());
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        ASSERT_NE(seeds[i].id, nullptr) << "position " << i + 1;
        EXPECT_EQ(std::string_view{seeds[i].id}, app::labelIds[i]) << "position " << i + 1;
    }
}

TEST(LabelSeeds, IdsAreUniqueAndSafeToJoinWithBars) {
    std::set<std::string_view> seen;
    for (const auto& seed : svc::labelSeeds()) {
        const std::string_view id{seed.id};
        // insert returns false in second when the id is already in the set.
        EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id;
        EXPECT_FALSE(id.empty());
        // The app sends the ids joined by "|" in one form field.
        const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
            // '|' isn't among these characters, so a joined list can be split again without doubt.
            // all_of is true for an empty id, which is why emptiness is checked separately.
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        EXPECT_TRUE(plain) << id;
    }
}

TEST(LabelSeeds, EveryTextIsNonEmptyTrimmedValidUtf8WithoutControlCharacters) {
    for (const auto& seed : svc::labelSeeds()) {
        for (const Lang lang : allLangs) {
            const std::string_view text = textOf(seed, lang);
            SCOPED_TRACE(std::string{seed.id} + " " + langCode(lang));
            // This also protects the front and back calls below: a non-empty text that decodes has
            // at least one code point.
            ASSERT_FALSE(text.empty());
            const auto decoded = decodeUtf8(text);
            ASSERT_TRUE(decoded.has_value()) << "invalid UTF-8";
            for (const char32_t cp : *decoded) {
                // The second range is DEL and the C1 controls, which take two bytes in UTF-8 and
                // so only show up after decoding.
                EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
                    << "control character " << static_cast<unsigned long>(cp);
            }
            EXPECT_FALSE(isWhiteSpace(decoded->front())) << "leading space";
            EXPECT_FALSE(isWhiteSpace(decoded->back())) << "trailing space";
            // The app appends ":" to captions and "," to the greeting itself.
            EXPECT_TRUE(decoded->back() != U':' && decoded->back() != U',' && decoded->back() != 0xFF1A)
                << "ends with a separator the app adds";
            EXPECT_NE(text, std::string_view{seed.id}) << "text is the bare id";
        }
    }
}

struct DecodeCase {
    const char* bytes;
    std::optional<std::u32string> expected;
};

TEST(LabelSeedsUtf8Check, DecodesWellFormedAndRejectsMalformedBytes) {
    // The length must match the rows, because a spare element would hold a null pointer that can't
    // become a string_view. The expected side uses escapes, so it doesn't depend on how this
    // source file is encoded.
    const std::array<DecodeCase, 11> cases{{
        {"Zona", U"Zona"},
        {"Día", U"D\u00EDa"},
        {"Район", U"\u0420\u0430\u0439\u043E\u043D"},
        {"エリア", U"\u30A8\u30EA\u30A2"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", std::nullopt},             // truncated two-byte form
        {"\xE2\x82", std::nullopt},         // truncated three-byte form
        {"\x80", std::nullopt},             // stray continuation byte
        {"\xC0\xAF", std::nullopt},         // overlong "/"
        {"\xED\xA0\x80", std::nullopt},     // UTF-16 surrogate
        {"\xF4\x90\x80\x80", std::nullopt}, // beyond U+10FFFF
    }};
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
    }
}

struct Latin1Case {
    const char* character;
    char32_t codePoint;
    bool inLatin1;
};

TEST(LabelSeedsUtf8Check, CommonWesternCharactersMapToTheirLatin1Bytes) {
    // The euro sign is outside ISO-8859-1: the service writes it as a numeric character reference.
    const std::array<Latin1Case, 10> cases{{
        {"à", 0xE0, true},
        {"é", 0xE9, true},
        {"ñ", 0xF1, true},
        {"ç", 0xE7, true},
        {"ü", 0xFC, true},
        {"ä", 0xE4, true},
        {"ö", 0xF6, true},
        {"ß", 0xDF, true},
        {"õ", 0xF5, true},
        {"€", 0x20AC, false},
    }};
    for (const auto& c : cases) {
        const auto decoded = decodeUtf8(c.character);
        ASSERT_TRUE(decoded.has_value()) << c.character;
        // A letter written as a base plus a combining accent would decode to two code points and
        // fail here.
        ASSERT_EQ(decoded->size(), 1U) << c.character;
        EXPECT_EQ(decoded->front(), c.codePoint) << c.character;
        // ISO-8859-1 has the same numbering as the first 256 code points, so a comparison with
        // 0xFF decides it: é is 0xE9 and fits, € is 0x20AC and doesn't.
        EXPECT_EQ(decoded->front() <= 0xFF, c.inLatin1) << c.character;
    }
}

TEST(LabelSeeds, WesternTextsAreRepresentableInLatin1) {
    // Every text of the languages answered in ISO-8859-1 travels as plain bytes; none needs a
    // numeric character reference.
    for (const auto& seed : svc::labelSeeds()) {
        for (const Lang lang : latin1Langs) {
            for (const char32_t cp : decodedTextOf(seed, lang)) {
                // The code point is cast to a number and printed in hex, so the message can be
                // looked up as U+ notation.
                EXPECT_LE(cp, char32_t{0xFF}) << seed.id << " " << langCode(lang) << " has U+" << std::hex
                                              << static_cast<unsigned long>(cp);
            }
        }
    }
}

TEST(LabelSeeds, RussianTextsAreWrittenInCyrillic) {
    for (const auto& seed : svc::labelSeeds()) {
        const auto text = decodedTextOf(seed, Lang::Ru);
        // One Cyrillic letter is enough, which leaves room for names or loanwords in Latin letters
        // within a text.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), isCyrillic)) << seed.id;
    }
}

TEST(LabelSeeds, JapaneseTextsAreWrittenInKanaOrKanji) {
    // No Japanese text needs to stay in Latin letters: even the tab names have native words.
    for (const auto& seed : svc::labelSeeds()) {
        const auto text = decodedTextOf(seed, Lang::Ja);
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), isJapanese)) << seed.id;
    }
}

TEST(LabelSeeds, JapaneseMessageLinesCanBeWrappedAtSpaces) {
    // The message line is 600 units wide at size 30 and wraps only at spaces, so a run of more than
    // 20 full-width characters between spaces would run off the line.
    constexpr std::size_t maxRun = 600 / 30;
    for (const char* id :
         {"mobileMsg_emailExists", "mobileMsg_WrongUsernameOrPassword", "mobileMsg_reservationCreated"}) {
        const auto* seed = findSeed(id);
        ASSERT_NE(seed, nullptr) << id;
        std::size_t run = 0;
        for (const char32_t cp : decodedTextOf(*seed, Lang::Ja)) {
            // Only the ASCII space resets the count, because an ideographic space is no place to
            // wrap. Every other code point counts as full width: 20 characters, a space and 5 more
            // reach 20, drop to 0 and end at 5, while a 21st character in a row fails.
            run = cp == U' ' ? 0 : run + 1;
            EXPECT_LE(run, maxRun) << id;
        }
    }
}

// A label whose exact wording in one language is fixed.
struct FixedText {
    const char* id;
    Lang lang;
    const char* text;
};

TEST(LabelSeeds, CarryTheTextsOtherScreensAreBuiltAround) {
    const std::array<FixedText, 6> cases{{
        // The date strip reads "From 5/3/2013 to 8/3/2013 for 2 pax" in English.
        {"mobileDateFrom", Lang::En, "From"},
        {"mobileDateTo", Lang::En, "to"},
        {"mobileFor", Lang::En, "for"},
        // The first entry of the built-in zone lists.
        {"mobileSearchAllZones", Lang::En, "Search all the zones"},
        {"mobileSearchAllZones", Lang::It, "Ricerca per tutte le zone"},
        {"rnt_pr_part_agency_fee", Lang::En, "Agency fee"},
    }};
    for (const auto& c : cases) {
        const auto* seed = findSeed(c.id);
        ASSERT_NE(seed, nullptr) << c.id;
        // The comparison is exact, so "To" in place of "to" fails, as does an added space.
        EXPECT_EQ(textOf(*seed, c.lang), std::string_view{c.text}) << c.id << " " << langCode(c.lang);
    }
}

TEST(LabelSeeds, TextsShownSideBySideDifferInEveryLanguage) {
    // Labels that name different things on the same screen (columns, rows, fields, sort keys).
    const std::vector<std::vector<const char*>> groups{
        {"lblDay", "lblMonth", "lblYear"},
        {"mobileCheckInDate", "mobileCheckOutDate"},
        {"mobileNumOfNights", "mobileNumOfGuests"},
        {"mobileDateFrom", "mobileDateTo", "mobileDiscount", "mobileSeason"},
        {"mobileSeason_1", "mobileSeason_2", "mobileSeason_3"},
        {"mobileTotalRate", "lblDiscountLongStay", "lblDiscountSpecialOffer", "rnt_pr_part_agency_fee",
         "mobileTotalPrice", "mobileAcconto", "mobileSaldoArrivo"},
        {"lblName", "lblPrice", "lblRating"},
        {"lblName", "lblSurname", "mobileFormEmail", "mobileFormEmailConfirm", "reqLocation",
         "reqPhoneNumber"},
        {"mobileRequiredField", "mobileInvalidEmailFormat", "mobileEmailConfirmError"},
        {"mobileLongStayDiscount", "mobileSpecialOffers", "mobilePriceRates", "mobileSeasonReference"},
    };
    for (const auto& group : groups) {
        for (const Lang lang : allLangs) {
            // The set starts empty for each language and group, because the same word may well
            // appear in two languages. When two labels clash, the message names the later one in
            // the group.
            std::set<std::string_view> texts;
            for (const char* id : group) {
                const auto* seed = findSeed(id);
                ASSERT_NE(seed, nullptr) << id;
                EXPECT_TRUE(texts.insert(textOf(*seed, lang)).second)
                    << id << " repeats a text of its group in " << langCode(lang);
            }
        }
    }
}

// A label whose text in lang is meant to equal the English one.
struct SharedWord {
    Lang lang;
    const char* id;
};

TEST(LabelSeeds, OnlyLoanwordsAndCognatesMatchTheEnglishText) {
    // A language whose text is the English one must be listed here; anything else is a column that
    // was copied instead of translated.
    const std::array<SharedWord, 12> shared{{
        {Lang::It, "mobileBtnVideo"},
        {Lang::It, "mobileFormEmail"},
        {Lang::Es, "mobileFormEmail"},
        {Lang::Fr, "mobileBtnPhotos"},
        {Lang::Fr, "mobileApartmentDescription"},
        {Lang::Fr, "mobileFormEmail"},
        {Lang::De, "mobileBtnVideo"},
        {Lang::De, "lblName"},
        {Lang::Nl, "mobileBtnVideo"},
        {Lang::Nl, "mobileFormEmail"},
        {Lang::Pt, "mobileFormEmail"},
        {Lang::Fi, "mobileBtnVideo"},
    }};
    const auto isShared = [&shared](Lang lang, std::string_view id) {
        return std::any_of(shared.begin(), shared.end(),
                           [&](const SharedWord& w) { return w.lang == lang && w.id == id; });
    };
    for (const auto& seed : svc::labelSeeds()) {
        for (const Lang lang : allLangs) {
            // English would always match itself.
            if (lang == Lang::En) {
                continue;
            }
            const bool same = textOf(seed, lang) == textOf(seed, Lang::En);
            // The check works both ways. An unlisted text equal to the English one fails as
            // untranslated, and a listed one that differs fails as well, so the list has to be
            // updated when a translation changes. Russian and Japanese have no entries, so a match
            // with English fails there for any label.
            EXPECT_EQ(same, isShared(lang, seed.id)) << seed.id << " " << langCode(lang);
        }
    }
}

} // namespace
