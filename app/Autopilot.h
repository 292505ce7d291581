// The autopilot: plays whole races through the same controls a player uses. It taps the start control,
// steers by dragging the pointer (reading the course ahead to choose a free lane on the tube wall), takes the
// revive offer, collects the reward (now and then tripled through the rewarded ad) and the level-up reward,
// and ends each race when it is settled. It prints one JSON line per finished race.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutopilotMeta.h"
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
  void StopAt(Options::Moment moment, int framesAfter);
  // True when a moment was asked for and the run stopped there.
  bool StoppedAtMoment() const { return stopAt_ != Options::Moment::None && momentFrames_ >= stopAfter_; }
  static const char* MomentName(Options::Moment m);
  bool Done() const { return done_; }
  // Empty while all is well; otherwise why the run failed.
  const std::string& Failure() const { return failure_; }
  int RacesFinished() const { return race_ - 1; }

 private:
  // Reload: the race is settled (paid, or the revive declined); it ends when the fresh menu is up.
  enum class Phase { WaitMenu, Racing, Results, Reload };
  void Frame();
  void InMenu(GameKernel& k);
  void Steer(GameKernel& k, Player& p);
  void Revive(GameKernel& k);
  void Collect(GameKernel& k, Player& p);
  // The player's 1-based place in the ranking, 0 when it is not listed.
  static int PlayerPlace(const GameKernel& k, const Player& p);
  void EndWithoutResults(GameKernel& k);
  void EndRace();
  bool TakeLevelUp(GameKernel& k);
  // Answers an open dialog and closes a simulated full-screen ad after a while; true while one is up.
  bool CloseAdsAndDialogs();
  static std::int64_t Balance();
  // With VELMORA_AUTOPLAY_SHOTS naming a directory, the autopilot saves the screen at the moments the
  // documentation shows (the results after a first place and after a crash, the level-up panel, a rewarded
  // ad), takes the rewarded ad and, once a win is saved, lets the racer run into a crash.
  void Shot(const char* name);
  bool ShotTaken(const char* name) const;
  void Fail(const std::string& why);
  double ChooseLane(const Player& p, double racerAngle);
  // An obstacle piece stands 100 to 200 units ahead of the racer.
  bool ObstacleAhead(const Player& p) const;
  void PointerTo(float x, bool held);

  engine::Engine& engine_;
  int races_;
  engine::RandomSource rng_;
  LineSink out_, progress_;
  std::uint64_t seed_;
  int hook_ = -1;
  Phase phase_ = Phase::WaitMenu;
  int race_ = 1;
  std::int64_t phaseFrames_ = 0;
  std::int64_t raceFrames_ = 0;
  int countdownSteps_ = -1;
  int pickups_ = 0;
  bool revived_ = false;
  bool declined_ = false;  // the revive was declined: back to the menu unpaid
  bool pointerHeld_ = false;
  float pointerX_ = 225;
  int lastPc_ = 1;
  int startLevel_ = 1;
  int startAI_ = 0;
  int blunderFrames_ = 0;  // frames in which the autopilot does not look ahead (it is not perfect)
  bool reviveDecided_ = false, reviveTake_ = true;
  // The results and the payout of the race being settled.
  engine::Handle<GameKernel> endedKernel_;
  std::int64_t menuBalance_ = 0, resultsBalance_ = 0, coinsPaid_ = 0, levelUpPaid_ = 0;
  std::int64_t resultsShownAt_ = 0;
  std::int64_t adFrames_ = 0;
  int place_ = 0;
  bool win_ = false, triple_ = false, wantTriple_ = false, triedTriple_ = false;
  Options::Moment stopAt_ = Options::Moment::None;
  int stopAfter_ = 0;
  std::int64_t momentFrames_ = -1;  // frames since the moment came, -1 before
  std::string shotsDir_;
  std::vector<std::string> shotsTaken_;
  bool done_ = false;
  std::string failure_;
  std::string lastState_;
  std::unique_ptr<AutopilotMeta> meta_;  // the play between races
  int skin_ = 0;                         // SphereNum of the race
};

}  // namespace app
