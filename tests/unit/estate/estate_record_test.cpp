/*
 * Feeds small hand-written XML texts to the estate readers and compares the resulting records,
 * quotes and lists, with no engine or server involved. parse() turns a text into a node, a reader
 * picks its parts by position, and the expectations pin both the values and the defaults for empty
 * or missing parts. Most missing lists are also reported on the console, which ConsoleLines
 * captures through the console's sink. The last tests cover the rules for which ids and icon names
 * may become file names.
 */
#include "app/estate_record.h"
#include "engine/device/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::estate {
namespace {

eng::XmlNode parse(const std::string& text) {
    std::optional<eng::XmlNode> root = eng::readXml(text, eng::XmlCharset::Utf8);
    // An EXPECT, since gtest's ASSERT macros need a function returning void. After a failure the
    // test goes on with a default node, so further mismatches may follow from this one.
    EXPECT_TRUE(root.has_value()) << text;
    return root.value_or(eng::XmlNode{});
}

// Collects the console lines written while it lives.
class ConsoleLines {
public:
    ConsoleLines() {
        // The sink holds this object's address, so the collector must outlive every console write
        // made while it is set.
        eng::setConsoleSink([this](const std::string& line) { lines_.push_back(line); });
    }
    // Puts back an empty sink, not the one set before. Two collectors must therefore not overlap:
    // the end of one would silence the other.
    ~ConsoleLines() { eng::setConsoleSink({}); }
    // A copy would not be the object the sink writes to, yet its destructor would still remove the
    // sink.
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// All ten positions in order: id, name, rating, address, guests, zone, description, map, video,
// guestbook. The guest element is called <max> here and <maxGuests> in the harness, which makes no
// difference to a reader that goes by position. The &amp; checks that entities arrive decoded.
const char* const fullRecord = R"(<estate>
  <id>417</id><name>Casa Navona &amp; Terrazza</name><rating>7</rating><address>Via X 3</address><max>4</max>
  <zone>Piazza Navona</zone><description>Bright rooms.</description><map lat="41.8992" lng="12.4731"/>
  <video>http://media.example/v/417.mp4</video><guestbook>1</guestbook></estate>)";

TEST(EstateRecordReading, TakesEveryFieldByPosition) {
    const EstateRecord record = readEstateRecord(parse(fullRecord));
    EXPECT_EQ(record.estateId, "417");
    EXPECT_EQ(record.estateName, "Casa Navona & Terrazza");
    EXPECT_EQ(record.rating, "7");
    EXPECT_EQ(record.zoneName, "Piazza Navona");
    EXPECT_EQ(record.description, "Bright rooms.");
    ASSERT_TRUE(record.mapPosition.has_value());
    // Coordinates stay text exactly as written, so no digits are lost to number conversion.
    EXPECT_EQ(record.mapPosition->lat, "41.8992");
    EXPECT_EQ(record.mapPosition->lng, "12.4731");
    EXPECT_EQ(record.videoAddress, "http://media.example/v/417.mp4");
    EXPECT_TRUE(record.hasVideo());
    EXPECT_TRUE(record.hasGuestbook());
    EXPECT_TRUE(record.hasDescription());
}

TEST(EstateRecordReading, EmptyElementsTakeTheirDefaults) {
    const EstateRecord record =
        readEstateRecord(parse("<e><id>5</id><n>  </n><r/><a/><m/><z>\n</z><d/><map/><v> </v><g></g></e>"));
    // Content of only blanks or line breaks counts as empty, just like <r/>. Name, zone and video
    // each arrive here as whitespace and end up as "", "Rome" and "".
    EXPECT_EQ(record.estateName, "");
    EXPECT_EQ(record.rating, "9");
    EXPECT_EQ(record.zoneName, "Rome");
    EXPECT_EQ(record.description, "");
    EXPECT_FALSE(record.hasDescription());
    ASSERT_TRUE(record.mapPosition.has_value()); // present, with empty attributes
    EXPECT_EQ(record.mapPosition->lat, "");
    EXPECT_EQ(record.videoAddress, "");
    EXPECT_FALSE(record.hasVideo());
    EXPECT_EQ(record.guestbookFlag, "0");
    EXPECT_FALSE(record.hasGuestbook());
}

TEST(EstateRecordReading, ElementNamesAreNotLookedAt) {
    // Same positions, other names: the same record.
    const EstateRecord record =
        readEstateRecord(parse("<x><a>12</a><b>Name</b><c>3</c><d/><e/><f>Trastevere</f><g/><h lat='1' "
                               "lng='2'/><i/><j>yes</j></x>"));
    EXPECT_EQ(record.estateId, "12");
    EXPECT_EQ(record.estateName, "Name");
    EXPECT_EQ(record.zoneName, "Trastevere");
    EXPECT_EQ(record.guestbookFlag, "yes");
    EXPECT_FALSE(record.hasGuestbook()); // only "1" means a guestbook
}

TEST(EstateRecordReading, AMissingRecordReadsAsDefaults) {
    const EstateRecord record = readEstateRecord(eng::XmlNode::absent());
    EXPECT_EQ(record.estateId, "");
    EXPECT_EQ(record.rating, "9");
    EXPECT_EQ(record.zoneName, "Rome");
    // This is what sets a missing record apart from one with an empty <map/>: there the position
    // exists with empty attributes, here there is none.
    EXPECT_FALSE(record.mapPosition.has_value());
    EXPECT_EQ(record.guestbookFlag, "0");
}

// One way of writing an optional amount and what the quote should make of it, for example "  " is
// kept as "0" and counts as not present.
struct OptionalAmountCase {
    const char* written; // the element's content
    const char* kept;
    bool present;
};

class StayQuoteOptionalAmounts : public ::testing::TestWithParam<OptionalAmountCase> {};

TEST_P(StayQuoteOptionalAmounts, ZeroInEitherFormAndEmptyMeanNone) {
    const OptionalAmountCase& c = GetParam();
    const std::string amount = std::string{"<a>"} + c.written + "</a>";
    // The same amount goes into positions six, seven and eight, so long stay, special offer and
    // agency fee are all held to one rule in one pass. The "1" elements before it only fill the
    // places of availability, total, deposit, balance and rate.
    const StayQuote quote = readStayQuote(parse("<q><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a>" + amount +
                                                amount + amount + "<a>3</a><a>2</a></q>"));
    EXPECT_EQ(quote.longStayDiscount, c.kept);
    EXPECT_EQ(quote.specialOfferDiscount, c.kept);
    EXPECT_EQ(quote.agencyFee, c.kept);
    EXPECT_EQ(quote.hasLongStayDiscount(), c.present);
    EXPECT_EQ(quote.hasSpecialOfferDiscount(), c.present);
    EXPECT_EQ(quote.hasAgencyFee(), c.present);
}

// The comparison is by text and not by number: "0,00", "0" and blank content become "0" and mean
// none, while "0.00" with a point is kept as written and counts as an amount. "0,01" shows that
// the smallest real amount is not lost.
INSTANTIATE_TEST_SUITE_P(
    Amounts, StayQuoteOptionalAmounts,
    ::testing::Values(OptionalAmountCase{"0,00", "0", false}, OptionalAmountCase{"0", "0", false},
                      OptionalAmountCase{"", "0", false}, OptionalAmountCase{"  ", "0", false},
                      OptionalAmountCase{"12,50", "12,50", true}, OptionalAmountCase{"0,01", "0,01", true},
                      OptionalAmountCase{"0.00", "0.00", true}));

TEST(StayQuoteReading, AmountsAsReceivedAndErrorWhenEmpty) {
    // The amounts fit together, 370,35 + 864,15 = 1.234,50, and each is different from the others,
    // so two swapped positions would show up at once.
    const StayQuote full =
        readStayQuote(parse("<q><av>1</av><t>1.234,50</t><d>370,35</d><b>864,15</b>"
                            "<r>1.300,00</r><l>0</l><s>65,50</s><f>0</f><n>3</n><g>2</g></q>"));
    EXPECT_TRUE(full.isAvailable());
    EXPECT_EQ(full.totalPrice, "1.234,50");
    EXPECT_EQ(full.deposit, "370,35");
    EXPECT_EQ(full.balanceOnArrival, "864,15");
    EXPECT_EQ(full.totalRate, "1.300,00");
    EXPECT_EQ(full.specialOfferDiscount, "65,50");

    // The required amounts read as "error" when empty, unlike the optional ones, which fall back
    // to "0". Nights and guests are left out altogether, and the quote must still be readable.
    const StayQuote empty = readStayQuote(parse("<q><av>0</av><t/><d/><b/><r/><l/><s/><f/></q>"));
    EXPECT_FALSE(empty.isAvailable());
    EXPECT_EQ(empty.totalPrice, "error");
    EXPECT_EQ(empty.deposit, "error");
    EXPECT_EQ(empty.balanceOnArrival, "error");
    EXPECT_EQ(empty.totalRate, "error");
    // The euro sign is appended to whatever text is there, so the error word passes through the
    // formatting as well.
    EXPECT_EQ(euroAmount(empty.deposit), "error\u20ac");
}

TEST(StayQuoteReading, OnlyOneMeansAvailable) {
    // "11" rules out a test on the first character, and " 1" shows that this flag is compared
    // untrimmed. The quotes also hold a single element, so the missing remainder must not disturb
    // the reading.
    for (const char* text : {"0", "yes", "11", " 1"}) {
        EXPECT_FALSE(readStayQuote(parse(std::string{"<q><a>"} + text + "</a></q>")).isAvailable()) << text;
    }
    EXPECT_FALSE(readStayQuote(parse("<q><a/></q>")).isAvailable());
}

TEST(PhotoListReading, AddressesOfThumbnailAndGalleryImage) {
    // An address is the host, "/cache/", the size, "/" and the path from the list. The two photos
    // have different hosts because the host belongs to the photo and not to the whole list.
    const std::vector<Photo> photos =
        readPhotoList(parse("<p><ph host='http://img.example'><t>417/a.jpg</t><i>417/a_big.jpg</i></ph>"
                            "<ph host='https://cdn.example'><t>417/b.jpg</t><i>417/b_big.jpg</i></ph></p>"));
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(thumbnailAddress(photos[0]), "http://img.example/cache/177x99/417/a.jpg");
    // The thumbnail size is fixed at 177x99, while the gallery size comes from the caller and the
    // path from the second element, here the _big file.
    EXPECT_EQ(galleryImageAddress(photos[0], 640, 360), "http://img.example/cache/640x360/417/a_big.jpg");
    EXPECT_EQ(thumbnailAddress(photos[1]), "https://cdn.example/cache/177x99/417/b.jpg");
}

TEST(AbsentLists, EachListWritesItsLineAndIsEmpty) {
    // The lists start at the third child of the root, so an answer holding nothing but the record
    // lacks all of them.
    const eng::XmlNode onlyRecord = parse("<r><estate><id>1</id></estate></r>");
    ConsoleLines console;
    const eng::XmlNode gallery = takeGalleryNode(onlyRecord);
    EXPECT_FALSE(gallery.isAbsent()); // kept as a real, empty list
    EXPECT_EQ(gallery.childCount(), 0u);
    EXPECT_TRUE(takeAmenities(onlyRecord).empty());
    EXPECT_TRUE(takeExtraInfo(onlyRecord).empty());
    // Sleeps is the exception among these lists: when it is missing nothing is written, and the
    // caller learns of it from `present`.
    const SleepsList sleeps = takeSleeps(onlyRecord);
    EXPECT_FALSE(sleeps.present);
    EXPECT_EQ(sleeps.title, "");
    EXPECT_TRUE(sleeps.lines.empty());
    EXPECT_TRUE(takePriceTable(eng::XmlNode::absent()).empty());
    EXPECT_TRUE(takeSeasonList(eng::XmlNode::absent()).empty());
    EXPECT_TRUE(takeOfferList(eng::XmlNode::absent()).empty());
    EXPECT_TRUE(takeLongStayDiscountList(eng::XmlNode::absent()).empty());
    EXPECT_TRUE(takeGuestbook(std::nullopt).empty());
    // The lines must come in the order of the calls above, one for each missing list except
    // sleeps, so moving a call means moving its text here too. A missing offer list reports itself
    // as "no discounts".
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"no gallery", "no Amenities", "no Extrainfo",
                                                         "no prices", "no seasons", "no discounts",
                                                         "no LongStayDiscounts", "no Guestbook"}));
}

