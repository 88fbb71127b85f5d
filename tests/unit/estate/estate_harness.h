#pragma once
#include "app/app_context.h"
#include "app/navigation.h"
#include "app/startup.h"
#include "engine/device/console.h"
#include "engine/display/image.h"
#include "engine/engine.h"
#include "tests/support/recording_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace app::estate_test {

inline constexpr const char* detailPath = "/webservice/rnt_estateDettXml.aspx";

// What an estate answer of the tests holds; the defaults make a plain, complete estate.
struct EstateAnswer {
    std::string id{"417"};
    std::string name{"Casa Navona"};
    std::string rating{"7"};
    std::string zone{"Piazza Navona"};
    std::string video;
    std::string guestbook{"0"};
    std::string totalRate{"1.035,00"};
    std::string longStay{"0,00"};
    std::string offer{"35,00"};
    std::string fee;
    int photos{3};
    bool withGallery{true};
};

inline std::string textElement(const char* name, const std::string& text) {
    return "<" + std::string{name} + ">" + text + "</" + name + ">";
}

// The plain answer as the service writes it, photos served by `photoHost` under /cache/177x99/<id>/<n>.jpg.
inline std::string plainAnswer(const EstateAnswer& a, const std::string& photoHost) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><estateDetail><estate>";
    xml += textElement("id", a.id) + textElement("name", a.name) + textElement("rating", a.rating);
    xml += "<address>Via Roma 1</address><maxGuests>4</maxGuests>" + textElement("zone", a.zone);
    xml += "<description>Bright rooms.</description><map lat=\"41.899\" lng=\"12.473\"/>";
    xml += textElement("video", a.video) + textElement("guestbook", a.guestbook) + "</estate>";
    xml += "<quote><available>1</available><totalPrice>1.000,00</totalPrice><deposit>300,00</deposit>";
    xml += "<balanceOnArrival>700,00</balanceOnArrival>" + textElement("totalRate", a.totalRate);
    xml += textElement("longStay", a.longStay) + textElement("offer", a.offer) + textElement("fee", a.fee);
    xml += "<nights>3</nights><guests>2</guests></quote>";
    if (a.withGallery) {
        xml += "<photos>";
        for (int n = 1; n <= a.photos; ++n) {
            xml += "<photo host=\"" + photoHost + "\"><thumbnail>" + a.id + "/" + std::to_string(n) +
                   ".jpg</thumbnail><image>" + a.id + "/" + std::to_string(n) + "_big.jpg</image></photo>";
        }
        xml += "</photos><amenities/><sleeps title=\"Sleeps 4\"/><extrainfo/>";
    }
    return xml + "</estateDetail>";
}

inline std::string thumbnailPath(const std::string& id, int n) {
    return "/cache/177x99/" + id + "/" + std::to_string(n) + ".jpg";
}

