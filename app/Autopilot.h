// The autopilot: plays whole races through the same controls a player uses. This is its driver: it taps the
// start control, steers by dragging the pointer towards the lane its planner (AutopilotPlanner.h) chooses,
// takes the revive offer, collects the reward (now and then tripled through the rewarded ad) and the level-up
// reward, and ends each race when it is settled, printing one JSON line per finished race. The controls are
// found by the paths the scenes publish; the pictures a run is asked for are its screenshot hook's
// (AutopilotShots.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutopilotMeta.h"
#include "app/AutopilotPlanner.h"
#include "app/AutopilotShots.h"
#include "app/Options.h"
#include "engine/core/Handle.h"
#include "engine/random/Random.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

class GameKernel;
class Player;

namespace app {

class Autopilot {
 public:
  using LineSink = std::function<void(const std::string&)>;
  Autopilot(engine::Engine& engine, int races, std::uint64_t seed, LineSink out, LineSink progress);
  ~Autopilot();
  // The wall-clock minutes that pass before each race (idle income); 0 leaves the clock alone.
  void SetIdleMinutes(int minutes);
  // Installs the per-frame hook; the engine's run then plays.
  void Install();
  // Ends the run the given number of frames after the moment first comes (the caller then saves the frame);
  // the run fails when no race reaches it.
  void StopAt(Options::Moment moment, int framesAfter) { shots_.StopAt(moment, framesAfter); }
  // True when a moment was asked for and the run stopped there.
  bool StoppedAtMoment() const { return shots_.StoppedAtMoment(); }
  static const char* MomentName(Options::Moment m) { return ShotHook::MomentName(m); }
  bool Done() const { return done_; }
  // Empty while all is well; otherwise why the run failed.
  const std::string& Failure() const { return failure_; }
  int RacesFinished() const { return race_ - 1; }

 private:
  // Reload: the race is settled (paid, or the revive declined); it ends when the fresh menu is up.
  enum class Phase { WaitMenu, Racing, Results, Reload };
  void Frame();
  // Whether the moment the run is to stop at is on this frame.
  bool MomentNow(const GameKernel& k, const Player* p) const;
  void BeginRace();
  void InMenu(GameKernel& k);
  void Steer(GameKernel& k, Player& p);
  void Revive(GameKernel& k);
  void Collect(GameKernel& k, Player& p);
  // The player's 1-based place in the ranking, 0 when it is not listed.
  static int PlayerPlace(const GameKernel& k, const Player& p);
  void EndWithoutResults(GameKernel& k);
  void EndRace();
  bool TakeLevelUp();
  // Answers an open dialog and closes a simulated full-screen ad after a while; true while one is up.
  bool CloseAdsAndDialogs();
  static std::int64_t Balance();
  void Shot(const char* name);
  void Fail(const std::string& why);
  void PointerTo(float x, bool held);
  void Progress(const std::string& what) { progress_("race " + std::to_string(race_) + ": " + what); }

  engine::Engine& engine_;
  int races_;
  engine::RandomSource rng_;
  LineSink out_, progress_;
  std::uint64_t seed_;
  LanePlanner planner_;
  ShotHook shots_;
  int hook_ = -1;
  Phase phase_ = Phase::WaitMenu;
  int race_ = 1;
  std::int64_t phaseFrames_ = 0;
  // The race under way.
  std::int64_t raceFrames_ = 0;
  int countdownSteps_ = -1;
  int pickups_ = 0;
  bool revived_ = false;
  bool declined_ = false;  // the revive was declined: back to the menu unpaid
  int lastPc_ = 1;
  int startLevel_ = 1;
  int startAI_ = 0;
  int blunderFrames_ = 0;  // frames in which the autopilot does not look ahead (it is not perfect)
  bool reviveDecided_ = false, reviveTake_ = true;
  // The pointer the autopilot steers with.
  bool pointerHeld_ = false;
  float pointerX_ = 225;
  // The results and the payout of the race being settled.
  engine::Handle<GameKernel> endedKernel_;
  std::int64_t menuBalance_ = 0, resultsBalance_ = 0, coinsPaid_ = 0, levelUpPaid_ = 0;
  std::int64_t resultsShownAt_ = 0;
  std::int64_t adFrames_ = 0;
  int place_ = 0;
  bool win_ = false, triple_ = false, wantTriple_ = false, triedTriple_ = false;
  bool done_ = false;
  std::string failure_;
  std::string lastState_;
  std::unique_ptr<AutopilotMeta> meta_;  // the play between races
  int skin_ = 0;                         // SphereNum of the race
};

}  // namespace app
