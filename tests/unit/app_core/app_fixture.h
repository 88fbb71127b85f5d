#pragma once
#include "tests/support/app_harness.h"

#include <ctime>

namespace app::testing_support {

// A headless engine and a fresh app context made current, for tests of app code that needs timers, tweens,
// scenes and the stage. Each test gets its own temporary folder.
class AppFixture : public test::AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        startEngine();
        startContext({"http://127.0.0.1:9", ""}, std::time(nullptr));
    }
};

} // namespace app::testing_support
