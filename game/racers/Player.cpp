// The player's racer: per-frame steering and forward motion in the race, the menu reset, the speed states
// and the trigger reactions (obstacles, finish, AI bumps, pickups, the stop line). Also `Sphere`.
#include "game/racers/Player.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "framework/platform/KXVibrator.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/GameAI.h"
#include "game/racers/RaceLink.h"

namespace {

const engine::Vec3 kAxisZ{0, 0, 1};
const engine::Vec3 kOrigin{0, 0, 0};

// The number typed into the hidden test panel; 0 when the panel is missing or holds no number.
float TestPanelSpeed() {
  engine::SceneObject* o = engine::Find("Canvas/Cs/Speed/Text");
  engine::Text* t = o ? o->GetBehaviour<engine::Text>() : nullptr;
  if (!t) return 0;
  const std::string& s = t->text;
  // `from_chars` skips no leading blanks and accepts no plus sign, so both are stepped over by
  // hand.
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return 0;
  float v = 0;
  const char* first = s.data() + b;
  if (*first == '+') ++first;
  auto r = std::from_chars(first, s.data() + s.size(), v);
  // Words such as "inf" or "nan" parse without an error, hence the finite test. Trailing
  // characters are ignored: "8.5x" gives 8.5.
  return r.ec == std::errc() && std::isfinite(v) ? v : 0.f;
}

}  // namespace

// Outside test mode level 6 gives 5 * 0.2 + 7.7 = 8.7. The panel is read at each call: the player
// asks again in every menu frame, an AI racer once in its Start.
float RacerCruiseSpeed(int level) {
  float base = GamePref::sInstance().CeShi() ? TestPanelSpeed() : 7.7f;
  return static_cast<float>(level - 1) * 0.2f + base;
}

GameKernel* Player::Kernel() { return FindKernel(kernel_); }

void Player::Start() {
  if (engine::TrailRenderer* tr = TR.Get()) {
    tr->colorGradient.SetKeys(
        {{engine::Color{0.05882353f, 0.92156863f, 1.f, 1.f}, 0.f},
         {engine::Color{0.05882353f, 1.f, 0.f, 1.f}, 0.25f},
         {engine::Color{0.78431374f, 1.f, 0.7647059f, 1.f}, 1.f}},
        {{0.8980392f, 0.f}, {0.7058824f, 0.25f}, {0.39215687f, 1.f}});
  }
  ReserveEffects(Object());
  KXVibrator::Prepare();
}

void Player::Update() {
  GameKernel* gk = Kernel();
  if (!gk) return;
  if (gk->Gc == GameCondition::Game) PlayerRotation旋转();
  // Repeated in each menu frame, so a level or test speed changed there is in force when the race
  // begins; during the race the cruising speed stays as it is.
  if (gk->Gc == GameCondition::main) {
    Hp = 3;
    Level = GamePref::sInstance().Level();
    MaxMoveSpeed = RacerCruiseSpeed(Level);
    MoveSpeed = MaxMoveSpeed;
    Pc = PlayerCondition::regular;
  }
  if (gk->Gc == GameCondition::Game) PlayerMove玩家移动状态();
}

void Player::PlayerRotation旋转() {
  engine::SceneObject* self = Object();
  self->RotateAround(kOrigin, kAxisZ, HarmRota);
  HarmRota = BumpDecay(HarmRota);

  // Pointer (a finger is reported here too).
  if (engine::Input::PointerDown()) oldpos = engine::Input::PointerPosition().x;
  if (engine::Input::PointerHeld()) {
    newpos = engine::Input::PointerPosition().x;
    dispos = std::fabs(newpos - oldpos);
    // With the default factor of 0.5, a move of 12 to the right turns by 6, and one to the left by
    // -6.
    float turn = dispos * RotaSpeed;
    self->RotateAround(kOrigin, kAxisZ, newpos < oldpos ? -turn : turn);
  }

  // Touches.
  int touches = engine::Input::TouchCount();
  for (int i = 0; i < touches; ++i)
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began)
      oldpos = engine::Input::PointerPosition().x;
  // A moving finger turns the racer a second time, on top of the pointer's turn: the same 12 adds
  // 12 * 0.5 / 1.5 = 4, so 10 in all when no bump is left.
  if (touches > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Moved) {
    newpos = engine::Input::PointerPosition().x;
    dispos = std::fabs(newpos - oldpos);
    float turn = dispos * RotaSpeed / 1.5f;
    self->RotateAround(kOrigin, kAxisZ, newpos < oldpos ? -turn - HarmRota : HarmRota + turn);
  }
  // The next frame then measures only its own movement; without this a finger held still would go
  // on turning the racer.
  oldpos = newpos;
}

void Player::SetQuickenActive(bool on) {
  for (auto& q : Quicken)
    if (engine::SceneObject* o = q.Get()) o->SetActive(on);
}

