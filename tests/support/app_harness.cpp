/*
 * Makes the fixture's own context current before filling it, and unsets it before the base class
 * destroys the engine.
 */
#include "tests/support/app_harness.h"

namespace test {

void AppHarness::TearDown() {
    app::setContext(nullptr);
    HeadlessEngineTest::TearDown();
}

void AppHarness::startContext(const app::StartupSettings& settings, std::time_t now) {
    app::setContext(&context_);
    app::initAppContext(context_, settings, now);
}

} // namespace test