TEST(AbsentLists, PresentButEmptyListsWriteNothing) {
    // Positions: record, quote, photos, amenities, sleeps, extra info. An element without children
    // counts as a list that was sent, which is why the console must stay quiet.
    const eng::XmlNode root = parse("<r><e/><q/><photos/><am/><sl title='Beds'/><ex/></r>");
    ConsoleLines console;
    EXPECT_EQ(takeGalleryNode(root).childCount(), 0u);
    EXPECT_TRUE(takeAmenities(root).empty());
    EXPECT_EQ(takeSleeps(root).title, "Beds");
    // Presence depends on the element alone; it holds even with neither title nor lines.
    EXPECT_TRUE(takeSleeps(parse("<r><e/><q/><p/><am/><sl/><ex/></r>")).present);
    EXPECT_TRUE(takeExtraInfo(root).empty());
    EXPECT_TRUE(takeGuestbook(parse("<gb/>")).empty());
    EXPECT_TRUE(console.lines().empty());
}

TEST(PlainAnswerLists, AmenitiesSleepsAndExtraInfo) {
    // The first three empty elements only hold the places of record, quote and photos, so that
    // amenities are found in fourth position.
    const eng::XmlNode root = parse(R"(<r><e/><q/><p/>
      <am><a title="Wi-Fi" img="ico_wifi.png"/><a title="Lift" img="ico_lift.png"/></am>
      <sl title="Sleeps 4"><l>1 double bed</l><l>1 sofa bed</l></sl>
      <ex><l>Check-in from 14:00</l><l>No pets</l></ex></r>)");
    const std::vector<Amenity> amenities = takeAmenities(root);
    ASSERT_EQ(amenities.size(), 2u);
    EXPECT_EQ(amenities[0].title, "Wi-Fi");
    EXPECT_EQ(amenities[1].img, "ico_lift.png");
    const SleepsList sleeps = takeSleeps(root);
    EXPECT_EQ(sleeps.title, "Sleeps 4");
    EXPECT_EQ(sleeps.lines, (std::vector<std::string>{"1 double bed", "1 sofa bed"}));
    EXPECT_EQ(takeExtraInfo(root), (std::vector<std::string>{"Check-in from 14:00", "No pets"}));
}