// The states work as in `GameAI::AIMove`, but `revise` returns to the cruising speed itself. From
// 7.7 a hit brakes to 0.7 in seven frames and takes about 70 to recover; a surge reaches 19.7 in
// twelve and takes about 120 to fade.
void Player::PlayerMove玩家移动状态() {
  if (!isStop) Object()->Translate(engine::Vec3{0, 0, MoveSpeed + HarmMove}, engine::Space::Self);
  HarmMove = BumpDecay(HarmMove);
  switch (Pc) {
    case PlayerCondition::regular:
      MoveSpeed = MaxMoveSpeed;
      break;
    // A hit during a surge leaves the surge effects showing; the `revise` state that follows hides
    // them when it reaches the cruising speed.
    case PlayerCondition::impact:
      if (MoveSpeed >= 0.2f * MaxMoveSpeed) MoveSpeed -= 1;
      else Pc = PlayerCondition::revise;
      break;
    case PlayerCondition::quicken:
      if (MoveSpeed <= 2.5f * MaxMoveSpeed) {
        SetQuickenActive(true);
        MoveSpeed += 1;
      } else {
        Pc = PlayerCondition::revise;
      }
      break;
    case PlayerCondition::revise:
      if (MoveSpeed < MaxMoveSpeed) {
        MoveSpeed += 0.1f;
        if (MoveSpeed >= MaxMoveSpeed) {
          SetQuickenActive(false);
          MoveSpeed = MaxMoveSpeed;
          Pc = PlayerCondition::regular;
        }
      } else if (MoveSpeed > MaxMoveSpeed) {
        MoveSpeed -= 0.1f;
        if (MoveSpeed <= MaxMoveSpeed) {
          SetQuickenActive(false);
          MoveSpeed = MaxMoveSpeed;
          Pc = PlayerCondition::regular;
        }
      }
      break;
    default:
      break;
  }
}

void Player::InvincibleTime() {
  Stime无敌 -= engine::Time::DeltaTime();
  if (Stime无敌 <= 0) {
    iswudi = false;
    Stime无敌 = 3;
  }
}

void Player::OnTriggerContact(engine::Collider* own, engine::Collider* other) {
  if (own && own->Object() == Object()) OnTriggerEnter(other);
}

void Player::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* o = other->Object();
  const std::string& tag = other->Tag();
  if (tag == "ZA") {
    // Only the brake and the camera shake happen here; the hit point is taken by the obstacle
    // piece in `ZA::OnTriggerEnter`.
    if (!iswudi) {
      Pc = PlayerCondition::impact;
      if (engine::SceneObject* cam = CameraP.Get()) engine::Tweens::ShakeRotation(cam, 1.f, 5.f, 8, 90.f);
    }
  } else if (tag == "ZhongDian") {
    // Leaving the race state ends this racer's steering and motion in Update; `Sphere` moves its
    // own object on from there.
    if (GameKernel* gk = Kernel()) gk->Gc = GameCondition::GameWin;
    if (engine::SceneObject* parent = o->Parent())
      if (engine::SceneObject* z = parent->FindChild("zhipian")) z->SetActive(true);
    // With the capsule off, it cannot meet the finish again and advance the track number twice.
    if (auto* capsule = Object()->GetBehaviour<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    // A track number at the top of the int range stays there (a save written outside the game).
    if (const int track = GamePref::sInstance().TRACK(); track < INT32_MAX) GamePref::sInstance().TRACK(track + 1);
  } else if (tag == "A") {
    engine::SceneObject* parent = o->Parent();
    GameAI* ai = parent ? parent->GetBehaviour<GameAI>() : nullptr;
    if (!ai) return;
    // The player needs no swerve to push a rival sideways. The push is only stored here: the rival
    // spends it in its own FixedUpdate and AIMove.
    const std::string& n = o->Name();
    if (n == "Left") {
      ai->HarmRota = 5;
    } else if (n == "Right") {
      ai->HarmRota = -5;
    } else if (n == "down") {
      ai->HarmMove = 10;
      HarmMove = -10;
    }
  } else if (tag == "Jiasu") {
    GameKernel* gk = Kernel();
    if (gk && gk->Gc == GameCondition::Game) Pc = PlayerCondition::quicken;
    if (engine::SceneObject* cam = CameraP.Get()) engine::Tweens::ShakeRotation(cam, 1.f, 2.f, 5, 90.f);
    if (GamePref::sInstance().IsVibrate()) KXVibrator::Vibrate(50);
  } else if (tag == "Stop") {
    // Ends the forward motion only; steering and the speed states go on.
    isStop = true;
  }
}

void Sphere::Start() {
  int skin = GamePref::sInstance().SphereNum();
  // Model i and the child "Trail/i" both belong to skin i, so the order of `Players` has to match
  // the trail names. A skin number outside the list shows no model, and nothing rolls.
  for (size_t i = 0; i < Players.size(); ++i) {
    bool on = static_cast<int>(i) == skin;
    if (engine::SceneObject* m = Players[i].Get()) {
      m->SetActive(on);
      if (on) active_ = m;
    }
    std::string path = "Trail/" + std::to_string(i);
    if (engine::SceneObject* t = Object()->FindChild(path)) t->SetActive(on);
  }
}

void Sphere::Update() {
  GameKernel* gk = FindKernel(kernel_);
  if (!gk) return;
  engine::SceneObject* ball = active_.Get();
  if (gk->Gc == GameCondition::Game) {
    if (ball && P) ball->Rotate(engine::Vec3{1, 0, 0}, 2 * P->MoveSpeed, engine::Space::Self);
  } else if (gk->Gc == GameCondition::GameWin) {
    // The roll of 10 for an advance of 5 keeps the ratio of two to one used during the race.
    Object()->Translate(engine::Vec3{0, 0, 5}, engine::Space::Self);
    if (ball) ball->Rotate(engine::Vec3{1, 0, 0}, 10, engine::Space::Self);
  }
}
