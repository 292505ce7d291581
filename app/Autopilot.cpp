// The autopilot's frame: watch the race state, press controls through the interface driver, steer with
// pointer drags. It reads the course to decide where to steer, but moves the racer only through input.
#include "app/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/PrefsTool.h"
#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/dialog/Dialogs.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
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

constexpr float kPi = 3.14159265f;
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

// Where on the tube wall a point lies, in degrees: 0 at the bottom, growing towards +x.
float WallAngle(engine::Vec3 p) { return std::atan2(p.x, -p.y) * 180.f / kPi; }

float Wrap(float a) {
  while (a > 180.f) a -= 360.f;
  while (a < -180.f) a += 360.f;
  return a;
}

bool IsActiveButton(const engine::SceneObject* o) {
  auto* b = o->GetBehaviour<engine::Button>();
  return b && b->IsActiveAndEnabled() && o->ActiveInHierarchy();
}

// The start control: a button under the menu panel, preferring one named for starting.
engine::SceneObject* FindStart(engine::SceneObject* root) {
  if (!root) return nullptr;
  engine::SceneObject* any = nullptr;
  std::vector<engine::SceneObject*> stack{root};
  while (!stack.empty()) {
    engine::SceneObject* o = stack.back();
    stack.pop_back();
    if (IsActiveButton(o)) {
      std::string n = o->Name();
      for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (n.find("start") != std::string::npos || n.find("go") == 0 || n.find("play") != std::string::npos)
        return o;
      if (!any && n.find("shop") == std::string::npos && n.find("set") == std::string::npos &&
          n.find("level") == std::string::npos && n.find("name") == std::string::npos)
        any = o;
    }
    for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
  }
  return any;
}

// The wall-angle span and course position of an obstacle piece, from its collider's corners.
struct Piece {
  float z = 0, zFar = 0, lo = 0, hi = 0;  // z: the near end along the course, zFar: the far end
  bool pickup = false;
};

// Half the diagonal of the collider's shape in world units: no part of it lies farther from its centre.
float Reach(const engine::Collider& c) {
  engine::Vec3 h{};
  // The kind tells the shape at once: this runs for every piece of the course several times a second.
  using Kind = engine::Collider::ShapeKind;
  if (c.Kind() == Kind::Box) {
    h = static_cast<const engine::BoxCollider&>(c).Size() * 0.5f;
  } else if (c.Kind() == Kind::Sphere) {
    const auto* s = static_cast<const engine::SphereCollider*>(&c);
    h = engine::Vec3{s->Radius(), s->Radius(), s->Radius()};
  } else if (c.Kind() == Kind::Capsule) {
    const auto* cap = static_cast<const engine::CapsuleCollider*>(&c);
    const float r = cap->Radius(), hh = std::max(r, cap->Height() * 0.5f);
    h = engine::Vec3{r, r, r};
    if (cap->Direction() == 0) h.x = hh;
    if (cap->Direction() == 1) h.y = hh;
    if (cap->Direction() == 2) h.z = hh;
  }
  const engine::Vec3 s = c.Object()->LossyScale();
  return engine::Vec3{h.x * std::fabs(s.x), h.y * std::fabs(s.y), h.z * std::fabs(s.z)}.Length();
}

