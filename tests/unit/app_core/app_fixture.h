#pragma once
#include "app/app_context.h"
#include "app/startup.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace app::testing_support {

// A headless engine and a fresh app context made current, for tests of app code that needs timers, tweens,
// scenes and the stage. Each test gets its own temporary folder.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/soggiorno-app-core-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        tempDir_ = dir;
        eng::EngineConfig config;
        config.headless = true;
        config.tempDir = tempDir_;
        config.device = {"TestPhone", "Linux", "1"};
        config.drawHeadlessFrames = false;
        engine_ = std::make_unique<eng::Engine>(config);
        ASSERT_TRUE(engine_->ok());
        initAppContext(context_, {"http://127.0.0.1:9", ""}, std::time(nullptr));
        setContext(&context_);
    }

    void TearDown() override {
        setContext(nullptr);
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }

    // Lets virtual time pass, one 60 Hz frame at a time.
    void runFor(double ms) {
        for (double passed = 0; passed < ms; passed += 1000.0 / 60.0) {
            engine_->step();
        }
    }

    eng::Engine& engine() { return *engine_; }
    AppContext& context() { return context_; }

private:
    std::string tempDir_;
    std::unique_ptr<eng::Engine> engine_;
    AppContext context_;
};

} // namespace app::testing_support