TEST(PriceAnswer, TableSeasonsOffersAndDiscounts) {
    // The root's children are again told apart by position: prices, seasons, offers, long-stay
    // discounts. The second price row and the second season leave a value out on purpose.
    const eng::XmlNode root = parse(R"(<prices>
      <table><row pax="1 guest"><s>80,00</s><s>95,00</s><s>120,00</s></row><row pax="2 guests"><s/><s>1</s><s>2</s></row></table>
      <seasons><p><f>01/01/2013</f><t>31/03/2013</t><s id="2"/></p><p><f>01/04/2013</f><t>30/06/2013</t><s/></p></seasons>
      <offers><o><f>10/02/2013</f><t>20/02/2013</t><pc>15</pc></o></offers>
      <longstay><l>7 nights or more: 5%</l></longstay></prices>)");
    const std::vector<PriceRow> table = takePriceTable(root);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].pax, "1 guest");
    // A row has exactly three amounts, held in a fixed-size array.
    EXPECT_EQ(table[0].amounts, (std::array<std::string, 3>{"80,00", "95,00", "120,00"}));
    // An empty cell stays "" and keeps its place; if it were skipped, the later amounts would
    // slide under the wrong season.
    EXPECT_EQ(table[1].amounts[0], "");
    const std::vector<SeasonPeriod> seasons = takeSeasonList(root);
    ASSERT_EQ(seasons.size(), 2u);
    EXPECT_EQ(seasons[0].firstDate, "01/01/2013");
    EXPECT_EQ(seasons[0].lastDate, "31/03/2013");
    EXPECT_EQ(seasons[0].season, "2");
    // The season number comes from the id attribute, and a missing attribute reads as "" with the
    // period still kept.
    EXPECT_EQ(seasons[1].season, "");
    const std::vector<SpecialOffer> offers = takeOfferList(root);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].percentage, "15");
    EXPECT_EQ(takeLongStayDiscountList(root), (std::vector<std::string>{"7 nights or more: 5%"}));
}

