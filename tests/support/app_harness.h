#pragma once
#include "app/app_context.h"
#include "app/startup.h"
#include "tests/support/headless_engine.h"

#include <ctime>

namespace test {

// A headless engine with a fresh app context of the test's own: what the app's screens need to be built,
// entered and touched in-process. The context is made current by startContext (or by app::startApp on
// context()) and unset again before the engine goes.
class AppHarness : public HeadlessEngineTest {
protected:
    void TearDown() override;

    // The context's start-up values against the hosts at `now`, made current (the engine must exist).
    void startContext(const app::StartupSettings& settings, std::time_t now);

    app::AppContext& context() { return context_; }

private:
    app::AppContext context_;
};

} // namespace test
