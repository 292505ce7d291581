// The autopilot's play between races, through the same controls a player uses: it lets the wall clock run
// on by the idle minutes asked for, collects the idle income (through the choice panel when it asks,
// now and then tripled by the rewarded ad), buys a skin in the shop when one is affordable, and upgrades
// the income with what is left. It counts what it collected and what it spent for the race's JSON line.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/random/Random.h"

namespace engine {
class Engine;
}
class GameKernel;
class MoneyTime;

namespace app {

class AutopilotMeta {
 public:
  using Progress = std::function<void(const std::string&)>;
  AutopilotMeta(engine::Engine& engine, int idleMinutes, std::uint64_t seed, Progress progress);

  // A fresh menu before a race: the clock runs on by the idle minutes, and the menu's play starts over.
  void NewMenu();
  // One menu frame; true while the meta-game is still being played (the race waits).
  bool InMenu(GameKernel& k);
  // One frame outside the main scene; true when it was the shop, played here.
  bool InShop();
  // Collected minus spent since the menu began: the part of the menu's balance change that is not the
  // level-up reward.
  std::int64_t MenuNet() const { return menuIdle_ - menuSpent_; }
  // Collected and spent since the last JSON line; taking them starts the next count.
  std::int64_t TakeIdlePaid();
  std::int64_t TakeSpent();

 private:
  enum class Step { Collect, AwaitCollect, Shop, Upgrade, Settings, Done };
  bool Press(const std::string& path);
  void Shot(const char* name);
  bool ShotWanted(const char* name) const;
  static std::int64_t Balance();
  // The cheapest skin not yet owned that the balance buys, or -1.
  static int AffordableSkin(std::int64_t balance);

  engine::Engine& engine_;
  int idleMinutes_;
  engine::RandomSource rng_;
  Progress progress_;
  Step step_ = Step::Collect;
  std::int64_t frames_ = 0;
  int wait_ = 0;              // frames to pause after an action
  std::string time1_;         // the income period's start when the collect control was pressed
  std::int64_t before_ = 0;   // the balance before the action under way
  int upgrades_ = 0;
  bool shopDone_ = false, inShop_ = false, tripled_ = false;
  std::int64_t idle_ = 0, spent_ = 0, menuIdle_ = 0, menuSpent_ = 0;
  std::string shotsDir_;
};

}  // namespace app
