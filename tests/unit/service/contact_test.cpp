/*
 * Posts contact forms to the test service and reads the contact_request table back with SQL, so
 * both the "ok" answer and the stored row are checked.
 */
#include "tests/unit/service/service_test_support.h"

namespace svctest {
namespace {

constexpr const char* kContactPage{"/webservice/util_mailContactXml.aspx"};

using ContactTest = ServiceTest;

TEST_F(ContactTest, ARequestIsStoredWithTheSearchAndTheFavourites) {
    const Answer answer{post(kContactPage, contactFields(5, "7|3|9", "Aino Virtanen", true))};
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "ok");
    EXPECT_EQ(rows("contact_request"), 1);
    // Joining a NULL with || gives NULL in SQL, so one column left unset would spoil the whole
    // joined text.
    EXPECT_EQ(
        queryText(
            "SELECT estate_id || ' ' || preflist || ' ' || check_in || ' ' || check_out || ' ' || adults "
            "|| ' ' || country || ' ' || email || ' ' || name_full || ' ' || phone || ' ' || call_back "
            "FROM contact_request"),
        "5 7|3|9 2030-03-01 2030-03-04 2 Suomi ospite@posta.example Aino Virtanen +358 40 1234567 1");
}

TEST_F(ContactTest, WithoutTheCheckBoxAndBeforeAnyEstate) {
    // The expected "0//0" reads as estate 0, an empty favourites list and call_back 0.
    EXPECT_EQ(post(kContactPage, contactFields(0, "", "Daan de Vries", false)).body, "ok");
    EXPECT_EQ(queryText("SELECT estate_id || '/' || preflist || '/' || call_back FROM contact_request"),
              "0//0");
}

TEST_F(ContactTest, TextsWithQuotesAndSqlAreStoredAsTheyCame) {
    // The quotes and the DROP TABLE must stay plain data; the last three bytes are the euro sign
    // in UTF-8.
    const std::string name{"Robert'); DROP TABLE contact_request;-- O'Neill \"<b>\" \xe2\x82\xac"};
    EXPECT_EQ(post(kContactPage, contactFields(0, "", name, false)).body, "ok");
    EXPECT_EQ(rows("contact_request"), 1);
    EXPECT_EQ(queryText("SELECT name_full FROM contact_request"), name);
    EXPECT_EQ(rows("estate"), 44);
}

TEST_F(ContactTest, StoredRequestsSurviveARestart) {
    ASSERT_EQ(post(kContactPage, contactFields(2, "2", "Lucia Navarro", false)).body, "ok");
    restartService();
    EXPECT_EQ(rows("contact_request"), 1);
    // Posting the same request again adds a second row, so repeats are not merged.
    EXPECT_EQ(post(kContactPage, contactFields(2, "2", "Lucia Navarro", false)).body, "ok");
    EXPECT_EQ(rows("contact_request"), 2);
}

} // namespace
} // namespace svctest
