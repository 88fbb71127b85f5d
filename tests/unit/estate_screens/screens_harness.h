#pragma once
#include "app/app_context.h"
#include "app/navigation.h"
#include "engine/widgets/scroll_view.h"
#include "tests/support/app_harness.h"
#include "tests/support/recording_server.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace app::estate_screens_test {

inline constexpr const char* detailPath = "/webservice/rnt_estateDettXml.aspx";

inline std::string element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

// The estate record the detail screen keeps (root position 1 of the plain answer).
struct RecordSpec {
    std::string id{"417"};
    std::string name{"Casa Navona"};
    std::string zone{"Piazza Navona"};
    std::string description{"Bright rooms over the square."};
    std::optional<std::string> mapAttributes{"lat=\"41.8992\" lng=\"12.4731\""}; // nullopt: no element
    std::string video;
    std::string guestbook{"0"};
};

inline std::string recordXml(const RecordSpec& r) {
    std::string xml = "<estate>" + element("id", r.id) + element("name", r.name) + "<rating>8</rating>";
    xml += "<address>Via Roma 1</address><maxGuests>4</maxGuests>" + element("zone", r.zone);
    xml += element("description", r.description);
    // Without the map element the record ends after the description.
    if (r.mapAttributes) {
        xml += "<map " + *r.mapAttributes + "/>";
        xml += element("video", r.video) + element("guestbook", r.guestbook);
    }
    return xml + "</estate>";
}

// The lists of the plain answer that the extra-info screen reads (root positions 4 to 6).
struct PlainLists {
    std::vector<std::string> amenities{"img_srv_wifi.png", "img_srv_tv.png"};
    bool withAmenities{true};
    std::string sleepsTitle{"Sleeps 4"};
    std::vector<std::string> sleeps{"1 double bedroom", "1 sofa bed"};
    bool withSleeps{true};
    std::vector<std::string> extraInfo{"Floor 2, with lift"};
    bool withExtraInfo{true};
};

inline std::string plainAnswer(const RecordSpec& record, const PlainLists& lists) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><estateDetail>" + recordXml(record);
    xml += "<quote><available>1</available><totalPrice>1.000,00</totalPrice><deposit>300,00</deposit>"
           "<balanceOnArrival>700,00</balanceOnArrival><totalRate>1.000,00</totalRate><longStay/><offer/>"
           "<fee/><nights>3</nights><guests>2</guests></quote><photos/>";
    // Positions must stay in order: a list left out ends the answer there.
    if (!lists.withAmenities) {
        return xml + "</estateDetail>";
    }
    xml += "<amenities>";
    for (const std::string& img : lists.amenities) {
        xml += "<amenity title=\"Amenity\" img=\"" + img + "\"/>";
    }
    xml += "</amenities>";
    if (!lists.withSleeps) {
        return xml + "</estateDetail>";
    }
    xml += "<sleeps title=\"" + lists.sleepsTitle + "\">";
    for (const std::string& line : lists.sleeps) {
        xml += element("line", line);
    }
    xml += "</sleeps>";
    if (lists.withExtraInfo) {
        xml += "<extrainfo>";
        for (const std::string& line : lists.extraInfo) {
            xml += element("line", line);
        }
        xml += "</extrainfo>";
    }
    return xml + "</estateDetail>";
}

