// The autopilot's screenshot hook: the documentation's pictures and the moment to stop at.
#include "app/AutopilotShots.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/device/Device.h"

namespace app {

ShotHook::ShotHook(engine::Engine& engine, std::string docsDir, std::function<void(const std::string&)> progress)
    : engine_(engine), docsDir_(std::move(docsDir)), progress_(std::move(progress)) {}

const char* ShotHook::MomentName(Options::Moment m) {
  switch (m) {
    case Options::Moment::Surge: return "surge";
    case Options::Moment::Finish: return "finish";
    case Options::Moment::Revive: return "revive offer";
    case Options::Moment::Lead: return "lead";
    case Options::Moment::Obstacles: return "obstacles ahead";
    case Options::Moment::None: break;
  }
  return "end";
}

bool ShotHook::LetRacerCrash() const {
  return (Documenting() && Taken("results-win") && !Taken("results-crash")) || stopAt_ == Options::Moment::Revive;
}

// Saved in this run, or already in the directory from an earlier one.
bool ShotHook::Taken(const char* name) const {
  if (std::find(taken_.begin(), taken_.end(), name) != taken_.end()) return true;
  return Documenting() && engine::Files::Exists(docsDir_ + "/" + name + ".png");
}

void ShotHook::Shot(const char* name) {
  if (!Documenting() || Taken(name)) return;
  std::string path = docsDir_ + "/" + name + ".png", err;
  if (!engine_.GetBackend().Capture(path, err)) {
    progress_("cannot save " + path + ": " + err);
    return;
  }
  taken_.push_back(name);
  progress_("saved " + path);
  bool all = true;
  for (const char* n : {"results-win", "results-crash", "levelup", "rewarded-ad"}) all = all && Taken(n);
  allTaken_ = all;
}

bool ShotHook::Watch(bool momentNow, std::int64_t raceFrames, bool obstacleInView) {
  if (stopAt_ == Options::Moment::None) return false;
  // Obstacles are counted into the race rather than from the moment: the frame that shows one is the picture.
  if (stopAt_ == Options::Moment::Obstacles && raceFrames >= stopAfter_ && obstacleInView) momentFrames_ = stopAfter_;
  if ((momentFrames_ >= 0 && stopAt_ != Options::Moment::Obstacles) || momentNow) ++momentFrames_;
  return momentFrames_ >= stopAfter_;
}

}  // namespace app
