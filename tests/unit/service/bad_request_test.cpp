/*
 * Holds a table of faulty requests and one test that sends them in turn. The cases start from
 * valid forms, which with and without alter in one field or to which raw text is appended. The
 * test checks status, body and content type of the replies, then compares the tables' row counts
 * with those taken beforehand. At the end it sends the unaltered reservation, which shows that the
 * refusals come from the alteration and not from the form itself.
 */
#include "tests/unit/service/service_test_support.h"

namespace svctest {
namespace {

constexpr const char* kReservation{"/webservice/rnt_reservationNewXml.aspx"};
constexpr const char* kContact{"/webservice/util_mailContactXml.aspx"};
constexpr const char* kList{"/webservice/rnt_estateListSearch.aspx"};
constexpr const char* kDetail{"/webservice/rnt_estateDettXml.aspx"};
constexpr const char* kLabels{"/webservice/contLabelXml.aspx"};
constexpr const char* kLogin{"/webservice/authClientLoginXml.aspx"};
constexpr const char* kForm{"application/x-www-form-urlencoded"};
constexpr const char* kBad{"<error>BadRequest</error>"};
constexpr const char* kNotFound{"<error>NotFound</error>"};

// Works on its own copy, so the valid form stays reusable. It replaces values but adds no field:
// if the name is missing, the form comes back unchanged and the case would test nothing.
Fields with(Fields fields, const std::string& name, const std::string& value) {
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
        }
    }
    return fields;
}

// Removes every field of that name; a name that is not in the form leaves it as it was.
Fields without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

// A stay from 1 to 5 April 2030. The cases build on these dates: a departure of 20300331 lies one
// day before the arrival, and 20330101 more than two years after it.
Fields reservation() {
    return guestReservationFields(3, "20300401", "20300405", 2, "anna@posta.example");
}
Fields contact() {
    return contactFields(5, "7|3", "Aino Virtanen", true);
}
Fields listing() {
    return listFields(2, "20300301", "20300304", 2, 0);
}
Fields detail() {
    return detailFields("", 2, 4, "20300301", "20300304", 2);
}
// Label ids are written with a bar in front of each, the first one included.
Fields labels() {
    return {{"lang", "2"}, {"lbls", "|lblZone|lblDay"}};
}
Fields login() {
    return {{"lang", "2"}, {"action", "login"}, {"client_login", "demo"}, {"client_pwd", kTestPassword}};
}

// The last three members have defaults for the common case: a form body refused with 400 and
// BadRequest. Values are filled in order, so a row that expects 404 must also name the content
// type before it.
struct BadCase {
    std::string what;
    std::string path;
    std::string body;
    std::string contentType{kForm};
    int status{400};
    std::string answer{kBad};
};