// Some real image bytes for the photo fixtures (a built image).
inline std::string imageBytes(const std::string& name = "img_bg_thumb.png") {
    std::ifstream in{std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/" + name, std::ios::binary};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The photo list the detail screen keeps: `count` photos of the estate on `host`, image paths
// "<id>/<n>_big.jpg".
inline std::string galleryXml(const std::string& id, int count, const std::string& host) {
    std::string xml = "<photos>";
    for (int n = 1; n <= count; ++n) {
        xml += "<photo host=\"" + host + "\"><thumbnail>" + id + "/" + std::to_string(n) +
               ".jpg</thumbnail><image>" + id + "/" + std::to_string(n) + "_big.jpg</image></photo>";
    }
    return xml + "</photos>";
}

inline std::string galleryPath(const std::string& id, int n) {
    return "/cache/640x360/" + id + "/" + std::to_string(n) + "_big.jpg";
}

inline bool sameColour(eng::Color a, eng::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline eng::XmlNode parsed(const std::string& xml) {
    std::optional<eng::XmlNode> node = eng::readXml(xml, eng::XmlCharset::Latin1);
    EXPECT_TRUE(node.has_value()) << xml;
    return node.value_or(eng::XmlNode{});
}

// The labels the prices screen reads, in English.
inline std::map<std::string, std::string> priceLabels() {
    return {{"mobileLongStayDiscount", "Long-stay discounts"},
            {"mobileSpecialOffers", "Special offers"},
            {"mobileDateFrom", "From"},
            {"mobileDateTo", "to"},
            {"mobileDiscount", "Discount"},
            {"mobilePriceRates", "Rates"},
            {"mobileSeason", "Season"},
            {"mobileSeason_1", "Low"},
            {"mobileSeason_2", "Mid"},
            {"mobileSeason_3", "High"},
            {"mobileSeasonReference", "Season calendar"}};
}

// A headless engine and a fresh app context against a recording server, every screen module registered, the
// estate record and photo list kept as the detail screen leaves them, and stand-ins for the detail screen and
// for "elsewhere" (somewhere to leave to).
class ScreensHarness : public test::AppHarness {
protected:
    void start(eng::DeviceInfo device = {"TestPhone", "Android", "2.3"}) {
        startEngine(std::move(device));
        startContext({server.url(), "https://reservations.example/area/"}, std::time(nullptr));
        context().lbl = priceLabels();
        context().lbl.insert({{"mobileBtnExtrainfo", "More info"},
                              {"lblAmenities", "Amenities"},
                              {"mobileApartmentDescription", "Description"}});
        context().clConfig.currEstateID = "417";
        keepRecord({});
        registerScreens(engine().scenes());
        for (const char* type : {"elsewhere", "apt_dett", "apt_book"}) {
            const std::string name = type;
            engine().scenes().registerScene("page_" + name, [this, name] {
                entered.push_back(name);
                context().currPageType = name;
                return eng::Group::create();
            });
        }
    }

    void keepRecord(const RecordSpec& record) { context().clConfig.currEstateTB = parsed(recordXml(record)); }
    void keepGallery(const std::string& id, int count) {
        context().clConfig.currEstateGallery = parsed(galleryXml(id, count, server.url()));
    }

    void serveDetail(const std::string& body, int delayMs = 0) {
        test::Fixture fixture = test::Fixture::text(body);
        fixture.delayMs = delayMs;
        server.on("POST", detailPath, fixture);
    }
    void servePhotos(const std::string& id, int count) {
        for (int n = 1; n <= count; ++n) {
            server.on("GET", galleryPath(id, n), test::Fixture::text(imageBytes(), 200, "image/png"));
        }
    }

    void enter(const std::string& type) { gotoScreen(type, eng::Effect::None); }

    // Until nothing is in flight, plus a few frames for what the completions started.
    bool settle() {
        const bool done = runUntil([this] { return engine().http().inFlight() == 0; });
        runFor(100);
        return done;
    }

    // Visible objects of a kind whose label contains the text, top to bottom.
    std::vector<eng::Stage::VisibleObject> visible(const std::string& kind,
                                                   const std::string& label = "") const {
        std::vector<eng::Stage::VisibleObject> found = AppHarness::visible(kind, label);
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.bounds.y < b.bounds.y; });
        return found;
    }
    // The one visible text that reads exactly `text` (a test failure when there is not exactly one).
    eng::DisplayObjectRef textNamed(const std::string& text) {
        const auto found = visibleTexts(text);
        EXPECT_EQ(found.size(), 1u) << text;
        return found.size() == 1 ? found.front() : nullptr;
    }
    // Exactly this text shown (the engine harness's textShown matches a part).
    bool textShown(const std::string& text) const { return !visibleTexts(text).empty(); }

    // Where an object lies relative to the scroll area's content (its top at 0 when not scrolled).
    static constexpr float areaTop = 340;
    static float contentTop(const eng::DisplayObjectRef& object) {
        return object->canvasBounds().y - areaTop;
    }
    static float middleY(const eng::DisplayObjectRef& object) {
        const eng::Rect r = object->canvasBounds();
        return r.y + r.h / 2 - areaTop;
    }

    // The screen's scroll area (the only scroll view of the estate screens).
    eng::ScrollViewRef scrollArea() const {
        const auto views = onScreen<eng::ScrollView>();
        return views.empty() ? nullptr : views.front();
    }

    // The objects of a kind drawn into the scroll area's content, whether scrolled into view or not, top to
    // bottom.
    std::vector<eng::DisplayObjectRef> contentItems(const std::string& kind) {
        std::vector<eng::DisplayObjectRef> found;
        const eng::ScrollViewRef area = scrollArea();
        if (!area) {
            return found;
        }
        for (const auto& child : area->content()->children()) {
            if (child->kind() == kind && child->isVisible) {
                found.push_back(child);
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a->canvasBounds().y < b->canvasBounds().y;
        });
        return found;
    }
    // The content text that reads exactly `text`, or null.
    eng::DisplayObjectRef contentText(const std::string& text) {
        for (const auto& item : contentItems("text")) {
            if (item->label() == text) {
                return item;
            }
        }
        return nullptr;
    }

    // A horizontal drag from x1 to x2 at height y, in a few moves, then lifted.
    void drag(float x1, float x2, float y) {
        const eng::Vec2 from{x1, y};
        touch(eng::TouchPhase::Began, from, from);
        for (int step = 1; step <= 4; ++step) {
            touch(eng::TouchPhase::Moved, {x1 + (x2 - x1) * static_cast<float>(step) / 4, y}, from);
        }
        touch(eng::TouchPhase::Ended, {x2, y}, from);
    }

    std::vector<test::RecordedRequest> galleryRequests() const {
        std::vector<test::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path.rfind("/cache/640x360/", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }

    std::size_t consoleStarting(const std::string& prefix) const {
        return static_cast<std::size_t>(
            std::count_if(consoleLines.begin(), consoleLines.end(),
                          [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }

    test::RecordingServer server;
    std::vector<std::string> entered;
};

} // namespace app::estate_screens_test