TEST(GuestbookAnswer, EntriesAndTheNameLine) {
    const std::vector<GuestbookEntry> entries = takeGuestbook(parse(R"(<gb>
      <e><h>March 2013 - family</h><n>Anna</n><note>Italy</note><x>4</x><t>Lovely stay.</t></e>
      <e><h>May 2013</h><n>Jo</n><note/><x/><t>Quiet.</t></e></gb>)"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entryHeading, "March 2013 - family");
    // The note is put in brackets after the name. The second entry has an empty note and gets the
    // bare name, without an empty pair of brackets.
    EXPECT_EQ(entries[0].nameLine(), "Anna (Italy)");
    EXPECT_EQ(entries[0].entryText, "Lovely stay.");
    EXPECT_EQ(entries[1].nameLine(), "Jo");
}

// An estate id and photo number with the file names they should give; an empty string stands for a
// refusal.
struct FileNameCase {
    const char* id;
    int number;
    const char* detail; // "" = no file
    const char* gallery;
};

class EstateFileNames : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(EstateFileNames, OnlyDigitIdsNameFiles) {
    const FileNameCase& c = GetParam();
    ConsoleLines console;
    // value_or("") turns a refusal into the empty string of the table, so accepted and refused
    // cases share one comparison.
    EXPECT_EQ(detailThumbnailFileName(c.id, c.number).value_or(""), c.detail);
    EXPECT_EQ(galleryFileName(c.id, c.number).value_or(""), c.gallery);
    // A refused name says so on the console, once per call.
    EXPECT_EQ(console.lines().size(), std::string{c.detail}.empty() ? 2u : 0u);
}

// Besides path parts, a trailing blank and a sign, two refusals are less obvious. The 19-digit id
// consists of digits only and is still turned down, so length is limited as well, and photo number
// 0 is refused with a good id because photos count from 1.
INSTANTIATE_TEST_SUITE_P(
    Ids, EstateFileNames,
    ::testing::Values(FileNameCase{"417", 1, "apt_img_dett_417-1.jpg", "apt_img_big_417-1.jpg"},
                      FileNameCase{"5", 10, "apt_img_dett_5-10.jpg", "apt_img_big_5-10.jpg"},
                      FileNameCase{"", 1, "", ""}, FileNameCase{"../x", 1, "", ""},
                      FileNameCase{"12/3", 1, "", ""}, FileNameCase{"12 ", 1, "", ""},
                      FileNameCase{"-4", 1, "", ""}, FileNameCase{"1234567890123456789", 1, "", ""},
                      FileNameCase{"7", 0, "", ""}));

TEST(IconFileName, PlainNamesOnly) {
    for (const char* good : {"ico_wifi.png", "air-con.png", "A1.png"}) {
        EXPECT_TRUE(isIconFileName(good)) << good;
    }
    // "..png" holds no slash and is refused all the same, so looking for path separators alone
    // would not be enough to pass this list.
    for (const char* bad :
         {"", "../ico.png", "a/b.png", "..png", "ico wifi.png", "/etc/passwd", "a\\b.png"}) {
        EXPECT_FALSE(isIconFileName(bad)) << bad;
    }
}

} // namespace
} // namespace app::estate
