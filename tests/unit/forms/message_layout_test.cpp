// Long service messages on the form screens: the whole text stays readable, above the submit button and
// inside the canvas. SOGGIORNO_FORM_SHOTS names a folder to keep the pictures in.
#include "app/dates/date_text.h"
#include "app/text_styles.h"
#include "screens/account/form_answers.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace app::forms_test {
namespace {

// An unknown code of 231 characters, as a service might word a refusal.
const std::string longCode =
    "ReservationRefused: the apartment cannot be booked for the dates chosen because the owner has closed "
    "the "
    "calendar for maintenance works in the building; please choose other dates or write to the agency";

// Estate details for the booking screen, which asks for them on entry. The id matches the
// currEstateID set by the test, and the amounts agree: deposit 300,00 plus balance 700,00 gives
// the total 1000,00.
std::string estateAnswer() {
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><estateDetail><estate><id>417</id><name>Casa "
           "Navona"
           "</name><rating>7</rating><address>Via Roma 1</address><maxGuests>4</maxGuests><zone>Navona</zone>"
           "<description>Bright.</description><map lat=\"41.9\" "
           "lng=\"12.4\"/><video/><guestbook>0</guestbook>"
           "</estate><quote><available>1</available><totalPrice>1000,00</totalPrice><deposit>300,00</deposit>"
           "<balanceOnArrival>700,00</balanceOnArrival><totalRate>1000,00</totalRate><longStay>0,00</"
           "longStay>"
           "<offer>0,00</offer><fee>0,00</fee><nights>3</nights><guests>2</guests></quote><photos/>"
           "<amenities/><sleeps title=\"\"/><extrainfo/></estateDetail>";
}

// Each refusal test submits a form, takes a picture, then calls expectReadable(). The picture of
// the message as first shown has to come before that call, because the check may drag the text.
class MessageLayout : public FormsHarness {
protected:
    void shoot(const std::string& name) {
        const char* dir = std::getenv("SOGGIORNO_FORM_SHOTS");
        // An unset or empty variable falls back to a folder under the test's temporary directory,
        // so the pictures are written either way.
        const std::string folder = dir != nullptr && *dir != '\0' ? dir : tempDir() + "/shots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(engine().writeCanvasPng(folder + "/" + name + ".png"));
    }
    // The message shows its whole text above the button, at a readable size, inside the canvas; one too
    // long for its area is dragged until its end shows.
    void expectReadable(const std::string& text) {
        const auto lines = onScreen<MessageLine>();
        ASSERT_EQ(lines.size(), 1u);
        const MessageLine& line = *lines.front();
        EXPECT_EQ(line.text(), text);
        const eng::Rect area = line.areaBounds();
        // The room needed follows the size actually shown: at a font size of 20 the area must be
        // at least 40 high.
        EXPECT_GE(area.h, 2 * line.shownText().style().fontSize) << "no room for two lines";
        EXPECT_LE(area.y + area.h, submitAreaTop) << "the message runs under the button";
        // Text may be shrunk to fit, but not below this size; what still does not fit has to be
        // reached by dragging.
        EXPECT_GE(line.shownText().style().fontSize, messageMinFontSize);
        const eng::Vec2 inArea{320, area.y + area.h / 2};
        // Drags only while the text's lower edge is more than 1 below the area's, so a message
        // that fits is not moved. Twelve drags of 60 cover up to 720; the limit ends the loop if
        // the text does not follow, and the last check then fails.
        for (int i = 0; i < 12 && line.shownText().canvasBounds().y + line.shownText().canvasBounds().h >
                                      area.y + area.h + 1;
             ++i) {
            drag(inArea, {inArea.x, inArea.y - 60});
            // Lets the movement from the drag play out before the text's bounds are read again.
            runFor(500);
        }
        const eng::Rect shown = line.shownText().canvasBounds();
        EXPECT_LE(shown.y + shown.h, area.y + area.h + 1) << "the end of the text stays out of view";
    }
};

TEST_F(MessageLayout, ABookingRefusalOfAnyLengthStaysReadableAboveTheButton) {
    // Puts a recording screen in place of the real login screen, so a move there would only be
    // noted in the entered list.
    recordScreen("cl_login");
    context().clConfig.currEstateID = "417";
    server.on("POST", detailPath, test::Fixture::text(estateAnswer()));
    server.on("POST", reservationPath,
              test::Fixture::text("<error>" + longCode + "</error>", 200, "text/plain"));
    enterFrom("apt_dett", "apt_book");
    // The estate request made on entry has to finish before the form is filled in.
    ASSERT_TRUE(settle());
    // In field order: name, surname, e-mail, its confirmation, country, phone. The two e-mails
    // must be equal, or the form refuses them itself and the service's answer is not reached.
    editFields({"Marco", "Fabi", "marco@fabi.it", "marco@fabi.it", "Italia", "+39 333 1"});
    pressSubmit();
    ASSERT_TRUE(settle());
    shoot("booking_long_code");
    expectReadable(longCode);
    // Taken after expectReadable(), so this picture shows the message dragged to its end.
    shoot("booking_long_code_end");
    EXPECT_TRUE(submitButtonShown());
}

TEST_F(MessageLayout, ALoginRefusalOfAnyLengthStaysReadableAboveTheButton) {
    // The code has no label of its own, so the message line shows it word for word and can be
    // compared with longCode.
    server.on("POST", loginPath, test::Fixture::text("<error>" + longCode + "</error>"));
    enterFrom("elsewhere", "cl_login");
    editFields({"demo", "pw"});
    pressSubmit();
    ASSERT_TRUE(settle());
    shoot("login_long_code");
    expectReadable(longCode);
}

TEST_F(MessageLayout, ARecoveryRefusalOfAnyLengthStaysReadableAboveTheButton) {
    recordScreen("cl_login");
    // Password recovery posts to the same path as the login, so the refusal is registered there.
    server.on("POST", loginPath, test::Fixture::text("<error>" + longCode + "</error>", 200, "text/plain"));
    enterFrom("cl_login", "cl_pwdrecovery");
    // One field is enough to submit this form.
    editField(fields().at(0), "demo@x.it");
    pressSubmit();
    ASSERT_TRUE(settle());
    shoot("recovery_long_code");
    expectReadable(longCode);
}

// The contact screen's answer stands where the form was: with the button gone it has the room for its own
// two lines at full size.
TEST_F(MessageLayout, TheContactAnswerKeepsItsFullSizeOnceTheFormHasGone) {
    server.on("POST", contactPath, test::Fixture::text("ok", 200, "text/plain"));
    enterFrom("elsewhere", "contactus");
    editFields({"Giulia", "Serra", "g@serra.it", "g@serra.it", "Italia", "06 1"});
    pressSubmit();
    ASSERT_TRUE(settle());
    shoot("contact_received");
    const auto lines = onScreen<MessageLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines.front()->text().empty());
    // The expected size comes from a text built with the same style, not from a fixed number, so
    // the check follows the style if it changes. Equality means the answer was not shrunk.
    EXPECT_FLOAT_EQ(lines.front()->shownText().style().fontSize,
                    eng::Text::create("A", boldStyle("defaultFontSize30", {}))->style().fontSize);
    // The whole answer fits its area, so nothing has to be dragged into view.
    EXPECT_LE(lines.front()->shownText().measuredHeight(), lines.front()->areaBounds().h);
}

} // namespace
} // namespace app::forms_test
