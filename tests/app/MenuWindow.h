// A real window of a given size, started as the game starts (seeded, steady frames, no music, empty ad slots)
// and left on the main menu once it has slid in: where the window tests of the menu and what follows it begin.
#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "framework/platform/KXInterface.h"
#include "game/progression/GamePref.h"
#include "scenes/Boot.h"

namespace testing_support {

// False, with the reason in `error`, when the window or the boot failed.
inline bool OpenMenuWindow(std::unique_ptr<engine::Engine>& e, const std::string& dataDir, int width, int height,
                           std::string& error) {
  engine::EngineConfig cfg;
  cfg.dataDir = dataDir;
  cfg.seed = 3;
  cfg.seeded = true;
  engine::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.steady = true;
  e = std::make_unique<engine::Engine>(cfg, engine::MakeWindowBackend(wo));
  if (!e->Start(error)) return false;
  KXInterface::SetInstanceForTests(nullptr);  // each window stands for a process of its own
  GamePref::sInstance().IsMusic(false);
  scenes::BootOptions boot;
  boot.ads = "empty";
  boot.scene = "main";
  if (!scenes::Boot(*e, boot, error)) return false;
  for (int i = 0; i < 40; ++i) e->Step();  // the menu slides in
  return true;
}

}  // namespace testing_support
