// The AI racer: level badge and cruising speed at the start, the look-ahead swerve, forward motion with the
// brake and surge states, the bump turn at the physics rate and the trigger reactions. Also `AIRotation`.
#include "game/racers/GameAI.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/race/GameKernel.h"
#include "game/racers/Player.h"
#include "game/racers/RaceLink.h"

namespace {
// Turns go round the world z axis through the origin, so a swerve carries the racer around the
// course axis at an unchanged distance from it.
const engine::Vec3 kAxisZ{0, 0, 1};
const engine::Vec3 kOrigin{0, 0, 0};
}  // namespace

// Refreshes the public raw pointer from the cached handle at each call, so use `GK` right after a
// call and do not rely on it across frames.
GameKernel* GameAI::Kernel() {
  GameKernel* k = FindKernel(kernel_);
  GK = k;
  return k;
}

void GameAI::Start() {
  Player = engine::Find("Player");
  Kernel();
  Quicken = Object()->FindChild("Quicken");
  if (engine::SceneObject* badge = Object()->FindChild("Canvas/Level")) {
    // Level 1 takes index 0; with five badges, level 7 gives min(6, 4) = 4. The emptiness test
    // also keeps `size() - 1` from wrapping.
    if (auto* im = badge->GetBehaviour<engine::Image>(); im && !Level_sp.empty()) {
      // Levels beyond the last badge show the last one.
      size_t i = Level <= 0 ? 0 : std::min(static_cast<size_t>(Level - 1), Level_sp.size() - 1);
      im->sprite = Level_sp[i];
    }
  }
  // Taken once, so `Level` has to be set before Start runs: a later change reaches neither the
  // badge nor the cruising speed.
  MaxMoveSpeed = RacerCruiseSpeed(Level);
  ReserveEffects(Object());
}

void GameAI::Update() {
  engine::SceneObject* self = Object();
  // True while the player is ahead: obstacles then neither brake this racer nor cost it hit points
  // (`ZA` reads the flag too). Without a player the last value stands.
  if (engine::SceneObject* p = Player.Get()) iswudi = p->Position().z > self->Position().z;
  GameKernel* gk = Kernel();
  if (gk && gk->Gc == GameCondition::Game) {
    Ray射线检测障碍();
    self->RotateAround(kOrigin, kAxisZ, RotaSpeed);
  }
  // Steering stops with the race, but forward motion goes on in the win state, so the rivals keep
  // running after the player has finished.
  if (gk && (gk->Gc == GameCondition::Game || gk->Gc == GameCondition::GameWin)) AIMove();
  if (Hp <= 0) {
    Hp = 0;
    self->SetActive(false);
  }
}

void GameAI::FixedUpdate() { HarmRotaion强制旋转(); }

// A push of 5 turns the racer by 5, 4.2, 3.4, 2.6, 1.8, 1 and 0.2, about 18.2 over seven physics
// steps.
void GameAI::HarmRotaion强制旋转() {
  Object()->RotateAround(kOrigin, kAxisZ, HarmRota);
  HarmRota = BumpDecay(HarmRota);
}

void GameAI::Ray射线检测障碍() {
  if (engine::Physics::Raycast(Object()->Position(), engine::Vec3{0, 0, 1}, hit, 200.f, LayerMask)) {
    OnFront躲避角度();
    Stime自然动作 = 0;
    return;
  }
  // The way is clear, so the next obstacle will pick a side anew. The swerve fades by 2 a frame
  // from the positive side and by 1 from the negative: 6 is gone in three frames, -6 in six.
  Count闪避中 = 0;
  if (RotaSpeed > 0) {
    RotaSpeed -= 2;
    if (RotaSpeed <= 0) {
      RotaSpeed = 0;
      Aj = AIJudgement::Mediocrity;
    }
  } else if (RotaSpeed < 0) {
    RotaSpeed += 1;
    if (RotaSpeed >= 0) {
      RotaSpeed = 0;
      Aj = AIJudgement::Mediocrity;
    }
  }
}

void GameAI::OnFront躲避角度() {
  // The first frame that sees an obstacle only picks a side and clears the old swerve; the turn
  // builds up from the next one.
  if (Count闪避中 == 0) {
    engine::Tweens::Kill(Object());
    Count闪避中 = 1;
    Count方向 = engine::Random::Range(0, 2);
    RotaSpeed = 0;
  } else if (Count闪避中 == 1) {
    // Level 1 gains 0.2 a frame and needs about 30 frames to reach the limit of 6; level 5 and
    // above need about six.
    float b = Level <= 1 ? 0.2f : Level == 2 ? 0.4f : Level == 3 ? 0.6f : Level == 4 ? 0.8f : 1.0f;
    if (Count方向 == 0) {
      RotaSpeed = std::min(RotaSpeed + b, 6.f);
      Aj = AIJudgement::Attack;
    } else if (Count方向 == 1) {
      RotaSpeed = std::max(RotaSpeed - b, -6.f);
      Aj = AIJudgement::Attack;
    }
  }
}

