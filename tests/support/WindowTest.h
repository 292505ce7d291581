// A test with a real window: an engine on the window backend over a temporary data folder, started in SetUp
// so that its GL context is current for the test's body; skipped where there is no display.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (make test does)";
    engine::EngineConfig cfg;
    cfg.dataDir = dir_.Path();
    engine_ = std::make_unique<engine::Engine>(cfg, engine::MakeWindowBackend({}));
    std::string err;
    ASSERT_TRUE(engine_->Start(err)) << err;
  }
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
