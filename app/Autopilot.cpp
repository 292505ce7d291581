// The autopilot's driver: watch the race state, press controls through the interface driver, steer with
// pointer drags towards the planner's lane. It reads the game's state to know where it is, but moves the racer
// only through input.
#include "app/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/PrefsTool.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/dialog/Dialogs.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDriver.h"
#include "framework/platform/KXStandaloneAD.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/Player.h"
#include "scenes/Interface.h"
#include "scenes/ResultsUI.h"

namespace app {

namespace {

const char* StateName(GameCondition c) {
  switch (c) {
    case GameCondition::main: return "main";
    case GameCondition::mainGo_Game: return "mainGo_Game";
    case GameCondition::Count_down: return "Count_down";
    case GameCondition::Game: return "Game";
    case GameCondition::Resuscitate: return "Resuscitate";
    case GameCondition::GameOver: return "GameOver";
    case GameCondition::GameWin: return "GameWin";
  }
  return "?";
}

// The active button at a path the scenes publish, or none.
engine::SceneObject* ActiveButton(const char* path) {
  engine::SceneObject* o = engine::Find(path);
  if (!o) return nullptr;
  auto* b = o->GetBehaviour<engine::Button>();
  return b && b->IsActiveAndEnabled() ? o : nullptr;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, int races, std::uint64_t seed, LineSink out, LineSink progress)
    : engine_(engine),
      races_(races),
      out_(std::move(out)),
      progress_(std::move(progress)),
      seed_(seed),
      shots_(engine, std::getenv("VELMORA_AUTOPLAY_SHOTS") ? std::getenv("VELMORA_AUTOPLAY_SHOTS") : "", progress_) {
  rng_.Seed(seed ^ 0x5eedf00dULL);
  SetIdleMinutes(0);
}

void Autopilot::SetIdleMinutes(int minutes) {
  meta_ = std::make_unique<AutopilotMeta>(engine_, minutes, seed_, progress_);
}

Autopilot::~Autopilot() {
  if (hook_ >= 0) engine_.RemoveFrameHook(hook_);
}

void Autopilot::Install() {
  hook_ = engine_.AddFrameHook([this] { Frame(); });
  menuBalance_ = Balance();
  meta_->NewMenu();
}

void Autopilot::Fail(const std::string& why) {
  failure_ = why;
  done_ = true;
  engine_.Quit();
}

void Autopilot::PointerTo(float x, bool held) {
  engine::InputEvent e{};
  e.position = {x, static_cast<float>(engine::Device::ScreenHeight()) * 0.35f};
  if (held && !pointerHeld_)
    e.type = engine::InputEvent::Type::PointerDown;
  else if (!held && pointerHeld_)
    e.type = engine::InputEvent::Type::PointerUp;
  else
    e.type = engine::InputEvent::Type::PointerMove;
  engine_.InputData().Queue(e);
  pointerHeld_ = held;
  pointerX_ = x;
}

// The player surging, over the line, offered a revive, or leading (obstacles ahead are the hook's to judge).
bool Autopilot::MomentNow(const GameKernel& k, const Player* p) const {
  switch (shots_.Moment()) {
    case Options::Moment::Surge: return k.Gc == GameCondition::Game && p && p->Pc == PlayerCondition::quicken;
    case Options::Moment::Finish: return k.Gc == GameCondition::GameWin;
    case Options::Moment::Revive: return k.Gc == GameCondition::Resuscitate;
    case Options::Moment::Lead: {
      auto* first = k.Gc == GameCondition::Game && !k.RanKing.empty() && k.RanKing[0] ? k.RanKing[0]->Contestant.Get()
                                                                                      : nullptr;
      return p && first && (first == p->Object() || first->FindChild("Player"));
    }
    case Options::Moment::Obstacles:
    case Options::Moment::None: break;
  }
  return false;
}

void Autopilot::Frame() {
  if (done_) return;
  ++phaseFrames_;
  // The shop is played by the meta-game; the race waits for it.
  if (meta_->InShop()) {
    phaseFrames_ = 0;
    return;
  }
  GameKernel* k = GameKernel::Find();
  if (!k) {
    if (phaseFrames_ > 600) Fail("race " + std::to_string(race_) + ": the main scene has no race controller");
    return;
  }
  Player* p = k->Player ? k->Player->GetBehaviour<Player>() : nullptr;
  const char* state = StateName(k->Gc);
  if (lastState_ != state) {
    Progress(state);
    lastState_ = state;
  }
  if (shots_.Moment() != Options::Moment::None) {
    const bool obstacleInView = shots_.Moment() == Options::Moment::Obstacles && k->Gc == GameCondition::Game && p &&
                                planner_.ObstacleAhead(*p);
    if (shots_.Watch(MomentNow(*k, p), raceFrames_, obstacleInView)) {
      done_ = true;
      engine_.Quit();
      return;
    }
  }
  // A simulated ad or a dialog may be up in any phase: the game waits for them.
  if (CloseAdsAndDialogs()) return;
  // After the results paid (or the revive was declined) the race ends once a fresh menu is up.
  if (phase_ == Phase::Reload) {
    if (phaseFrames_ > 60 * 20)
      Fail("race " + std::to_string(race_) + ": the menu does not come back after the payout");
    if (endedKernel_.Get() || k->Gc != GameCondition::main) return;
    EndRace();
    if (done_) return;
  }
  switch (k->Gc) {
    case GameCondition::main:
      if (phase_ != Phase::WaitMenu) {
        phase_ = Phase::WaitMenu;
        phaseFrames_ = 0;
        menuBalance_ = Balance();
      }
      InMenu(*k);
      break;
    case GameCondition::mainGo_Game:
    case GameCondition::Count_down:
      if (phase_ != Phase::Racing) BeginRace();
      if (pointerHeld_) PointerTo(pointerX_, false);
      break;
    case GameCondition::Game:
      if (countdownSteps_ < 0) {
        // The countdown takes one step off its timer per physics step.
        countdownSteps_ = static_cast<int>(std::lround(
            (static_cast<double>(GameKernel::kCountdownFrom) - static_cast<double>(k->Stime倒计时)) /
            static_cast<double>(GameKernel::kCountdownStep)));
      }
      ++raceFrames_;
      if (p) {
        int pc = static_cast<int>(p->Pc);
        if (pc == static_cast<int>(PlayerCondition::quicken) && lastPc_ != pc) ++pickups_;
        lastPc_ = pc;
        if (shots_.LetRacerCrash()) {
          if (!pointerHeld_) PointerTo(static_cast<float>(engine::Device::ScreenWidth()) * 0.5f, true);
        } else {
          Steer(*k, *p);
        }
      }
      if (raceFrames_ > 60 * 60 * 10) Fail("race " + std::to_string(race_) + " did not finish in 10 minutes");
      break;
    case GameCondition::Resuscitate:
      if (pointerHeld_) PointerTo(pointerX_, false);
      if (!shots_.LeaveReviveOpen()) Revive(*k);
      break;
    case GameCondition::GameOver:
    case GameCondition::GameWin:
      if (pointerHeld_) PointerTo(pointerX_, false);
      if (p) Collect(*k, *p);
      break;
  }
}

void Autopilot::BeginRace() {
  phase_ = Phase::Racing;
  raceFrames_ = 0;
  countdownSteps_ = -1;
  pickups_ = 0;
  revived_ = false;
  declined_ = false;
  startLevel_ = GamePref::sInstance().Level();
  startAI_ = GamePref::sInstance().AINum();
  levelUpPaid_ = Balance() - menuBalance_ - meta_->MenuNet();
  skin_ = GamePref::sInstance().SphereNum();
  planner_.Reset();
  lastPc_ = 1;
}

void Autopilot::InMenu(GameKernel& k) {
  // Give the menu a moment, as a player would, then take a level-up the progress allows, then press start;
  // press again if nothing happened.
  if (phaseFrames_ < 20) return;
  if (TakeLevelUp()) return;
  // Then the idle income, the shop and the upgrades; the start control waits for them.
  if (meta_->InMenu(k)) {
    phaseFrames_ = 20;
    return;
  }
  if (phaseFrames_ % 90 != 20) return;
  if (phaseFrames_ > 20 + 90 * 6) {
    Fail("race " + std::to_string(race_) + ": the start control does not start the race");
    return;
  }
  std::string err;
  if (!engine::UIDriver::Tap(scenes::kStartControl, &err))
    Progress("no start control to press yet" + (err.empty() ? "" : ": " + err));
}

void Autopilot::Steer(GameKernel& k, Player& p) {
  engine::PhysicsWorld& world = engine_.GetSystem<engine::PhysicsWorld>();
  bool changed = false;
  if (!planner_.CourseRead() && raceFrames_ < 3) changed = planner_.ReadCourse(engine_.Scenes().Loaded());
  // Pickups appear during the race, one every five seconds; the autopilot goes for about half of them, so
  // that it still loses races now and then.
  if (engine::SceneObject* pickup = k.JiasuPrefab.Get(); pickup && !planner_.Noted(pickup)) {
    const bool goFor = rng_.Range(0, 2) == 0;
    planner_.NotePickup(pickup, goFor);
    changed = true;
  }
  planner_.Prepare(world, changed);
  if (!pointerHeld_) {
    PointerTo(static_cast<float>(engine::Device::ScreenWidth()) * 0.5f, true);
    return;
  }
  // Now and then the autopilot looks away for a moment: it is meant to lose some races.
  if (blunderFrames_ > 0) {
    --blunderFrames_;
    PointerTo(pointerX_, true);
    return;
  }
  if (rng_.Range(0, 1000) < 3) blunderFrames_ = rng_.Range(10, 40);
  const engine::Vec3 pos = p.Object()->Position();
  const float racerAngle = LanePlanner::WallAngle(pos.x, pos.y);
  float lane = planner_.Lane();
  if (raceFrames_ % 3 == 1 || !planner_.HaveLane()) lane = planner_.ChooseLane(world, p, racerAngle);
  float delta = LanePlanner::Wrap(lane - racerAngle);
  // Dragging right turns the racer by +RotaSpeed degrees per pixel about the tube's axis; find out which way
  // that moves it along the wall.
  const engine::Vec3 turned = engine::Quat::AngleAxis(10.f, {0, 0, 1}) * engine::Vec3{0, -27, 0};
  const float sense = LanePlanner::WallAngle(turned.x, turned.y) > 0 ? 1.f : -1.f;
  const float rota = p.RotaSpeed != 0 ? std::fabs(p.RotaSpeed) : 0.5f;
  float dx = std::clamp(sense * delta / rota, -8.f / rota, 8.f / rota);
  if (std::fabs(delta) < 1.f) dx = 0;
  float x = pointerX_ + dx;
  const float w = static_cast<float>(engine::Device::ScreenWidth());
  if (x < w * 0.08f || x > w * 0.92f) {
    // Out of room on the screen: lift the finger and put it down in the middle again.
    PointerTo(pointerX_, false);
    return;
  }
  PointerTo(x, true);
}

void Autopilot::Revive(GameKernel& k) {
  if (phaseFrames_ % 20 != 0) return;
  // Mostly take the revive; now and then decline it, which goes back to the menu without a results screen
  // and pays nothing (the line says so with "declined").
  if (!reviveDecided_) {
    reviveTake_ = rng_.Range(0, 100) < 85 || shots_.AlwaysRevive();
    reviveDecided_ = true;
  }
  if (engine::SceneObject* revive = reviveTake_ ? ActiveButton(scenes::kReviveControl) : nullptr) {
    if (engine::UIDriver::Tap(revive)) {
      revived_ = true;
      reviveDecided_ = false;
    }
    return;
  }
  if (engine::SceneObject* decline = ActiveButton(scenes::kDeclineControl); decline && engine::UIDriver::Tap(decline)) {
    reviveDecided_ = false;
    // Declining loads a fresh main scene: the race ends as a loss without the results screen.
    EndWithoutResults(k);
  }
}

// ---- the results screen, the payout and the level-up reward ----

std::int64_t Autopilot::Balance() {
  std::int64_t v = 0;
  std::string t = GamePref::sInstance().MoneyNum().value_or("0");
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

bool Autopilot::CloseAdsAndDialogs() {
  engine::Dialogs& dialogs = engine_.Dialog();
  const char* ad = KXStandaloneAD::ShownFullScreenCanvas();
  if (dialogs.OpenDialogs().empty() && !ad) {
    adFrames_ = 0;
    return false;
  }
  // Read the dialog, watch the ad for a while, then close it as a player would.
  ++adFrames_;
  if (!dialogs.OpenDialogs().empty()) {
    if (adFrames_ >= 30) {
      Progress("dialog \"" + dialogs.OpenDialogs().back().content.message + "\"");
      dialogs.AnswerTop(0);
      adFrames_ = 0;
    }
    return true;
  }
  if (adFrames_ == 60) Shot("rewarded-ad");
  if (adFrames_ >= 90 && adFrames_ % 30 == 0) {
    std::string err;
    if (!engine::UIDriver::Tap(std::string(ad) + KXStandaloneAD::kBonusButton, &err))
      Progress("cannot close the ad " + std::string(ad) + ": " + err);
  }
  if (adFrames_ > 60 * 60) Fail("race " + std::to_string(race_) + ": the ad " + ad + " does not close");
  return true;
}

bool Autopilot::TakeLevelUp() {
  GamePref& pref = GamePref::sInstance();
  const bool open = engine::Find(scenes::kLevelUpPanel) != nullptr;
  if (!open && pref.LevelUpNum() < 5.0f) return false;
  if (phaseFrames_ % 30 != 0) return true;
  std::string err;
  if (!open) {
    if (!engine::UIDriver::Tap(scenes::kLevelUpControl, &err))
      Progress("cannot open the level-up panel: " + err);
  } else {
    Shot("levelup");
    const bool three = rng_.Range(0, 100) < 25;
    if (!engine::UIDriver::Tap(three ? scenes::kLevelUpThreeControl : scenes::kLevelUpOneControl, &err))
      Progress("cannot take the level-up reward: " + err);
  }
  if (phaseFrames_ > 20 + 90 * 6) Fail("race " + std::to_string(race_) + ": the level-up reward cannot be taken");
  return true;
}

int Autopilot::PlayerPlace(const GameKernel& k, const Player& p) {
  int place = 0;
  for (size_t i = 0; i < k.RanKing.size(); ++i) {
    auto* c = k.RanKing[i] ? k.RanKing[i]->Contestant.Get() : nullptr;
    if (c && (c == p.Object() || c->FindChild("Player"))) place = static_cast<int>(i) + 1;
  }
  return place;
}

void Autopilot::Collect(GameKernel& k, Player& p) {
  if (phase_ == Phase::Reload) return;
  if (phase_ != Phase::Results) {
    phase_ = Phase::Results;
    phaseFrames_ = 0;
    resultsBalance_ = Balance();
    win_ = k.Gc == GameCondition::GameWin;
    // Mostly the single payout; now and then the rewarded ad for three times.
    wantTriple_ = rng_.Range(0, 100) < 30 || shots_.WantRewardedAd();
    triedTriple_ = false;
  }
  if (k.Count获取一次 != 0) {
    place_ = PlayerPlace(k, p);
    coinsPaid_ = Balance() - resultsBalance_;
    triple_ = triedTriple_ && coinsPaid_ == 3 * static_cast<std::int64_t>(k.money) && k.money != 0;
    endedKernel_ = engine::Handle<GameKernel>(&k);
    phase_ = Phase::Reload;
    phaseFrames_ = 0;
    return;
  }
  if (phaseFrames_ > 60 * 30) {
    Fail("race " + std::to_string(race_) + ": the results screen does not pay");
    return;
  }
  // Wait for the reward controls, then look at the results for a moment.
  const char* collect = win_ ? scenes::kCollectWinControl : scenes::kCollectLoseControl;
  const char* triple = win_ ? scenes::kTripleWinControl : scenes::kTripleLoseControl;
  if (!engine::Find(collect)) {
    resultsShownAt_ = phaseFrames_;
    return;
  }
  const std::int64_t shown = phaseFrames_ - resultsShownAt_;
  if (shown < 45 || shown % 30 != 15) return;
  // The documentation's win is a first place, under the winner's banner.
  if (shown == 45 && (!win_ || PlayerPlace(k, p) == 1)) Shot(win_ ? "results-win" : "results-crash");
  // The triple control does nothing when no ad is ready: after one try the single payout is taken.
  const bool three = wantTriple_ && !triedTriple_;
  std::string err;
  if (!engine::UIDriver::Tap(three ? triple : collect, &err)) {
    Progress("cannot press the reward control" + (err.empty() ? "" : ": " + err));
    return;
  }
  if (three) triedTriple_ = true;
}

void Autopilot::EndWithoutResults(GameKernel& k) {
  win_ = false;
  declined_ = true;
  place_ = static_cast<int>(k.RanKing.size());
  coinsPaid_ = 0;
  triple_ = false;
  endedKernel_ = engine::Handle<GameKernel>(&k);
  phase_ = Phase::Reload;
  phaseFrames_ = 0;
}

void Autopilot::Shot(const char* name) {
  shots_.Shot(name);
  // The documentation's set is complete: the run has done its work.
  if (shots_.AllTaken()) {
    done_ = true;
    engine_.Quit();
  }
}

void Autopilot::EndRace() {
  std::string line = "{\"race\": " + std::to_string(race_) + ", \"level\": " + std::to_string(startLevel_) +
                     ", \"ai_racers\": " + std::to_string(startAI_) + ", \"result\": \"" +
                     (win_ ? "GameWin" : "GameOver") + "\", \"place\": " + std::to_string(place_) +
                     ", \"revived\": " + (revived_ ? "true" : "false") +
                     ", \"declined\": " + (declined_ ? "true" : "false") +
                     ", \"race_frames\": " + std::to_string(raceFrames_) +
                     ", \"countdown_steps\": " + std::to_string(countdownSteps_) +
                     ", \"pickups\": " + std::to_string(pickups_) + ", \"coins_paid\": " + std::to_string(coinsPaid_) +
                     ", \"triple\": " + (triple_ ? "true" : "false") + ", \"levelup_paid\": " +
                     std::to_string(levelUpPaid_) + ", \"idle_paid\": " + std::to_string(meta_->TakeIdlePaid()) +
                     ", \"spent\": " + std::to_string(meta_->TakeSpent()) + ", \"skin\": " + std::to_string(skin_) +
                     ", \"balance\": " + JsonString(GamePref::sInstance().MoneyNum().value_or("0")) + "}";
  out_(line);
  ++race_;
  phase_ = Phase::WaitMenu;
  phaseFrames_ = 0;
  menuBalance_ = Balance();
  meta_->NewMenu();
  if (race_ > races_) {
    if (shots_.Moment() != Options::Moment::None && !shots_.MomentCame()) {
      Fail(std::string("no race reached the ") + MomentName(shots_.Moment()) + " (try another --seed or more --races)");
      return;
    }
    done_ = true;
    engine_.Quit();
  }
}

}  // namespace app