bool PieceOf(const engine::Collider& c, Piece& out) {
  const engine::SceneObject* o = c.Object();
  if (!o || !o->ActiveInHierarchy() || !c.Enabled()) return false;
  engine::Mat4 m = o->WorldMatrix();
  engine::Vec3 pts[8];
  int n = 0;
  using Kind = engine::Collider::ShapeKind;
  if (c.Kind() == Kind::Box) {
    const auto* b = static_cast<const engine::BoxCollider*>(&c);
    engine::Vec3 h = b->Size() * 0.5f;
    for (int i = 0; i < 8; ++i)
      pts[n++] = m.MultiplyPoint(b->Center() + engine::Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  } else if (c.Kind() == Kind::Sphere) {
    const auto* s = static_cast<const engine::SphereCollider*>(&c);
    float r = s->Radius();
    for (int i = 0; i < 8; ++i)
      pts[n++] = m.MultiplyPoint(s->Center() + engine::Vec3{i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r});
  } else if (c.Kind() == Kind::Capsule) {
    const auto* cap = static_cast<const engine::CapsuleCollider*>(&c);
    float r = cap->Radius(), hh = std::max(r, cap->Height() * 0.5f);
    engine::Vec3 h{r, r, r};
    if (cap->Direction() == 0) h.x = hh;
    if (cap->Direction() == 1) h.y = hh;
    if (cap->Direction() == 2) h.z = hh;
    for (int i = 0; i < 8; ++i)
      pts[n++] = m.MultiplyPoint(cap->Center() + engine::Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  } else {
    return false;
  }
  const float ref = WallAngle(pts[0]);
  float lo = 0, hi = 0, zNear = pts[0].z, zFar = pts[0].z;
  for (int i = 0; i < n; ++i) {
    float d = Wrap(WallAngle(pts[i]) - ref);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    zNear = std::min(zNear, pts[i].z);
    zFar = std::max(zFar, pts[i].z);
  }
  // A piece spanning the axis (a bar across the tube) covers every angle its corners sweep through.
  out.lo = ref + lo;
  out.hi = ref + hi;
  out.z = zNear;
  out.zFar = zFar;
  return true;
}

void CollectPieces(const engine::SceneObject* o, std::vector<engine::Handle<engine::Collider>>& out) {
  if (!o->ActiveInHierarchy()) return;
  for (size_t i = 0; i < o->BehaviourCount(); ++i)
    if (auto* c = dynamic_cast<engine::Collider*>(o->BehaviourAt(i)))
      if (o->CompareTag("ZA") || o->CompareTag("Jiasu")) out.emplace_back(c);
  for (size_t i = 0; i < o->ChildCount(); ++i) CollectPieces(o->Child(i), out);
}

}  // namespace

struct AutopilotSense {
  std::vector<engine::Handle<engine::Collider>> colliders;
  // The colliders by address, with their place in `colliders`, and the layers they lie on: for asking the
  // physics world which of them are near. Remade whenever `colliders` changes.
  std::vector<std::pair<const engine::Collider*, std::uint32_t>> byAddress;
  std::uint32_t layers = 0;
  std::vector<engine::Collider*> near;
  std::vector<std::uint32_t> nearOrder;
  std::vector<Piece> ahead;
  float lane = 0;
  bool haveLane = false;
  engine::Handle<engine::SceneObject> lastPickup;  // the controller's last spawned pickup, once looked at
};
static AutopilotSense gSense;

namespace {
void IndexColliders() {
  gSense.byAddress.clear();
  gSense.layers = 0;
  for (std::uint32_t i = 0; i < gSense.colliders.size(); ++i)
    if (const engine::Collider* c = gSense.colliders[i].Get()) {
      gSense.byAddress.emplace_back(c, i);
      if (c->Object()) gSense.layers |= engine::Layers::Mask(c->Object()->Layer());
    }
  std::sort(gSense.byAddress.begin(), gSense.byAddress.end());
}
}  // namespace

Autopilot::Autopilot(engine::Engine& engine, int races, std::uint64_t seed, LineSink out, LineSink progress)
    : engine_(engine), races_(races), out_(std::move(out)), progress_(std::move(progress)), seed_(seed) {
  rng_.Seed(seed ^ 0x5eedf00dULL);
  if (const char* dir = std::getenv("VELMORA_AUTOPLAY_SHOTS")) shotsDir_ = dir;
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

const char* Autopilot::MomentName(Options::Moment m) {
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

void Autopilot::StopAt(Options::Moment moment, int framesAfter) {
  stopAt_ = moment;
  stopAfter_ = framesAfter;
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
    progress_("race " + std::to_string(race_) + ": " + state);
    lastState_ = state;
  }
  // The moment to stop at: the player surging, over the line, offered a revive, leading, or facing obstacles.
  if (stopAt_ != Options::Moment::None) {
    bool now = false;
    switch (stopAt_) {
      case Options::Moment::Surge: now = k->Gc == GameCondition::Game && p && p->Pc == PlayerCondition::quicken; break;
      case Options::Moment::Finish: now = k->Gc == GameCondition::GameWin; break;
      case Options::Moment::Revive: now = k->Gc == GameCondition::Resuscitate; break;
      case Options::Moment::Lead: {
        auto* first = k->Gc == GameCondition::Game && !k->RanKing.empty() && k->RanKing[0]
                          ? k->RanKing[0]->Contestant.Get()
                          : nullptr;
        now = p && first && (first == p->Object() || first->FindChild("Player"));
        break;
      }
      case Options::Moment::Obstacles:
        // Counted into the race rather than from the moment: the frame that shows one is the picture.
        if (k->Gc == GameCondition::Game && p && raceFrames_ >= stopAfter_ && ObstacleAhead(*p))
          momentFrames_ = stopAfter_;
        break;
      case Options::Moment::None: break;
    }
    if ((momentFrames_ >= 0 && stopAt_ != Options::Moment::Obstacles) || now) ++momentFrames_;
    if (momentFrames_ >= stopAfter_) {
      done_ = true;
      engine_.Quit();
      return;
    }
  }
  // A simulated ad or a dialog may be up in any phase: the game waits for them.
  if (CloseAdsAndDialogs()) return;
  // After the results paid (or the revive was declined) the race ends once a fresh menu is up.
  if (phase_ == Phase::Reload) {
    if (phaseFrames_ > 60 * 20) Fail("race " + std::to_string(race_) + ": the menu does not come back after the payout");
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
      if (phase_ != Phase::Racing) {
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
        gSense.colliders.clear();
        gSense.byAddress.clear();
        gSense.ahead.clear();
        gSense.lane = 0;
        gSense.haveLane = false;
        lastPc_ = 1;
      }
      if (pointerHeld_) PointerTo(pointerX_, false);
      break;
    case GameCondition::Game:
      if (countdownSteps_ < 0) {
        // The countdown takes 0.02 off its timer of 4 once per physics step.
        countdownSteps_ = static_cast<int>(std::lround((4.0 - static_cast<double>(k->Stime倒计时)) / 0.02));
      }
      ++raceFrames_;
      if (p) {
        int pc = static_cast<int>(p->Pc);
        if (pc == static_cast<int>(PlayerCondition::quicken) && lastPc_ != pc) ++pickups_;
        lastPc_ = pc;
        // For the documentation's crash the racer, once a win is saved, is left to run into the obstacles.
        // So is a racer sent to be photographed at the revive offer.
        if ((!shotsDir_.empty() && ShotTaken("results-win") && !ShotTaken("results-crash")) ||
            stopAt_ == Options::Moment::Revive) {
          if (!pointerHeld_) PointerTo(static_cast<float>(engine::Device::ScreenWidth()) * 0.5f, true);
        } else {
          Steer(*k, *p);
        }
      }
      if (raceFrames_ > 60 * 60 * 10) Fail("race " + std::to_string(race_) + " did not finish in 10 minutes");
      break;
    case GameCondition::Resuscitate:
      if (pointerHeld_) PointerTo(pointerX_, false);
      // Waiting for the picture of the offer, the autopilot leaves it open.
      if (stopAt_ != Options::Moment::Revive) Revive(*k);
      break;
    case GameCondition::GameOver:
    case GameCondition::GameWin:
      if (pointerHeld_) PointerTo(pointerX_, false);
      if (p) Collect(*k, *p);
      break;
  }
}

void Autopilot::InMenu(GameKernel& k) {
  // Give the menu a moment, as a player would, then take a level-up the progress allows, then press start;
  // press again if nothing happened.
  if (phaseFrames_ < 20) return;
  if (TakeLevelUp(k)) return;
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
  engine::SceneObject* start = FindStart(k.main_gb);
  std::string err;
  if (!start || !engine::UIDriver::Tap(start, &err))
    progress_("race " + std::to_string(race_) + ": no start control to press yet" + (err.empty() ? "" : ": " + err));
}

bool Autopilot::ObstacleAhead(const Player& p) const {
  const float z = p.Object()->Position().z;
  for (const auto& h : gSense.colliders) {
    const engine::Collider* c = h.Get();
    Piece piece;
    if (c && c->Object()->CompareTag("ZA") && PieceOf(*c, piece) && piece.z - z > 100.f && piece.z - z < 200.f)
      return true;
  }
  return false;
}

double Autopilot::ChooseLane(const Player& p, double racerAngle) {
  const engine::Vec3 pos = p.Object()->Position();
  const float look = std::max(160.f, (p.MoveSpeed + 1.f) * 36.f);
  gSense.ahead.clear();
  // Only pieces that reach into the window below can count, and the physics world knows where every one is:
  // ask it for those (with room to spare), then look at them in the order they were collected, as a look
  // at every piece would (the costs below are sums).
  constexpr float kWide = 1e4f, kSpare = 2.f;
  engine_.GetSystem<engine::PhysicsWorld>().OverlapBox({-kWide, -kWide, pos.z - 7.f - kSpare},
                                                       {kWide, kWide, pos.z + look + 1.f + kSpare}, gSense.layers,
                                                       gSense.near);
  gSense.nearOrder.clear();
  for (const engine::Collider* c : gSense.near) {
    auto it = std::lower_bound(gSense.byAddress.begin(), gSense.byAddress.end(),
                               std::pair<const engine::Collider*, std::uint32_t>{c, 0});
    if (it != gSense.byAddress.end() && it->first == c) gSense.nearOrder.push_back(it->second);
  }
  std::sort(gSense.nearOrder.begin(), gSense.nearOrder.end());
  for (std::uint32_t index : gSense.nearOrder) {
    engine::Collider* c = index < gSense.colliders.size() ? gSense.colliders[index].Get() : nullptr;
    if (!c) continue;
    // A piece that lies wholly outside the window, judged by its centre and its reach (half its diagonal,
    // scaled), is not worth its eight corners; long wall pieces reach far from their centres.
    if (const engine::SceneObject* o = c->Object()) {
      const float cz = o->TransformPoint(c->Center()).z - pos.z;
      // A centre inside the window keeps the piece whatever its reach.
      if (!(cz >= -7.f && cz <= look + 1.f)) {
        const float reach = Reach(*c);
        if (cz + reach < -7.f || cz - reach > look + 1.f) continue;
      }
    }
    Piece piece;
    if (!PieceOf(*c, piece)) continue;
    // A long wall piece counts until its far end is behind, as near as the racer is to it.
    float dz = piece.z - pos.z;
    if (piece.zFar - pos.z < -6.f || dz > look) continue;
    piece.pickup = c->Object()->CompareTag("Jiasu");
    gSense.ahead.push_back(piece);
    // Keep z in the relative form from here on.
    gSense.ahead.back().z = std::max(dz, 0.f);
  }
  // The ball is about 3 units wide on a wall 27 units from the axis: keep 9 degrees of clearance.
  const float margin = 9.f;
  float best = 1e9f, bestA = static_cast<float>(racerAngle);
  for (int step = -36; step < 36; ++step) {
    const float a = static_cast<float>(step) * 5.f;
    float cost = 0.0025f * std::fabs(Wrap(a - static_cast<float>(racerAngle)));
    for (const Piece& pc : gSense.ahead) {
      const float w = 1.5f - pc.z / look;
      const float mid = (pc.lo + pc.hi) * 0.5f, half = (pc.hi - pc.lo) * 0.5f;
      const float d = std::fabs(Wrap(a - mid)) - half;
      if (pc.pickup) {
        if (d < 4.f) cost -= 0.25f * w;
      } else if (d < margin) {
        cost += w * (1.f + (margin - d) / margin);
      }
    }
    if (gSense.haveLane && std::fabs(Wrap(a - gSense.lane)) < 2.5f) cost -= 0.05f;  // hysteresis
    if (cost < best) {
      best = cost;
      bestA = a;
    }
  }
  gSense.lane = bestA;
  gSense.haveLane = true;
  return bestA;
}

void Autopilot::Steer(GameKernel& k, Player& p) {
  bool changed = false;
  if (gSense.colliders.empty() && raceFrames_ < 3) {
    for (engine::Scene* s : engine_.Scenes().Loaded())
      for (size_t i = 0; i < s->RootCount(); ++i) CollectPieces(s->Root(i), gSense.colliders);
    changed = true;
  }
  // Pickups appear during the race, one every five seconds; the autopilot goes for about half of them, so
  // that it still loses races now and then.
  if (engine::SceneObject* pickup = k.JiasuPrefab.Get(); pickup && pickup != gSense.lastPickup.Get()) {
    gSense.lastPickup = engine::Handle<engine::SceneObject>(pickup);
    // A pickup from the pool may have been looked at in an earlier turn: that look ends here, as it would
    // have with a destroyed one, and this turn is a new choice.
    std::erase_if(gSense.colliders, [pickup](const engine::Handle<engine::Collider>& h) {
      const engine::Collider* c = h.Get();
      return c && c->Object() && (c->Object() == pickup || c->Object()->IsChildOf(pickup));
    });
    if (rng_.Range(0, 2) == 0) CollectPieces(pickup, gSense.colliders);
    changed = true;
  }
  // Room for every piece at once and for the pickups to come, so that no list grows mid-race.
  if (gSense.colliders.capacity() < gSense.colliders.size() + 64)
    gSense.colliders.reserve(gSense.colliders.size() + 256);
  const size_t room = gSense.colliders.capacity();
  gSense.ahead.reserve(room);
  gSense.byAddress.reserve(room);
  gSense.nearOrder.reserve(room);
  if (changed) {
    IndexColliders();
    // Whatever else lies on those layers may come up too.
    gSense.near.reserve(std::max(room, engine_.GetSystem<engine::PhysicsWorld>().ColliderCount() + 256));
  }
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
  const float racerAngle = WallAngle(pos);
  float lane = gSense.lane;
  if (raceFrames_ % 3 == 1 || !gSense.haveLane) lane = static_cast<float>(ChooseLane(p, racerAngle));
  float delta = Wrap(lane - racerAngle);
  // Dragging right turns the racer by +RotaSpeed degrees per pixel about the tube's axis; find out which way
  // that moves it along the wall.
  const engine::Vec3 turned = engine::Quat::AngleAxis(10.f, {0, 0, 1}) * engine::Vec3{0, -27, 0};
  const float sense = WallAngle(turned) > 0 ? 1.f : -1.f;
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
  // and pays nothing (the line says so with "declined"). Shot runs always take it, to reach the results.
  bool& decided = reviveDecided_;
  bool& take = reviveTake_;
  if (!decided) {
    take = rng_.Range(0, 100) < 85 || !shotsDir_.empty();
    decided = true;
  }
  if (take && k.Continue_gb && k.Continue_gb->ActiveInHierarchy() && IsActiveButton(k.Continue_gb)) {
    if (engine::UIDriver::Tap(k.Continue_gb)) {
      revived_ = true;
      decided = false;
    }
    return;
  }
  if (k.Resurrection_gb) {
    engine::SceneObject* back = k.Resurrection_gb->FindChild("Back");
    if (back && back->ActiveInHierarchy()) {
      engine::SceneObject* b = IsActiveButton(back) ? back : nullptr;
      for (size_t i = 0; !b && i < back->ChildCount(); ++i)
        if (IsActiveButton(back->Child(i))) b = back->Child(i);
      if (b && engine::UIDriver::Tap(b)) {
        decided = false;
        // Declining loads a fresh main scene: the race ends as a loss without the results screen.
        EndWithoutResults(k);
      }
    }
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
      progress_("race " + std::to_string(race_) + ": dialog \"" + dialogs.OpenDialogs().back().content.message + "\"");
      dialogs.AnswerTop(0);
      adFrames_ = 0;
    }
    return true;
  }
  if (adFrames_ == 60) Shot("rewarded-ad");
  if (adFrames_ >= 90 && adFrames_ % 30 == 0) {
    std::string err;
    if (!engine::UIDriver::Tap(std::string(ad) + KXStandaloneAD::kBonusButton, &err))
      progress_("race " + std::to_string(race_) + ": cannot close the ad " + ad + ": " + err);
  }
  if (adFrames_ > 60 * 60) Fail("race " + std::to_string(race_) + ": the ad " + ad + " does not close");
  return true;
}

bool Autopilot::TakeLevelUp(GameKernel& k) {
  GamePref& pref = GamePref::sInstance();
  const bool open = k.LevelUp_gb && k.LevelUp_gb->ActiveInHierarchy();
  if (!open && pref.LevelUpNum() < 5.0f) return false;
  if (phaseFrames_ % 30 != 0) return true;
  std::string err;
  if (!open) {
    if (!engine::UIDriver::Tap(scenes::kLevelUpControl, &err))
      progress_("race " + std::to_string(race_) + ": cannot open the level-up panel: " + err);
  } else {
    Shot("levelup");
    const bool three = rng_.Range(0, 100) < 25;
    if (!engine::UIDriver::Tap(three ? scenes::kLevelUpThreeControl : scenes::kLevelUpOneControl, &err))
      progress_("race " + std::to_string(race_) + ": cannot take the level-up reward: " + err);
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
    wantTriple_ = rng_.Range(0, 100) < 30 || (!shotsDir_.empty() && !ShotTaken("rewarded-ad"));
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
  const size_t group = win_ ? 0 : 1;
  engine::SceneObject* g = group < k.GameItem_gb.size() ? k.GameItem_gb[group] : nullptr;
  if (!g || !g->ActiveInHierarchy()) {
    resultsShownAt_ = phaseFrames_;
    return;
  }
  const std::int64_t shown = phaseFrames_ - resultsShownAt_;
  if (shown < 45 || shown % 30 != 15) return;
  // The documentation's win is a first place, under the winner's banner.
  if (shown == 45 && (!win_ || PlayerPlace(k, p) == 1)) Shot(win_ ? "results-win" : "results-crash");
  // The triple control does nothing when no ad is ready: after one try the single payout is taken.
  const bool three = wantTriple_ && !triedTriple_;
  engine::SceneObject* control = g->FindChild(three ? "Three" : "One");
  std::string err;
  if (!control || !engine::UIDriver::Tap(control, &err)) {
    progress_("race " + std::to_string(race_) + ": cannot press the reward control" + (err.empty() ? "" : ": " + err));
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

// Saved in this run, or already in the directory from an earlier one.
bool Autopilot::ShotTaken(const char* name) const {
  if (std::find(shotsTaken_.begin(), shotsTaken_.end(), name) != shotsTaken_.end()) return true;
  return !shotsDir_.empty() && engine::Files::Exists(shotsDir_ + "/" + name + ".png");
}

void Autopilot::Shot(const char* name) {
  if (shotsDir_.empty() || ShotTaken(name)) return;
  std::string path = shotsDir_ + "/" + name + ".png", err;
  if (engine_.GetBackend().Capture(path, err)) {
    shotsTaken_.push_back(name);
    progress_("saved " + path);
    bool all = true;
    for (const char* n : {"results-win", "results-crash", "levelup", "rewarded-ad"}) all = all && ShotTaken(n);
    if (all) {
      done_ = true;
      engine_.Quit();
    }
  } else {
    progress_("cannot save " + path + ": " + err);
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
    if (stopAt_ != Options::Moment::None && momentFrames_ < 0) {
      Fail(std::string("no race reached the ") + MomentName(stopAt_) + " (try another --seed or more --races)");
      return;
    }
    done_ = true;
    engine_.Quit();
  }
}

}  // namespace app