std::vector<BadCase> badCases() {
    // Encoded once for the cases that append raw text. Sent through formEncode, "%ZZ" would have
    // its percent sign escaped and arrive as a valid value, so such faults are added after the
    // encoding.
    const std::string reservationBody{formEncode(reservation())};
    // Malformed values get 400, while well-formed ones that name something unknown, such as estate
    // 999, get 404. The size limits differ as well: 5000 characters in one field exceed 4 KB and
    // give 400, a body with 70000 more exceeds 64 KB and gives 413. The text with a NUL is built
    // with its length, 5, because without it the string would end after "An". The byte 0xff does
    // not occur in valid UTF-8.
    return {
        {"reservation without id", kReservation, formEncode(without(reservation(), "id"))},
        {"id with SQL", kReservation, formEncode(with(reservation(), "id", "3 OR 1=1"))},
        {"id with a statement", kReservation,
         formEncode(with(reservation(), "id", "3; DROP TABLE reservation"))},
        {"unknown estate", kReservation, formEncode(with(reservation(), "id", "999")), kForm, 404, kNotFound},
        {"impossible date", kReservation, formEncode(with(reservation(), "dtS", "20301301"))},
        {"departure before arrival", kReservation, formEncode(with(reservation(), "dtE", "20300331"))},
        {"stay of more than two years", kReservation, formEncode(with(reservation(), "dtE", "20330101"))},
        {"no adults", kReservation, formEncode(with(reservation(), "numPers_adult", "0"))},
        {"negative children", kReservation, formEncode(with(reservation(), "numPers_childMin", "-1"))},
        {"not an e-mail", kReservation, formEncode(with(reservation(), "client_contact_email", "anna"))},
        {"blank name", kReservation, formEncode(with(reservation(), "client_name_full", "   "))},
        {"guest without phone", kReservation,
         formEncode(without(reservation(), "client_contact_phone_mobile"))},
        {"field over 4 KB", kReservation,
         formEncode(with(reservation(), "client_name_full", std::string(5000, 'a')))},
        {"repeated id", kReservation, reservationBody + "&id=4"},
        {"raw = in a value", kReservation, reservationBody + "&client_name_full=a=b"},
        {"broken escape", kReservation, reservationBody + "&x=%ZZ"},
        {"invalid UTF-8", kReservation, formEncode(with(reservation(), "client_name_full", "Anna \xff"))},
        {"NUL in a text", kReservation,
         formEncode(with(reservation(), "client_name_full", std::string{"An\0na", 5}))},
        {"body over 64 KB", kReservation, reservationBody + "&pad=" + std::string(70000, 'x'), kForm, 413,
         kBad},
        {"not a form body", kReservation, reservationBody, "text/plain"},
        {"contact with a bad favourite", kContact, formEncode(with(contact(), "preflist", "7|x"))},
        {"contact with SQL favourites", kContact, formEncode(with(contact(), "preflist", "7) OR (1=1"))},
        {"contact for an unknown estate", kContact, formEncode(with(contact(), "id", "999")), kForm, 404,
         kNotFound},
        {"contact without e-mail", kContact, formEncode(without(contact(), "client_contact_email"))},
        {"list of an unknown zone", kList, formEncode(with(listing(), "currZoneList", "7")), kForm, 404,
         kNotFound},
        {"list sorted by SQL", kList, formEncode(with(listing(), "orderBy", "title; DROP TABLE estate"))},
        {"list with two sort keys", kList, formEncode(listing()) + "&orderBy=title"},
        {"list sorted sideways", kList, formEncode(with(listing(), "orderHow", "up"))},
        {"list without dates", kList, formEncode(without(listing(), "dtS"))},
        {"list in language 11", kList, formEncode(with(listing(), "lang", "11"))},
        {"list with a bad price range", kList, formEncode(with(listing(), "prRange", "1|x"))},
        {"detail with an unknown action", kDetail, formEncode(with(detail(), "id", "4")) + "&action=delete"},
        {"detail of estate 0", kDetail, formEncode(with(detail(), "id", "0"))},
        {"detail of an unknown estate", kDetail, formEncode(with(detail(), "id", "999")), kForm, 404,
         kNotFound},
        {"labels with a bad id", kLabels, formEncode(with(labels(), "lbls", "|lblZone|bad-id"))},
        {"labels with SQL", kLabels, formEncode(with(labels(), "lbls", "|x' OR '1'='1"))},
        {"labels without ids", kLabels, formEncode(without(labels(), "lbls"))},
        {"login with an unknown action", kLogin, formEncode(with(login(), "action", "drop"))},
        {"login without password", kLogin, formEncode(without(login(), "client_pwd"))},
        {"unknown page", "/webservice/nothing.aspx", formEncode(labels()), kForm, 404, kNotFound},
    };
}

using BadRequestTest = ServiceTest;

TEST_F(BadRequestTest, EachGetsItsDefinedAnswerAndChangesNothing) {
    // Covers the tables that requests could write to as well as those they read, so a statement
    // hidden in a value would show up as a changed count.
    const std::vector<std::string> tables{"reservation", "contact_request", "outbox", "password_reset",
                                          "client",      "estate",          "label",  "photo"};
    // Filled in the order of tables; the comparison at the end pairs the two by index.
    std::vector<long long> before{};
    for (const auto& table : tables) {
        before.push_back(rows(table));
    }
    // A row count does not reveal an altered row, so the stored password hash is kept for
    // comparison too.
    const std::string demoHash{queryText("SELECT password_hash FROM client WHERE login = 'demo'")};

    // EXPECT lets the loop go on after a failure, and the case's description in the message tells
    // which row it was.
    for (const auto& badCase : badCases()) {
        const Answer answer{postRaw(badCase.path, badCase.body, badCase.contentType)};
        EXPECT_EQ(answer.status, badCase.status) << badCase.what;
        EXPECT_EQ(answer.body, badCase.answer) << badCase.what;
        EXPECT_EQ(answer.header("Content-Type"), "application/xml; charset=ISO-8859-1") << badCase.what;
    }
    // A page that exists under another method: 405, and which methods it has.
    const Answer wrongMethod{get(kReservation)};
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_EQ(wrongMethod.header("Allow"), "POST");
    EXPECT_EQ(wrongMethod.body, kBad);
    EXPECT_EQ(wrongMethod.header("Content-Type"), "application/xml; charset=ISO-8859-1");
    // The reverse case: a page for GET and HEAD that is sent a POST.
    const Answer postOnGetPage{postRaw("/webservice/mobileCssChange.xml", "", kForm)};
    EXPECT_EQ(postOnGetPage.status, 405);
    EXPECT_EQ(postOnGetPage.header("Allow"), "GET, HEAD");

    // Counted after the whole series, including the two requests with a wrong method.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(rows(tables[i]), before[i]) << tables[i];
    }
    EXPECT_EQ(queryText("SELECT password_hash FROM client WHERE login = 'demo'"), demoHash);
    // And the valid request that the cases were made from still works.
    EXPECT_EQ(postRaw(kReservation, formEncode(reservation()), kForm).body.rfind("<okurl>", 0), 0u);
}

} // namespace
} // namespace svctest
