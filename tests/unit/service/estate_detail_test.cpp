/*
 * Asks the detail page for single estates and compares the XML it returns with the seed data the
 * service starts from. The action field picks the answer: empty for the full record with quote and
 * photos, "price" for the price table, "guestbook" for the entries. Elements are read by position,
 * counted from 1, so an element that is left out or moved breaks the checks after it. Texts and
 * encoding depend on the language number, and the tests look at raw bytes where the encoding
 * matters and at parsed text elsewhere. The last test fetches photo files by the paths under
 * /cache.
 */
#include "service/seed/seed_data.h"
#include "tests/unit/service/service_test_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace svctest {
namespace {

constexpr const char* kDetailPage{"/webservice/rnt_estateDettXml.aspx"};

// The list is copied once into a static, so the returned reference stays valid for the whole run.
// An unknown id gives the first estate instead of failing, so pass only ids that the seed holds.
const svc::seed::EstateSeed& seedOf(int id) {
    static const auto estates = svc::seed::estateSeeds();
    for (const auto& estate : estates) {
        if (estate.id == id) {
            return estate;
        }
    }
    return estates.front();
}

class EstateDetailTest : public ServiceTest {
protected:
    // Posts the request and parses the answer by the rules of the same language. The default stay
    // is three nights in March 2030 for two adults. The status is checked with EXPECT because the
    // ASSERT macros cannot be used in a function that returns a value; the body is printed when
    // the check fails.
    pugi::xml_document detail(const std::string& action, int lang, int id, const std::string& in = "20300301",
                              const std::string& out = "20300304", int adults = 2) {
        const Answer answer{post(kDetailPage, detailFields(action, lang, id, in, out, adults))};
        EXPECT_EQ(answer.status, 200) << answer.body;
        return parse(answer, lang);
    }
};

TEST_F(EstateDetailTest, PlainAnswerHasTheSixPartsInPlace) {
    const pugi::xml_document document{detail("", 2, 4)};
    const pugi::xml_node root{document.document_element()};
    // The counts are asserted, not just expected, because the reads by position below mean nothing
    // if a part is missing.
    ASSERT_EQ(childCount(root), 6);
    const auto& seed = seedOf(4);

    const pugi::xml_node record{childAt(root, 1)};
    ASSERT_EQ(childCount(record), 10);
    EXPECT_STREQ(childAt(record, 1).text().get(), "4");
    EXPECT_EQ(std::string{childAt(record, 2).text().get()}, seed.name);
    EXPECT_EQ(std::string{childAt(record, 3).text().get()}, std::to_string(seed.rating));
    EXPECT_STREQ(childAt(record, 6).text().get(), "Trevi Fountain");
    EXPECT_EQ(std::string{childAt(record, 7).text().get()}, seed.description.en);
    const pugi::xml_node map{childAt(record, 8)};
    // 0.003 degrees is roughly 300 metres, so the point has to lie near the place without matching
    // to the last digit.
    EXPECT_NEAR(map.attribute("lat").as_double(), 41.9009, 0.003);
    EXPECT_NEAR(map.attribute("lng").as_double(), 12.4833, 0.003);
    // The tenth element only tells whether there are guestbook entries; the entries themselves
    // come with the "guestbook" action.
    EXPECT_STREQ(childAt(record, 10).text().get(), seed.guestbook.empty() ? "0" : "1");

    const pugi::xml_node quote{childAt(root, 2)};
    ASSERT_GE(childCount(quote), 8);
    // "1" means the dates are free; BookedDatesAreNotAvailableButStillPriced covers the "0".
    EXPECT_STREQ(childAt(quote, 1).text().get(), "1");

    const pugi::xml_node photos{childAt(root, 3)};
    ASSERT_EQ(childCount(photos), static_cast<int>(seed.pictures.size()));
    const pugi::xml_node photo{childAt(photos, 1)};
    EXPECT_EQ(std::string{photo.attribute("host").value()}, service_->baseUrl());
    // The number is padded to two digits, so picture 7 becomes photo_07.jpg. Both children of a
    // photo carry this same name, and the host attribute supplies the part before it.
    char expectedPath[24]{};
    std::snprintf(expectedPath, sizeof expectedPath, "photo_%02d.jpg", seed.pictures.front());
    EXPECT_STREQ(childAt(photo, 1).text().get(), expectedPath);
    EXPECT_STREQ(childAt(photo, 2).text().get(), expectedPath);

    const pugi::xml_node amenities{childAt(root, 4)};
    ASSERT_EQ(childCount(amenities), static_cast<int>(seed.amenities.size()));
    EXPECT_EQ(std::string{childAt(amenities, 1).attribute("img").value()}, seed.amenities.front().icon);
    EXPECT_FALSE(std::string{childAt(amenities, 1).attribute("title").value()}.empty());

    const pugi::xml_node sleeps{childAt(root, 5)};
    EXPECT_EQ(std::string{sleeps.attribute("title").value()}, seed.sleepsTitle.en);
    EXPECT_EQ(childCount(sleeps), static_cast<int>(seed.sleeps.size()));
    EXPECT_EQ(childCount(childAt(root, 6)), static_cast<int>(seed.extraInfo.size()));
}

// Reads the seed alone and sends no request. An icon outside the catalogue would be one the app
// has no image for.
TEST_F(EstateDetailTest, EveryAmenityIconIsOneTheAppCarries) {
    const auto& catalogue = svc::seed::amenityCatalogue();
    ASSERT_EQ(catalogue.size(), 22u);
    bool sawFifteen{false};
    for (const auto& estate : svc::seed::estateSeeds()) {
        // At least one estate must have exactly 15 amenities, so the seed keeps a long list among
        // its cases.
        sawFifteen = sawFifteen || estate.amenities.size() == 15;
        for (const auto& amenity : estate.amenities) {
            EXPECT_NE(std::find_if(catalogue.begin(), catalogue.end(),
                                   [&](const auto& known) { return known.icon == amenity.icon; }),
                      catalogue.end());
            EXPECT_EQ(amenity.icon.rfind("img_srv_", 0), 0u);
        }
        EXPECT_GE(estate.pictures.size(), 3u);
        EXPECT_LE(estate.pictures.size(), 12u);
        EXPECT_GE(estate.rating, 0);
        EXPECT_LE(estate.rating, 10);
    }
    EXPECT_TRUE(sawFifteen);
}

// Estate 1: 80 euros a night for one guest plus 15 for each further guest, seasons at 100 %
// and 120 %, a 25,00 fee, 30 % deposit, long stay 5 % from 7 nights, an offer of 10 % from
// 15 January to 10 February.
struct HandQuote {
    const char* in;
    const char* out;
    int adults;
    // Amounts are written as the page writes them, with a decimal comma. They stand in the order
    // in which the sum is worked out, which is not the order of the elements in the quote.
    const char* totalRate;
    const char* longStay;
    const char* offer;
    const char* fee;
    const char* total;
    const char* deposit;
    const char* balance;
};

TEST_F(EstateDetailTest, QuoteMatchesTheSeedByHand) {
    const std::vector<HandQuote> cases{
        // 10-18 March, 2 guests: 5 nights of low season at 95 and 3 of middle season at 114 = 817;
        // 5 % long stay = 40,85; 817 - 40,85 + 25 = 801,15; deposit 30 % = 240,345 -> 240,35.
        {"20300310", "20300318", 2, "817,00", "40,85", "0,00", "25,00", "801,15", "240,35", "560,80"},
        // 8-12 February, 3 guests: 4 low-season nights at 110 = 440; the offer covers the 8th to
        // the 10th: 10 % of 330 = 33; 440 - 33 + 25 = 432; deposit 129,60.
        {"20300208", "20300212", 3, "440,00", "0,00", "33,00", "25,00", "432,00", "129,60", "302,40"},
    };
    for (const auto& hand : cases) {
        const pugi::xml_document document{detail("", 2, 1, hand.in, hand.out, hand.adults)};
        const pugi::xml_node quote{childAt(document.document_element(), 2)};
        EXPECT_STREQ(childAt(quote, 1).text().get(), "1") << hand.in;
        EXPECT_STREQ(childAt(quote, 2).text().get(), hand.total) << hand.in;
        EXPECT_STREQ(childAt(quote, 3).text().get(), hand.deposit) << hand.in;
        // The balance is the total less the deposit after rounding: 801,15 - 240,35 = 560,80.
        // Taking off the unrounded 240,345 would leave 560,805.
        EXPECT_STREQ(childAt(quote, 4).text().get(), hand.balance) << hand.in;
        EXPECT_STREQ(childAt(quote, 5).text().get(), hand.totalRate) << hand.in;
        EXPECT_STREQ(childAt(quote, 6).text().get(), hand.longStay) << hand.in;
        // An offer lowers only the nights it covers, and its last day counts as one: of the nights
        // of 8 to 11 February, three are reduced and the 11th is not.
        EXPECT_STREQ(childAt(quote, 7).text().get(), hand.offer) << hand.in;
        EXPECT_STREQ(childAt(quote, 8).text().get(), hand.fee) << hand.in;
    }
}

TEST_F(EstateDetailTest, BookedDatesAreNotAvailableButStillPriced) {
    // This stay lies inside the booking of estate 1 from 15 to 22 January.
    const pugi::xml_document document{detail("", 2, 1, "20300117", "20300120", 2)};
    const pugi::xml_node quote{childAt(document.document_element(), 2)};
    EXPECT_STREQ(childAt(quote, 1).text().get(), "0");
    // The third element is the deposit, a share of the total, so a value above zero shows that the
    // price was still worked out.
    EXPECT_STRNE(childAt(quote, 3).text().get(), "0,00");
}

TEST_F(EstateDetailTest, EmptyDescriptionAndVideoAreEmptyElements) {
    const auto& plain = seedOf(12);
    // Guards the seed: if estate 12 were given a description or a video, the checks below would no
    // longer test the empty case.
    ASSERT_TRUE(plain.description.en.empty());
    ASSERT_TRUE(plain.videoPath.empty());
    const pugi::xml_document document{detail("", 2, 12)};
    const pugi::xml_node record{childAt(document.document_element(), 1)};
    EXPECT_EQ(childCount(record), 10);
    // An absent pugixml node also gives "" as its text, so the node itself has to be tested first.
    // Leaving the element out would shift the ones after it, which are found by position.
    EXPECT_TRUE(childAt(record, 7));
    EXPECT_STREQ(childAt(record, 7).text().get(), "");
    EXPECT_TRUE(childAt(record, 9));
    EXPECT_STREQ(childAt(record, 9).text().get(), "");

    const pugi::xml_document withVideo{detail("", 2, 1)};
    const std::string video{childAt(childAt(withVideo.document_element(), 1), 9).text().get()};
    EXPECT_EQ(video, service_->baseUrl() + "/video/estate_1.mp4");
}

TEST_F(EstateDetailTest, ItalianGetsItalianTextsAndOtherLanguagesEnglishOnes) {
    const auto& seed = seedOf(2);
    const pugi::xml_document italian{detail("", 1, 2)};
    EXPECT_EQ(std::string{childAt(childAt(italian.document_element(), 1), 7).text().get()},
              seed.description.it);
    // Finnish stands for the languages that have no description of their own and fall back to the
    // English one.
    const pugi::xml_document finnish{detail("", 10, 2)};
    EXPECT_EQ(std::string{childAt(childAt(finnish.document_element(), 1), 7).text().get()},
              seed.description.en);
}

TEST_F(EstateDetailTest, PriceAnswerHasTableSeasonsOffersAndLongStays) {
    const auto& seed = seedOf(1);
    const pugi::xml_document document{detail("price", 2, 1)};
    const pugi::xml_node root{document.document_element()};
    ASSERT_EQ(childCount(root), 4);

    const pugi::xml_node table{childAt(root, 1)};
    // One row for each number of guests up to the most the estate holds, so row 2 is the price for
    // two.
    ASSERT_EQ(childCount(table), seed.maxGuests);
    EXPECT_STREQ(childAt(table, 2).attribute("pax").value(), "2 pax");
    // Two guests cost 80 + 15 = 95 in low season, and 95 * 120 % = 114 in the middle one. The
    // third column shows that the table rounds to whole euros.
    EXPECT_STREQ(childAt(childAt(table, 2), 1).text().get(), "95,00");
    EXPECT_STREQ(childAt(childAt(table, 2), 2).text().get(), "114,00");
    EXPECT_STREQ(childAt(childAt(table, 2), 3).text().get(), "138,00"); // 95 * 145 % = 137,75 -> 138

    const pugi::xml_node seasons{childAt(root, 2)};
    ASSERT_EQ(childCount(seasons), static_cast<int>(svc::seed::seasonCalendarSeed().size()));
    for (int i = 1; i <= childCount(seasons); ++i) {
        const int season{childAt(childAt(seasons, i), 3).attribute("id").as_int()};
        // as_int gives 0 for a missing attribute, which falls outside 1 to 3 and fails as well.
        EXPECT_TRUE(season >= 1 && season <= 3);
    }
    // The year ahead from the check-in (1 March 2030): the low season under way since 7 January
    // first, the new-year days of 2031 last.
    EXPECT_STREQ(childAt(childAt(seasons, 1), 1).text().get(), "07/01/2030");
    EXPECT_STREQ(childAt(childAt(seasons, childCount(seasons)), 2).text().get(), "06/01/2031");

    const pugi::xml_node offers{childAt(root, 3)};
    ASSERT_EQ(childCount(offers), static_cast<int>(seed.offers.size()));
    // With a check-in on 1 March the November offer is expected first, ahead of the one that
    // starts in January.
    EXPECT_STREQ(childAt(childAt(offers, 1), 1).text().get(), "05/11/2030");
    EXPECT_STREQ(childAt(childAt(offers, 1), 3).text().get(), "15");

    const pugi::xml_node longStays{childAt(root, 4)};
    ASSERT_EQ(childCount(longStays), 2);
    EXPECT_STREQ(childAt(longStays, 1).text().get(), "7+ nights: -5%");
}

TEST_F(EstateDetailTest, GuestbookListsEntriesOrAnswersAnEmptyRoot) {
    const auto& withEntries = seedOf(2);
    // The two asserts on the seed make sure that estate 2 really has entries and estate 4 has
    // none, so both kinds of answer are tested.
    ASSERT_FALSE(withEntries.guestbook.empty());
    const pugi::xml_document document{detail("guestbook", 2, 2)};
    const pugi::xml_node root{document.document_element()};
    ASSERT_EQ(childCount(root), static_cast<int>(withEntries.guestbook.size()));
    const pugi::xml_node entry{childAt(root, 1)};
    ASSERT_EQ(childCount(entry), 5);
    EXPECT_EQ(std::string{childAt(entry, 1).text().get()}, withEntries.guestbook.front().heading);
    EXPECT_EQ(std::string{childAt(entry, 2).text().get()}, withEntries.guestbook.front().guestName);
    EXPECT_EQ(std::string{childAt(entry, 5).text().get()}, withEntries.guestbook.front().text);

    ASSERT_TRUE(seedOf(4).guestbook.empty());
    const pugi::xml_document empty{detail("guestbook", 2, 4)};
    // An empty guestbook still has to be a valid document: the root is there and simply has no
    // children.
    EXPECT_TRUE(empty.document_element());
    EXPECT_EQ(childCount(empty.document_element()), 0);
}

TEST_F(EstateDetailTest, Latin1AnswersCarryAccentsAsBytesAndOtherCharactersAsReferences) {
    const Answer english{post(kDetailPage, detailFields("", 2, 10, "20300301", "20300304", 2))};
    EXPECT_EQ(english.header("Content-Type"), "text/xml; charset=ISO-8859-1");
    EXPECT_EQ(english.body.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);
    // In ISO-8859-1 the accented letter is the single byte E0, in UTF-8 the pair C3 A0. The "<"
    // right after it shows that the name ends there with no stray byte.
    EXPECT_NE(english.body.find("Suite Trinit\xe0<"), std::string::npos);
    EXPECT_EQ(english.body.find("Trinit\xc3\xa0"), std::string::npos);
    const pugi::xml_document document{parse(english, 2)};
    // pugixml hands out its text as UTF-8 whatever the document's encoding, so the parsed name has
    // the two-byte form.
    EXPECT_STREQ(childAt(childAt(document.document_element(), 1), 2).text().get(), "Suite Trinit\xc3\xa0");

    // Curly quotes are outside ISO-8859-1.
    const Answer quoted{post(kDetailPage, detailFields("", 2, 17, "20300301", "20300304", 2))};
    // 8220 and 8221 are the decimal code points of the opening and closing curly quote. A
    // character reference keeps them readable in an encoding that has no byte for them.
    EXPECT_NE(quoted.body.find("Domus &#8220;Aurea&#8221; Suite"), std::string::npos);
}

TEST_F(EstateDetailTest, RussianAndJapaneseAnswersAreUtf8) {
    for (const int lang : {6, 8}) {
        const Answer answer{post(kDetailPage, detailFields("", lang, 10, "20300301", "20300304", 2))};
        EXPECT_EQ(answer.header("Content-Type"), "text/xml; charset=UTF-8");
        EXPECT_EQ(answer.body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
        EXPECT_NE(answer.body.find("Suite Trinit\xc3\xa0<"), std::string::npos) << lang;
    }
    // The guestbook is asked for with empty dates and no adults, and has to answer all the same.
    const Answer guestbook{post(kDetailPage, detailFields("guestbook", 6, 2, "", "", 0))};
    const pugi::xml_document document{parse(guestbook, 6)};
    bool sawCyrillic{false};
    for (int i = 1; i <= childCount(document.document_element()); ++i) {
        const std::string name{childAt(childAt(document.document_element(), i), 2).text().get()};
        sawCyrillic = sawCyrillic || name.find("\xd0\x98") != std::string::npos; // И
    }
    EXPECT_TRUE(sawCyrillic);
}

TEST_F(EstateDetailTest, PhotosAreServedFromTheFolderAndMissingOnesAre404) {
    {
        // The size moves from the folder in the request to the end of the file name on disk. The
        // inner block closes the stream, so the bytes are written out before the request. They are
        // only JPEG start and end markers around a word, which is enough because the file is
        // compared byte for byte.
        std::ofstream file{dir_.path() + "/photos/photo_07_177x99.jpg", std::ios::binary};
        file << "\xff\xd8 seven \xff\xd9";
    }
    const Answer found{get("/cache/177x99/photo_07.jpg")};
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, "\xff\xd8 seven \xff\xd9");
    EXPECT_EQ(found.header("Content-Type"), "image/jpeg");
    // Only photo 7 at 177x99 exists. The others ask for another size or number, leave out the zero
    // in front, climb out of the folder with "..", or name a video.
    for (const char* path :
         {"/cache/640x360/photo_07.jpg", "/cache/177x99/photo_08.jpg", "/cache/177x99/photo_37.jpg",
          "/cache/100x100/photo_07.jpg", "/cache/177x99/photo_7.jpg",
          "/cache/177x99/../photos/photo_07_177x99.jpg", "/video/estate_1.mp4"}) {
        EXPECT_EQ(get(path).status, 404) << path;
    }
}

} // namespace
} // namespace svctest
