/*
 * Builds the surroundings the estate tests run in: canned service answers on a recording server, a
 * started engine with an app context pointed at that server, and stub screens that log when they
 * are entered. A test calls start() first, because that creates the context and fills in its
 * labels and current estate id, and then adjusts the context. It registers answers with
 * serveEstate() and servePhotos(), moves to a screen with enter() and waits with settle(). What
 * happened is then read from the server's recorded requests, the context and the list of entered
 * stubs.
 */
#pragma once
#include "app/app_context.h"
#include "app/navigation.h"
#include "engine/display/image.h"
#include "tests/support/app_harness.h"
#include "tests/support/recording_server.h"

#include <ctime>
#include <fstream>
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
    // Left empty, this still writes a <fee> element with no content, which the reader takes as no
    // agency fee.
    std::string fee;
    int photos{3};
    bool withGallery{true};
};

// The text goes in unescaped, so a value holding & or < must already be written as XML.
inline std::string textElement(const char* name, const std::string& text) {
    return "<" + std::string{name} + ">" + text + "</" + name + ">";
}

// The plain answer as the service writes it, photos served by `photoHost` under /cache/177x99/<id>/<n>.jpg.
inline std::string plainAnswer(const EstateAnswer& a, const std::string& photoHost) {
    // Element order matters more than the names here: the record and quote readers go by position,
    // so an element added or moved in the middle shifts the meaning of all that follow it.
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><estateDetail><estate>";
    xml += textElement("id", a.id) + textElement("name", a.name) + textElement("rating", a.rating);
    xml += "<address>Via Roma 1</address><maxGuests>4</maxGuests>" + textElement("zone", a.zone);
    xml += "<description>Bright rooms.</description><map lat=\"41.899\" lng=\"12.473\"/>";
    xml += textElement("video", a.video) + textElement("guestbook", a.guestbook) + "</estate>";
    xml += "<quote><available>1</available><totalPrice>1.000,00</totalPrice><deposit>300,00</deposit>";
    xml += "<balanceOnArrival>700,00</balanceOnArrival>" + textElement("totalRate", a.totalRate);
    xml += textElement("longStay", a.longStay) + textElement("offer", a.offer) + textElement("fee", a.fee);
    xml += "<nights>3</nights><guests>2</guests></quote>";
    // Without the gallery the answer ends after the quote, so amenities, sleeps and extra info are
    // missing as well. A gallery with photos = 0 is a different case: the list is there but empty.
    if (a.withGallery) {
        xml += "<photos>";
        for (int n = 1; n <= a.photos; ++n) {
            // For id 417 and n = 2 the thumbnail text is "417/2.jpg"; the app puts the host and
            // /cache/177x99/ before it, which gives the path thumbnailPath("417", 2) serves.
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
    // Binary mode keeps the PNG bytes unchanged on platforms that translate line ends.
    std::ifstream in{std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/img_bg_thumb.png", std::ios::binary};
    if (!in) {
        return "not an image";
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A headless engine and a fresh app context against a recording server, with every screen module registered
// and a stand-in screen "elsewhere" to leave to.
class EstateHarness : public test::AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text("<devices/>"));
        server.on(
            "POST", "/webservice/contLabelXml.aspx",
            test::Fixture::text("<labels><label><id>mobileTotalRate</id><txt>Total rate</txt></label>"
                                "<label><id>lblDiscountSpecialOffer</id><txt>Special offer</txt></label>"
                                "</labels>"));
    }

    void start(eng::DeviceInfo device = {"TestPhone", "Android", "2.3"}) {
        startEngine(std::move(device));
        startContext({server.url(), "https://reservations.example/area/"}, std::time(nullptr));
        context().lbl = {{"mobileTotalRate", "Total rate"},
                         {"lblDiscountLongStay", "Long stay discount"},
                         {"lblDiscountSpecialOffer", "Special offer"},
                         {"rnt_pr_part_agency_fee", "Agency fee"},
                         {"mobileTotalPrice", "Total price"},
                         {"mobileAcconto", "Deposit"},
                         {"mobileSaldoArrivo", "Balance on arrival"}};
        // Same id as the default EstateAnswer, so the requested and the answered estate agree
        // unless a test changes one of them.
        context().clConfig.currEstateID = "417";
        registerScreens(engine().scenes());
        // These come after registerScreens() so that going to one of these names lands in the stub
        // and shows up in `entered`. The detail screen "apt_dett" is not in the list and stays the
        // real one.
        for (const char* type : {"elsewhere", "apt_gallery", "apt_extrainfo", "apt_price", "apt_book"}) {
            const std::string name = type;
            engine().scenes().registerScene("page_" + name, [this, name] {
                entered.push_back(name);
                context().currPageType = name;
                return eng::Group::create();
            });
        }
    }

    // The XML is built at the time of the call, so later changes to `answer` have no effect.
    // Calling this again replaces the answer for later requests, which tests use to change the
    // estate midway.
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

    // Until nothing is in flight, plus a few frames for what the completions started.
    bool settle() {
        // The result tells only whether the requests ended in time; the extra frames run in both
        // cases and do not change it.
        const bool done = runUntil([this] { return engine().http().inFlight() == 0; });
        runFor(100);
        return done;
    }

    std::vector<test::RecordedRequest> thumbnailRequests() const {
        std::vector<test::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            // Requests count whether or not a fixture answered them, so a photo that got a 404 is
            // in the list too.
            if (request.path.rfind("/cache/177x99/", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }

    test::RecordingServer server;
    // Names of the stub screens in order of entry; the real detail screen adds nothing here.
    std::vector<std::string> entered;
};

} // namespace app::estate_test
