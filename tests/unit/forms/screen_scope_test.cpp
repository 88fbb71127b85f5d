#include "app/navigation.h"
#include "app/request_frame.h"
#include "screens/estate/page_apt_dett.h"
#include "screens/search/page_init_search.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// Each kind of screen, left while what it started is under way: its timers, tweens, transitions and requests
// (the app's own and probes started through the same helpers while it is shown) never call back afterwards.
// The same screen, not left, sees every one of them run.
namespace app::forms_test {
namespace {

enum class Kind { Form, List, Estate, Search };

constexpr const char* listPath = "/webservice/rnt_estateListSearch.aspx";
constexpr const char* probePath = "/webservice/scopeProbe.aspx";
constexpr int answerDelayMs = 300; // real time: every answer comes after the screen is left
constexpr const char* clientAnswer = "<client><id>17</id><name>Livia Ottaviani</name><email>demo@x.it</email>"
                                     "<country>Italia</country><phone>+39 06 5551234</phone></client>";
constexpr const char* listAnswer =
    "<?xml version=\"1.0\"?><estates pagesTotalCount=\"1\"><estate><id>7</id>"
    "<title>Casa Sette</title><rating>8</rating><img></img><address>Via Roma 1"
    "</address><zone>Trastevere</zone><price>100,00</price></estate></estates>";
constexpr const char* estateAnswer =
    "<?xml version=\"1.0\"?><estateDetail><estate><id>417</id><name>Casa Navona"
    "</name><rating>7</rating><address>Via Roma 1</address><maxGuests>4"
    "</maxGuests><zone>Navona</zone></estate><quote><available>0</available>"
    "</quote><photos/></estateDetail>";

const char* typeOf(Kind kind) {
    switch (kind) {
    case Kind::Form:
        return "cl_login";
    case Kind::List:
        return "lista_search";
    case Kind::Estate:
        return "apt_dett";
    case Kind::Search:
        return "init_search";
    }
    return "";
}

class ScreenScopes : public FormsHarness, public testing::WithParamInterface<std::tuple<Kind, bool>> {
protected:
    void SetUp() override {
        FormsHarness::SetUp();
        // The real screens, where the harness has stand-ins.
        engine().scenes().registerScene("page_init_search", page_init_search::create);
        engine().scenes().registerScene("page_apt_dett", page_apt_dett::create);
        server.on("GET", probePath, delayed("probe"));
    }

    static test::Fixture delayed(const std::string& body) {
        test::Fixture fixture = test::Fixture::text(body);
        fixture.delayMs = answerDelayMs;
        return fixture;
    }

    // The screen shown, with its own request (if it has one) on its way.
    void showScreen(Kind kind) {
        switch (kind) {
        case Kind::Form:
            server.on("POST", loginPath, delayed(clientAnswer));
            enterFrom("init_search", "cl_login");
            editFields({"demo", "benvenuto"});
            pressSubmit();
            break;
        case Kind::List:
            server.on("POST", listPath, delayed(listAnswer));
            enterFrom("init_search", "lista_search");
            break;
        case Kind::Estate:
            server.on("POST", detailPath, delayed(estateAnswer));
            context().clConfig.currEstateID = "417";
            enterFrom("lista_search", "apt_dett");
            break;
        case Kind::Search:
            context().clConfig.searchFirstAccess = true; // its glow turns without end
            enterFrom("splash", "init_search");
            break;
        }
        ASSERT_EQ(engine().scenes().currentName(), std::string{"page_"} + typeOf(kind));
    }

    // What the screen's own answer does once handled.
    bool ownAnswerHandled(Kind kind) const {
        const ClConfig& config = ctx().clConfig;
        switch (kind) {
        case Kind::Form:
            return config.clId == "17";
        case Kind::List:
            return config.lastEstateListIds == std::vector<std::string>{"7"};
        case Kind::Estate:
            return config.currEstateTB.child(1).valueOr("") == "417";
        case Kind::Search:
            return false; // no request of its own
        }
        return false;
    }

    // A timer, a tween, a transition and a request of the screen shown, started as its handlers start theirs.
    void startProbes() {
        stashTimer("scopeProbeTimer", 200, [this] { ++timerRuns; });
        eng::TweenSpec move;
        move.to = {{eng::Prop::X, 100}};
        move.durationMs = 300;
        move.onComplete = [this] { ++tweenRuns; };
        stashTween("scopeProbeTween", probeTarget, move);
        eng::TweenSpec fade;
        fade.to = {{eng::Prop::Alpha, 0}};
        fade.durationMs = 300;
        fade.onComplete = [this] { ++transitionRuns; };
        stashTransition("scopeProbeTransition", probeTarget, fade);
        eng::Scope* scope = engine().scenes().scope();
        ASSERT_NE(scope, nullptr);
        sendFrameRequest(
            engine().http(), server.url(), "scopeProbe.aspx", "GET", PageEffect::Reads, {},
            [this](const eng::HttpResponse&) { ++requestRuns; }, *scope);
    }

    eng::GroupRef probeTarget = eng::Group::create(); // the test's own: alive and never removed
    int timerRuns{0};
    int tweenRuns{0};
    int transitionRuns{0};
    int requestRuns{0};
};

TEST_P(ScreenScopes, NothingTheScreenStartedRunsOnceItIsLeft) {
    const auto [kind, leave] = GetParam();
    showScreen(kind);
    ASSERT_TRUE(engine().http().inFlight() > 0 || kind == Kind::Search);
    startProbes();
    const Stash<eng::Timer> timers = context().timerStash;
    const Stash<eng::Tween> tweens = [this] {
        Stash<eng::Tween> all = context().gtStash;
        all.insert(context().transitionStash.begin(), context().transitionStash.end());
        return all;
    }();

    if (leave) {
        // Straight to the next screen, with no disposeTweens: the scope alone ends what the screen started.
        ASSERT_TRUE(engine().scenes().gotoScene("page_elsewhere", eng::Effect::CrossFade));
    }
    ASSERT_TRUE(runUntil([this] { return engine().http().inFlight() == 0; }));
    runFor(1000);

    const int expected = leave ? 0 : 1;
    EXPECT_EQ(timerRuns, expected);
    EXPECT_EQ(tweenRuns, expected);
    EXPECT_EQ(transitionRuns, expected);
    EXPECT_EQ(requestRuns, expected);
    EXPECT_EQ(ownAnswerHandled(kind), !leave && kind != Kind::Search);
    if (kind == Kind::Form) {
        // A login changes something at the agency: it is never cut off halfway, only its answer is dropped.
        EXPECT_EQ(requestsTo(loginPath).size(), 1u);
    }
    if (leave) {
        for (const auto& [name, timer] : timers) {
            EXPECT_FALSE(timer->pending()) << name;
        }
        for (const auto& [name, tween] : tweens) {
            EXPECT_FALSE(tween->running()) << name;
        }
        EXPECT_FALSE(tweens.empty()) << "every one of these screens turns or moves something";
    }
}

std::string caseName(const testing::TestParamInfo<std::tuple<Kind, bool>>& info) {
    static const char* const kinds[] = {"Form", "List", "Estate", "Search"};
    return std::string{kinds[static_cast<int>(std::get<0>(info.param))]} +
           (std::get<1>(info.param) ? "Left" : "Stays");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenScopes,
                         testing::Combine(testing::Values(Kind::Form, Kind::List, Kind::Estate, Kind::Search),
                                          testing::Bool()),
                         caseName);

} // namespace
} // namespace app::forms_test
