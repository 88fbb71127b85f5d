#pragma once
#include "app/app_context.h"
#include "app/forms/forms.h"
#include "app/loading.h"
#include "app/navigation.h"
#include "tests/support/app_harness.h"
#include "tests/support/recording_server.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

// A headless engine and a fresh app context against a recording server, with every screen module registered
// and stand-in screens to come from and leave to, for the form screens' tests.
namespace app::forms_test {

inline constexpr const char* loginPath = "/webservice/authClientLoginXml.aspx";
inline constexpr const char* reservationPath = "/webservice/rnt_reservationNewXml.aspx";
inline constexpr const char* contactPath = "/webservice/util_mailContactXml.aspx";
inline constexpr const char* detailPath = "/webservice/rnt_estateDettXml.aspx";
inline constexpr const char* reservationSetting = "https://reservations.example/area/";
// Touch to keyboard focus: the 100 ms delay, and 600 ms from the slide's start, with a frame to spare.
inline constexpr double overlayOpenMs{100 + 600 + 50};
// A screen change's effect, and a little more.
inline constexpr double transitionMs{eng::SceneManager::defaultDurationMs + 100};

// The labels the form screens read, in English.
inline std::map<std::string, std::string> formLabels() {
    return {{"mobileRequiredField", "Required field"},
            {"mobileInvalidEmailFormat", "Invalid e-mail format"},
            {"mobileEmailConfirmError", "The e-mails differ"},
            {"lblName", "Name"},
            {"lblSurname", "Surname"},
            {"mobileFormEmail", "E-mail"},
            {"mobileFormEmailConfirm", "Confirm e-mail"},
            {"reqLocation", "Country"},
            {"reqPhoneNumber", "Phone"},
            {"mobileFormVuoiEssereRichiamato", "Call me back"},
            {"mobileMsg_emailExists", "This e-mail belongs to a client: please log in"},
            {"mobileMsg_WrongUsernameOrPassword", "Wrong user name or password"},
            {"mobileMsg_reservationCreated", "Your reservation has been created"},
            {"mobileWelcome", "Welcome"},
            {"mobileAcconto", "Deposit"},
            {"mobileDateFrom", "From"},
            {"mobileDateTo", "to"},
            {"mobileFor", "for"}};
}

class FormsHarness : public test::AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        startEngine();
        startContext({server.url(), reservationSetting}, std::time(nullptr));
        context().lbl = formLabels();
        registerScreens(engine().scenes());
        for (const char* type : {"elsewhere", "init_search", "apt_dett", "lista_favoriti"}) {
            recordScreen(type);
        }
    }

    // Replaces "page_<type>" by a screen that records its entry.
    void recordScreen(const std::string& type) {
        engine().scenes().registerScene("page_" + type, [this, type] {
            entered.push_back(type);
            context().currPageType = type;
            return eng::Group::create();
        });
    }

    // Enters the screen "page_<type>" from a screen of type `from`, with no effect, after cancelling what the
    // screen shown left pending (as every screen change does).
    void enterFrom(const std::string& from, const std::string& type) {
        disposeTweens();
        context().currPageType = from;
        ASSERT_TRUE(engine().scenes().gotoScene("page_" + type, eng::Effect::None));
        engine().step();
    }

    // Until no request is in flight, and one more frame for what the completions started.
    bool settle() {
        const bool done = runUntil([this] { return engine().http().inFlight() == 0; });
        engine().step();
        return done;
    }

    std::vector<FormTextFieldRef> fields() const { return onScreen<FormTextField>(); }

    // Touches the field, waits for the overlay's input to take the focus, replaces its text and presses
    // return; then lets the 1 ms callback run.
    void editField(const FormTextFieldRef& field, const std::string& text) {
        ASSERT_TRUE(field);
        tapAt(centreOf(*field));
        runFor(overlayOpenMs);
        const eng::TextInputRef input = inputOverlay::input();
        ASSERT_TRUE(input);
        ASSERT_EQ(engine().stage().keyboardFocus(), input);
        input->setText(text);
        engine().stage().dispatchKey(eng::Key::Return);
        runFor(3 * frameMs);
    }
    void editFields(const std::vector<std::string>& texts) {
        const auto all = fields();
        ASSERT_GE(all.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            editField(all[i], texts[i]);
        }
    }

    void pressSubmit() { tapAt(formSubmitButtonCentre); }

    // Exactly this text or file shown (the engine harness's textShown and imageShown match a part).
    bool textShown(const std::string& text) const { return !visibleTexts(text).empty(); }
    bool imageShown(const std::string& file) const { return !visibleImages(file).empty(); }
    bool submitButtonShown() const { return imageShown("img_btn_invia.png"); }
    bool formLoadingShown() const { return imageShown("loading.png"); }

    // The message line of the screen shown ("" when there is none).
    std::string messageText() const {
        const auto lines = onScreen<MessageLine>();
        return lines.empty() ? std::string{} : lines.front()->text();
    }

    std::vector<test::RecordedRequest> requestsTo(const std::string& path) const {
        return server.requestsTo(path);
    }
    std::string lastBody(const std::string& path) const {
        const auto found = server.requestsTo(path);
        return found.empty() ? std::string{} : found.back().body;
    }

    bool consoleMentions(const std::string& part) const {
        return std::any_of(consoleLines.begin(), consoleLines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    test::RecordingServer server;
    std::vector<std::string> entered;
};

} // namespace app::forms_test
