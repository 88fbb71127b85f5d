/*
 * Checks the contact screen from the filled form to the return to the previous screen, with canned
 * answers from the recording server. A test sets the answer, the estate and the favourites, enters
 * from a chosen screen and sends. It then compares the recorded body piece by piece, searchPart()
 * followed by personPart, and follows the message, the favourites and the timed return. The return
 * leads to the screen the user came from, so the first argument of enterFrom() matters.
 */
#include "app/dates/date_text.h"
#include "app/favourites.h"
#include "screens/account/page_contactus.h"
#include "tests/support/refusing_port.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

namespace app::forms_test {
namespace {

const std::vector<std::string> person{"Giulia", "Serra", "g@serra.it", "g@serra.it", "Italia", "06 1"};
// The values of `person` as they appear in the request, with the two names joined and the country
// first. Change both together.
constexpr const char* personPart = "&client_loc_country=Italia&client_contact_email=g%40serra.it"
                                   "&client_name_full=Giulia+Serra&client_contact_phone_mobile=06+1";

class ContactScreen : public FormsHarness {
protected:
    void answerWith(const std::string& body) {
        server.on("POST", contactPath, test::Fixture::text(body, 200, "text/plain"));
    }
    // The preflist is put in as given, so callers pass it already encoded. The two adults are the
    // number the context holds here, as these tests set none.
    std::string searchPart(const std::string& id, const std::string& preflist) {
        const ClConfig& c = context().clConfig;
        return "formpost=true&mobilexml=true&lang=2&id=" + id + "&preflist=" + preflist +
               "&dtS=" + dateText::dateToString(c.dataCheckin) +
               "&dtE=" + dateText::dateToString(c.dataCheckout) +
               "&numPers_adult=2&numPers_childOver=0&numPers_childMin=0";
    }
    // Null when no check box is on screen, which is the state after a successful send. send(true)
    // dereferences the result, so it needs the form to be shown.
    CheckBoxRef checkBox() const {
        const auto boxes = onScreen<CheckBox>();
        return boxes.empty() ? nullptr : boxes.front();
    }
    void send(bool callBack) {
        editFields(person);
        if (callBack) {
            tapAt(centreOf(*checkBox()));
        }
        pressSubmit();
    }
};

// With no estate chosen the id is sent as 0, and preflist stays in the body with an empty value.
// special_request, by contrast, is left out altogether when the box is not ticked.
TEST_F(ContactScreen, BeforeAnyEstateAndWithoutFavouritesTheBodyHasIdZeroAndAnEmptyPreflist) {
    answerWith("ok");
    enterFrom("init_search", "contactus");
    EXPECT_EQ(context().currPageType, "contactus");
    EXPECT_EQ(context().prevPageType, "init_search");
    send(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody(contactPath), searchPart("0", "") + personPart);
    EXPECT_EQ(lastBody(contactPath).find("special_request"), std::string::npos);
}

// The ids 7, 3, 9 are out of numeric order, so a sorted list would fail. They are joined with a
// vertical bar, encoded as %7C.
TEST_F(ContactScreen, FavouritesGoAsPreflistInTheOrderAddedAndTheTickAsSpecialRequestLast) {
    answerWith("ok");
    context().clConfig.currEstateID = "12";
    for (const char* id : {"7", "3", "9"}) {
        selectedEstatesAddNew(std::string{id});
    }
    enterFrom("lista_favoriti", "contactus");
    send(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody(contactPath),
              searchPart("12", "7%7C3%7C9") + personPart + "&special_request=vuole+essere+richiamato");
}

// The second tap undoes the first, and the key is then missing from the body as if the box had
// never been touched.
TEST_F(ContactScreen, TickedTwiceIsNotTicked) {
    answerWith("ok");
    enterFrom("init_search", "contactus");
    editFields(person);
    tapAt(centreOf(*checkBox()));
    tapAt(centreOf(*checkBox()));
    pressSubmit();
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody(contactPath).find("special_request"), std::string::npos);
}

TEST_F(ContactScreen, EveryFieldIsCheckedInOrderAndTheCheckBoxIsNot) {
    answerWith("ok");
    enterFrom("init_search", "contactus");
    // Submit is pressed just this once. From here on each edit makes the form check itself again.
    pressSubmit();
    EXPECT_TRUE(textShown("Required field"));
    const auto all = fields();
    ASSERT_EQ(all.size(), 6u);
    const float singleHeight = static_cast<float>(ctx().css.num("FKB_singleHeigth"));
    // Filling the fields in order moves the tooltip down them, one by one.
    const std::vector<std::string> texts{"Giulia", "Serra", "g@serra.it", "g@serra.it", "Italia"};
    // After field i is filled the first wrong one is i + 1. With the e-mail at index 2 filled, for
    // example, the still empty repeat at index 3 gets the tooltip.
    const std::vector<size_t> nextWrong{1, 2, 3, 4, 5};
    for (size_t i = 0; i < texts.size(); ++i) {
        editField(all[i], texts[i]);
        ASSERT_TRUE(errorTooltip::shown());
        EXPECT_FLOAT_EQ(errorTooltip::shown()->children().at(0)->y + 40,
                        all[nextWrong[i]]->textTop() + singleHeight)
            << i;
    }
    // The last correction removes the tooltip but does not send: that takes another press of the
    // button.
    editField(all[5], "06 1");
    EXPECT_FALSE(errorTooltip::shown());
    EXPECT_TRUE(requestsTo(contactPath).empty());
}

// Success is exactly "ok": other capitals, a trailing space or a line break make it a failure. The
// form goes away on failure as well, but the favourites are kept for another try.
TEST_F(ContactScreen, ANothingButOkAnswerIsAFailureThatKeepsTheFavourites) {
    for (const std::string answer : {"OK", "ok ", "ok\n", "<error>MailError</error>", ""}) {
        answerWith(answer);
        context().clConfig.selectedEstates = {"7", "3"};
        enterFrom("lista_favoriti", "contactus");
        send(false);
        ASSERT_TRUE(settle());
        EXPECT_EQ(messageText(), "There was an error on sending your mail.\nPlease retry later.") << answer;
        EXPECT_EQ(context().clConfig.selectedEstates, (std::vector<std::string>{"7", "3"})) << answer;
        EXPECT_TRUE(fields().empty());
        EXPECT_FALSE(submitButtonShown());
    }
}

// The favourites are emptied as soon as the answer is in, not at the return. The return falls
// between 2900 and 3100 ms after that.
TEST_F(ContactScreen, OkEmptiesTheFavouritesAndReturnsAfterThreeSeconds) {
    answerWith("ok");
    context().clConfig.selectedEstates = {"7", "3"};
    enterFrom("lista_favoriti", "contactus");
    send(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(messageText(), "We have received your request.\nYou will be contacted by our staff soon.");
    EXPECT_TRUE(context().clConfig.selectedEstates.empty());
    EXPECT_TRUE(fields().empty());
    EXPECT_FALSE(checkBox());
    EXPECT_FALSE(submitButtonShown());
    // The header keeps the old count until the screen changes.
    EXPECT_TRUE(textShown("2"));
    runFor(2900);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    EXPECT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
}

// Unlike the booking screen, which leaves its indicator turning, this one treats a lost connection
// like a refusal: same message, same return after three seconds.
TEST_F(ContactScreen, ATransportErrorShowsTheFailureAndReturnsAllTheSame) {
    test::RefusingPort refusing;
    context().requestHost = refusing.url();
    enterFrom("init_search", "contactus");
    send(false);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleMentions("Network error - download failed: "));
    EXPECT_EQ(messageText(), "There was an error on sending your mail.\nPlease retry later.");
    runFor(3100);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
}

TEST_F(ContactScreen, ARebuildKeepsWhereTheUserCameFromAndTheFirstFieldStartsFromTheStyleValue) {
    context().css.fakeInputText = "Nome";
    enterFrom("apt_dett", "contactus");
    EXPECT_EQ(fields().at(0)->text(), "Nome");
    EXPECT_EQ(fields().at(1)->text(), "");
    // Entering the screen from itself must not make contactus its own previous screen, or the back
    // button would lead nowhere else.
    enterFrom("contactus", "contactus");
    EXPECT_EQ(context().prevPageType, "apt_dett");
    tapAt({60, 280});
    runFor(transitionMs);
    EXPECT_EQ(entered, std::vector<std::string>{"apt_dett"});
}

// A login changes nothing here: no field is filled in from the client's details.
TEST_F(ContactScreen, ALoggedInClientStillFillsEveryField) {
    context().clConfig.clId = "17";
    context().clConfig.clDett.name_full = "Livia Ottaviani";
    context().clConfig.clDett.email = "demo@x.it";
    enterFrom("init_search", "contactus");
    for (const auto& field : fields()) {
        EXPECT_EQ(field->text(), "");
    }
}

// Four seconds outlast the timer, so a return still pending would add lista_favoriti to the list.
// The favourites were emptied on the answer and do not come back.
TEST_F(ContactScreen, LeavingDuringTheThreeSecondsCancelsTheReturnAndTheFavouritesStayEmptied) {
    answerWith("ok");
    context().clConfig.selectedEstates = {"4"};
    enterFrom("lista_favoriti", "contactus");
    send(false);
    ASSERT_TRUE(settle());
    gotoScreenNow("init_search", eng::Effect::None);
    runFor(4000);
    EXPECT_EQ(entered, std::vector<std::string>{"init_search"});
    EXPECT_TRUE(context().clConfig.selectedEstates.empty());
}

} // namespace
} // namespace app::forms_test