// Moves first and then works out the speed, so a state change is felt one frame later. At a cruise
// of 7.7 a hit brakes to 0.7, and a surge climbs to 19.7, the first step above 2.5 * 7.7 = 19.25.
void GameAI::AIMove() {
  if (!isStop) Object()->Translate(engine::Vec3{0, 0, MoveSpeed + HarmMove + MoveBuff}, engine::Space::Self);
  HarmMove = BumpDecay(HarmMove);
  engine::SceneObject* q = Quicken.Get();
  switch (Ac) {
    case AICondition::regular:
      MoveSpeed = MaxMoveSpeed;
      break;
    case AICondition::impact:
      if (MoveSpeed >= 0.2f * MaxMoveSpeed) MoveSpeed -= 1;
      else Ac = AICondition::revise;
      break;
    case AICondition::quicken:
      if (MoveSpeed <= 2.5f * MaxMoveSpeed) {
        MoveSpeed += 1;
        if (q) q->SetActive(true);
      } else {
        Ac = AICondition::revise;
      }
      break;
    case AICondition::revise:
      // Back toward 5, not toward the cruising speed: the next frame in `regular` jumps to it.
      if (MoveSpeed < 5.f) {
        MoveSpeed += 0.1f;
        if (MoveSpeed >= 5.f) {
          MoveSpeed = 5.f;
          if (q) q->SetActive(false);
          Ac = AICondition::regular;
        }
      } else if (MoveSpeed > 5.f) {
        MoveSpeed -= 0.1f;
        if (MoveSpeed <= 5.f) {
          MoveSpeed = 5.f;
          if (q) q->SetActive(false);
          Ac = AICondition::regular;
        }
      }
      break;
    default:
      break;
  }
}

void GameAI::OnTriggerContact(engine::Collider* own, engine::Collider* other) {
  if (own && own->Object() == Object()) OnTriggerEnter(other);
}

void GameAI::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* o = other->Object();
  const std::string& tag = other->Tag();
  const std::string& n = o->Name();
  if (tag == "ZA") {
    if (!iswudi) Ac = AICondition::impact;
  } else if (tag == "P") {
    engine::SceneObject* parent = o->Parent();
    ::Player* p = parent ? parent->GetBehaviour<::Player>() : nullptr;
    if (!p) return;
    // The "down" exchange works at any time, the side pushes only during a swerve. Between two AI
    // racers all three need the swerve.
    if (n == "down") {
      p->HarmMove = 10;
      HarmMove = -10;
    } else if (Aj == AIJudgement::Attack) {
      if (n == "Left") p->HarmRota = 5;
      else if (n == "Right") p->HarmRota = -5;
    }
  } else if (tag == "A") {
    if (Aj != AIJudgement::Attack) return;
    engine::SceneObject* parent = o->Parent();
    GameAI* a = parent ? parent->GetBehaviour<GameAI>() : nullptr;
    if (!a) return;
    if (n == "down") {
      a->HarmMove = 10;
      HarmMove = -10;
    } else if (n == "Left") {
      a->HarmRota = 5;
    } else if (n == "Right") {
      a->HarmRota = -5;
    }
  } else if (tag == "Jiasu") {
    GameKernel* gk = Kernel();
    if (gk && gk->Gc == GameCondition::Game) Ac = AICondition::quicken;
  } else if (tag == "Stop") {
    isStop = true;
  } else if (tag == "ZhongDian") {
    if (engine::SceneObject* parent = o->Parent())
      if (engine::SceneObject* z = parent->FindChild("zhipian")) z->SetActive(true);
  }
}

void AIRotation::Start() {
  if (engine::SceneObject* parent = Object()->Parent()) ai_ = parent->GetBehaviour<GameAI>();
}

void AIRotation::Update() {
  GameKernel* gk = FindKernel(kernel_);
  GameAI* ai = ai_.Get();
  if (!gk || !ai) return;
  if (gk->Gc == GameCondition::Game || gk->Gc == GameCondition::GameWin || gk->Gc == GameCondition::GameOver)
    Object()->Rotate(engine::Vec3{1, 0, 0}, 2 * ai->MoveSpeed, engine::Space::Self);
}
