#pragma once
#include "app/app_context.h"
#include "app/navigation.h"
#include "engine/display/text.h"
#include "tests/support/app_harness.h"
#include "tests/support/recording_server.h"
#include "tests/support/time_zone.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app::lists_test {

inline constexpr const char* listPath = "/webservice/rnt_estateListSearch.aspx";

// One estate element; an absent field is written as an empty element.
struct Estate {
    std::string id;
    std::string title;
    std::string rating{"8"};
    std::string thumbnail; // "" = empty element
    std::string zone{"Trastevere area"};
    std::string price{"350,00"};
};

inline std::string estateElement(const Estate& e) {
    return "<estate><id>" + e.id + "</id><title>" + e.title + "</title><rating>" + e.rating +
           "</rating><img>" + e.thumbnail + "</img><address>Via Roma 1</address><zone>" + e.zone +
           "</zone><price>" + e.price + "</price></estate>";
}

inline std::string listAnswer(const std::vector<Estate>& estates) {
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<estates pagesTotalCount=\"" +
                       std::to_string(estates.size()) + "\">";
    for (const Estate& e : estates) {
        text += estateElement(e);
    }
    return text + "</estates>";
}

inline const std::string emptyListAnswer =
    R"(<?xml version="1.0"?><estates pagesTotalCount="0" result="listEmpty"/>)";

// A real picture, so the app can decode what it downloads.
inline std::string thumbnailBytes() {
    std::ifstream file{std::string{SOGGIORNO_BUILD_RES_DIR} + "/images/img_bg_thumb.png", std::ios::binary};
    EXPECT_TRUE(file.is_open());
    return {std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

// The list screens in-process: a headless engine and a fresh app context against a recording server. Screens
// the lists lead to are stand-ins that note what the app state held when they were entered.
class ListScreens : public test::AppHarness {
protected:
    struct Entered {
        std::string screen;
        std::string currEstateID;
        int currEstateIndex{0};
        float lastListPosition{0};
    };

    void SetUp() override {
        AppHarness::SetUp();
        thumbnail = thumbnailBytes();
        startEngine();
        // 26 February 2013 at noon: the search runs from 5 to 8 March.
        startContext({server.url(), ""}, test::localMoment(2013, 2, 26));
        context().lbl = {{"mobileOrderBy", "Order by"},
                         {"lblName", "Name"},
                         {"lblPrice", "Price"},
                         {"lblRating", "Rating"},
                         {"mobileLoadingLista", "Looking for your stay"},
                         {"mobilePgPreferitiTitle", "Your favourites"}};
        registerScreens(engine().scenes());
        for (const char* type : {"apt_dett", "init_search", "contactus", "cl_login"}) {
            standIn(type);
        }
    }

    void standIn(const std::string& type) {
        engine().scenes().registerScene("page_" + type, [this, type] {
            context().currPageType = type;
            const ClConfig& c = context().clConfig;
            entered.push_back({type, c.currEstateID, c.currEstateIndex, c.lastListPosition});
            return eng::Group::create();
        });
    }

    std::string thumbUrl(const std::string& id) const { return server.url() + "/thumb/" + id + ".jpg"; }

    // Estates 1..n with thumbnails served by the recording server.
    std::vector<Estate> estates(int n) {
        std::vector<Estate> list;
        for (int i = 1; i <= n; ++i) {
            const std::string id = std::to_string(i);
            list.push_back(
                {id, "Estate " + id, "8", thumbUrl(id), "Zone " + id, std::to_string(100 + i) + ",00"});
            server.on("GET", "/thumb/" + id + ".jpg", test::Fixture::text(thumbnail, 200, "image/jpeg"));
        }
        return list;
    }

    void answerList(const std::string& body, int delayMs = 0) {
        test::Fixture fixture = test::Fixture::text(body);
        fixture.delayMs = delayMs;
        server.on("POST", listPath, fixture);
    }

    void enter(const std::string& type) { engine().scenes().gotoScene("page_" + type, eng::Effect::None); }

    // Until nothing is in flight or pending.
    bool settle() {
        const bool done = runUntil([this] { return engine().idle(); });
        frames(2);
        return done;
    }

    // The middle of row i (from 1) of a list at its top.
    static eng::Vec2 rowCentre(int i) { return {320, 346 + 202.5f * static_cast<float>(i - 1) + 91}; }

    std::vector<std::string> thumbnailRequests() const {
        std::vector<std::string> paths;
        for (const auto& request : server.requests()) {
            if (request.method == "GET") {
                paths.push_back(request.path);
            }
        }
        return paths;
    }

    std::vector<std::string> listBodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : server.requestsTo(listPath)) {
            bodies.push_back(request.body);
        }
        return bodies;
    }

    void writeCached(const std::string& id) {
        std::ofstream out{std::filesystem::path{tempDir()} / ("apt_img_" + id + ".jpg"), std::ios::binary};
        out << thumbnail;
    }

    test::RecordingServer server;
    std::string thumbnail;
    std::vector<Entered> entered;
};

} // namespace app::lists_test