// Some real image bytes for the photo fixtures (a built image when there is one).
inline std::string photoBytes() {
    std::ifstream in{std::string{SOGGIORNO_RES_DIR} + "/images/img_bg_thumb.png", std::ios::binary};
    if (!in) {
        return "not an image";
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A headless engine and a fresh app context against a recording server, with every screen module registered
// and a stand-in screen "elsewhere" to leave to.
class EstateHarness : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
        char pattern[] = "/tmp/soggiorno-estate-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        tempDir_ = dir;
        server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text("<devices/>"));
        server.on(
            "POST", "/webservice/contLabelXml.aspx",
            test::Fixture::text("<labels><label><id>mobileTotalRate</id><txt>Total rate</txt></label>"
                                "<label><id>lblDiscountSpecialOffer</id><txt>Special offer</txt></label>"
                                "</labels>"));
    }

    void TearDown() override {
        setContext(nullptr);
        engine_.reset();
        eng::setConsoleSink({});
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }

    void start(eng::DeviceInfo device = {"TestPhone", "Android", "2.3"}) {
        eng::EngineConfig config;
        config.headless = true;
        config.tempDir = tempDir_;
        config.device = std::move(device);
        engine_ = std::make_unique<eng::Engine>(config);
        ASSERT_TRUE(engine_->ok());
        setContext(&context_);
        initAppContext(context_, {server.url(), "https://reservations.example/area/"}, std::time(nullptr));
        context_.lbl = {{"mobileTotalRate", "Total rate"},
                        {"lblDiscountLongStay", "Long stay discount"},
                        {"lblDiscountSpecialOffer", "Special offer"},
                        {"rnt_pr_part_agency_fee", "Agency fee"},
                        {"mobileTotalPrice", "Total price"},
                        {"mobileAcconto", "Deposit"},
                        {"mobileSaldoArrivo", "Balance on arrival"}};
        context_.clConfig.currEstateID = "417";
        registerScreens(engine_->scenes());
        for (const char* type : {"elsewhere", "apt_gallery", "apt_extrainfo", "apt_price", "apt_book"}) {
            const std::string name = type;
            engine_->scenes().registerScene("page_" + name, [this, name] {
                entered.push_back(name);
                context_.currPageType = name;
                return newScreenGroup();
            });
        }
    }

    void serveEstate(const EstateAnswer& answer, int delayMs = 0) {
        test::Fixture fixture = test::Fixture::text(plainAnswer(answer, server.url()));
        fixture.delayMs = delayMs;
        server.on("POST", detailPath, fixture);
    }

    void servePhotos(const std::string& id, int count) {
        for (int n = 1; n <= count; ++n) {
            server.on("GET", thumbnailPath(id, n), test::Fixture::text(photoBytes(), 200, "image/png"));
        }
    }

    void enter(const std::string& type) { gotoScreen(type, eng::Effect::None); }

    // Frames until the condition holds; gives up after 10 s of real time (a hung request, not a slow
    // machine).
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

    // Until nothing is in flight, plus a few frames for what the completions started.
    bool settle() {
        const bool done = runUntil([this] { return engine_->http().inFlight() == 0; });
        runFrames(100);
        return done;
    }

    void runFrames(double ms) {
        for (double passed = 0; passed < ms; passed += 1000.0 / 60.0) {
            engine_->step();
        }
    }

    std::vector<eng::Stage::VisibleObject> visible(const std::string& kind, const std::string& label) {
        std::vector<eng::Stage::VisibleObject> found;
        for (const auto& shown : engine_->stage().visibleObjects()) {
            if (shown.object->kind() == kind && shown.object->label().find(label) != std::string::npos) {
                found.push_back(shown);
            }
        }
        return found;
    }
    std::size_t imagesNamed(const std::string& file) {
        std::size_t count{0};
        for (const auto& shown : visible("image", file)) {
            count += shown.object->label() == file ? 1 : 0;
        }
        return count;
    }
    bool textShown(const std::string& text) { return !visible("text", text).empty(); }

    void touch(eng::TouchPhase phase, eng::Vec2 at, eng::Vec2 start) {
        engine_->stage().dispatchTouch({phase, at, start, 0});
    }
    void tapAt(eng::Vec2 at) {
        touch(eng::TouchPhase::Began, at, at);
        touch(eng::TouchPhase::Ended, at, at);
    }
    bool tapImage(const std::string& file) {
        for (const auto& shown : visible("image", file)) {
            if (shown.object->label() == file) {
                const eng::Rect& r = shown.bounds;
                tapAt({r.x + r.w / 2, r.y + r.h / 2});
                return true;
            }
        }
        return false;
    }

    std::vector<test::RecordedRequest> thumbnailRequests() const {
        std::vector<test::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path.rfind("/cache/177x99/", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }

    bool consoleHas(const std::string& line) const {
        return std::find(consoleLines.begin(), consoleLines.end(), line) != consoleLines.end();
    }

    eng::Engine& engine() { return *engine_; }
    AppContext& context() { return context_; }
    const std::string& tempDir() const { return tempDir_; }

    test::RecordingServer server;
    std::vector<std::string> entered;
    std::vector<std::string> consoleLines;

private:
    std::string tempDir_;
    std::unique_ptr<eng::Engine> engine_;
    AppContext context_;
};

} // namespace app::estate_test
