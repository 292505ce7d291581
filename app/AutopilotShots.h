// The autopilot's screenshot hook: the pictures a run is asked for, kept apart from the race logic. Two
// kinds: the documentation's set (with VELMORA_AUTOPLAY_SHOTS naming a directory: the results after a first
// place and after a crash, the level-up panel, a rewarded ad), and one race moment at which the run stops for
// --screenshot (--shot-at). The driver tells the hook what it sees and asks it what the pictures need of the
// play: a rewarded ad taken, a revive taken or left open, a racer left to crash.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

class ShotHook {
 public:
  // `progress` hears of each picture saved or not.
  ShotHook(engine::Engine& engine, std::string docsDir, std::function<void(const std::string&)> progress);
  void StopAt(Options::Moment moment, int framesAfter) {
    stopAt_ = moment;
    stopAfter_ = framesAfter;
  }
  static const char* MomentName(Options::Moment m);

  // What the pictures ask of the play.
  bool Documenting() const { return !docsDir_.empty(); }
  // The racer is left to run into the obstacles: for the crash once a win is saved, or for the revive offer.
  bool LetRacerCrash() const;
  // The revive offer stays open for its picture.
  bool LeaveReviveOpen() const { return stopAt_ == Options::Moment::Revive; }
  bool AlwaysRevive() const { return Documenting(); }
  bool WantRewardedAd() const { return Documenting() && !Taken("rewarded-ad"); }
  // Saves the documentation's picture of that name once; when the set is complete the run ends.
  void Shot(const char* name);
  bool Taken(const char* name) const;

  // What the driver saw this frame: whether the moment is on (or, for obstacles ahead, that one is in view
  // `raceFrames` into the race). True once the run should stop there.
  bool Watch(bool momentNow, std::int64_t raceFrames, bool obstacleInView);
  Options::Moment Moment() const { return stopAt_; }
  bool StoppedAtMoment() const { return stopAt_ != Options::Moment::None && momentFrames_ >= stopAfter_; }
  bool MomentCame() const { return momentFrames_ >= 0; }
  bool AllTaken() const { return allTaken_; }

 private:
  engine::Engine& engine_;
  std::string docsDir_;
  std::vector<std::string> taken_;
  bool allTaken_ = false;
  std::function<void(const std::string&)> progress_;
  Options::Moment stopAt_ = Options::Moment::None;
  int stopAfter_ = 0;
  std::int64_t momentFrames_ = -1;  // frames since the moment came, -1 before
};

}  // namespace app
