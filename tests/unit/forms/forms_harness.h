#pragma once
#include "app/app_context.h"
#include "app/loading.h"
#include "app/navigation.h"
#include "app/shared/inc_utils.h"
#include "app/startup.h"
#include "engine/device/console.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "tests/support/recording_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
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
inline constexpr double frameMs{1000.0 / 60.0};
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

class FormsHarness : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
        char pattern[] = "/tmp/soggiorno-forms-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        tempDir_ = dir;
        eng::EngineConfig config;
        config.headless = true;
        config.tempDir = tempDir_;
        config.device = {"TestPhone", "Linux", "1"};
        engine_ = std::make_unique<eng::Engine>(config);
        ASSERT_TRUE(engine_->ok());
        setContext(&context_);
        initAppContext(context_, {server.url(), reservationSetting}, std::time(nullptr));
        context_.lbl = formLabels();
        registerScreens(engine_->scenes());
        for (const char* type : {"elsewhere", "init_search", "apt_dett", "lista_favoriti"}) {
            recordScreen(type);
        }
    }

    void TearDown() override {
        setContext(nullptr);
        engine_.reset();
        eng::setConsoleSink({});
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }

    // Replaces "page_<type>" by a screen that records its entry.
    void recordScreen(const std::string& type) {
        engine_->scenes().registerScene("page_" + type, [this, type] {
            entered.push_back(type);
            context_.currPageType = type;
            return newScreenGroup();
        });
    }

    // Enters the screen "page_<type>" from a screen of type `from`, with no effect, after cancelling what the
    // screen shown left pending (as every screen change does).
    void enterFrom(const std::string& from, const std::string& type) {
        disposeTweens();
        context_.currPageType = from;
        ASSERT_TRUE(engine_->scenes().gotoScene("page_" + type, eng::Effect::None));
        engine_->step();
    }

    void runFor(double ms) {
        for (double passed = 0; passed < ms; passed += frameMs) {
            engine_->step();
        }
    }

    // Frames until the condition holds; false after 10 s of real time (a hung request, not a slow machine).
    bool runUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (engine_->http().inFlight() > 0) {
                engine_->http().wait(5);
            }
            engine_->step();
        }
        return true;
    }

    // Until no request is in flight, and one more frame for what the completions started.
    bool settle() {
        const bool done = runUntil([this] { return engine_->http().inFlight() == 0; });
        engine_->step();
        return done;
    }

    void touch(eng::TouchPhase phase, eng::Vec2 at) { engine_->stage().dispatchTouch({phase, at, at, 0}); }
    void tapAt(eng::Vec2 at) {
        touch(eng::TouchPhase::Began, at);
        touch(eng::TouchPhase::Ended, at);
    }
    static eng::Vec2 centreOf(const eng::DisplayObject& object) {
        const eng::Rect r = object.canvasBounds();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Every object of a kind under the current screen, shown or not, depth first.
    template <class T> std::vector<std::shared_ptr<T>> onScreen() const {
        std::vector<std::shared_ptr<T>> found;
        collect<T>(engine_->scenes().current(), found);
        return found;
    }
    std::vector<FormTextFieldRef> fields() const { return onScreen<FormTextField>(); }

    // Touches the field, waits for the overlay's input to take the focus, replaces its text and presses
    // return; then lets the 1 ms callback run.
    void editField(const FormTextFieldRef& field, const std::string& text) {
        ASSERT_TRUE(field);
        tapAt(centreOf(*field));
        runFor(overlayOpenMs);
        const eng::TextInputRef input = FKB_txt();
        ASSERT_TRUE(input);
        ASSERT_EQ(engine_->stage().keyboardFocus(), input);
        input->setText(text);
        engine_->stage().dispatchKey(eng::Key::Return);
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

    bool textShown(const std::string& text) const { return !visibleTexts(text).empty(); }
    std::vector<std::shared_ptr<eng::Text>> visibleTexts(const std::string& text) const {
        std::vector<std::shared_ptr<eng::Text>> found;
        for (const auto& shown : engine_->stage().visibleObjects()) {
            if (auto t = std::dynamic_pointer_cast<eng::Text>(shown.object); t && t->text() == text) {
                found.push_back(t);
            }
        }
        return found;
    }
    bool imageShown(const std::string& file) const {
        for (const auto& shown : engine_->stage().visibleObjects()) {
            if (auto i = std::dynamic_pointer_cast<eng::Image>(shown.object); i && i->fileName() == file) {
                return true;
            }
        }
        return false;
    }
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

    bool consoleHas(const std::string& line) const {
        return std::find(consoleLines.begin(), consoleLines.end(), line) != consoleLines.end();
    }
    bool consoleMentions(const std::string& part) const {
        return std::any_of(consoleLines.begin(), consoleLines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    eng::Engine& engine() { return *engine_; }
    AppContext& context() { return context_; }

    test::RecordingServer server;
    std::vector<std::string> entered;
    std::vector<std::string> consoleLines;

private:
    template <class T>
    static void collect(const eng::DisplayObjectRef& object, std::vector<std::shared_ptr<T>>& found) {
        if (!object || object->removed()) {
            return;
        }
        if (auto typed = std::dynamic_pointer_cast<T>(object)) {
            found.push_back(typed);
        }
        if (auto group = std::dynamic_pointer_cast<eng::Group>(object)) {
            for (const auto& child : group->children()) {
                collect<T>(child, found);
            }
        }
    }

    std::string tempDir_;
    std::unique_ptr<eng::Engine> engine_;
    AppContext context_;
};

} // namespace app::forms_test
