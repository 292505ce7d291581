// Obstacle behaviours: the piece's contacts (hit points, bursts in the racer's skin colours, the remover),
// the root's own colour, the pop-ups and the spinner.
#include "game/racers/ZA.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "framework/platform/KXVibrator.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "game/race/GameKernel.h"
#include "game/racers/AQZA.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "game/racers/RaceLink.h"

int AQZA::CountZAColor = 0;

namespace {

struct BurstRow {
  int from[3];
  int to[3];
};

// Row s: the burst colours of skin s, start and end of the particles' lives.
constexpr BurstRow kBurstColours[24] = {
    {{0, 255, 139}, {255, 0, 255}},    {{255, 0, 255}, {255, 0, 255}},    {{255, 255, 0}, {255, 66, 66}},
    {{255, 0, 99}, {255, 0, 174}},     {{255, 142, 0}, {255, 0, 0}},      {{255, 255, 255}, {255, 180, 180}},
    {{0, 149, 255}, {134, 51, 255}},   {{255, 255, 255}, {17, 17, 17}},   {{146, 255, 0}, {255, 255, 255}},
    {{0, 139, 255}, {255, 56, 56}},    {{255, 186, 83}, {255, 56, 56}},   {{238, 255, 83}, {17, 17, 17}},
    {{255, 100, 83}, {17, 17, 17}},    {{83, 255, 169}, {169, 0, 0}},     {{255, 84, 194}, {255, 255, 255}},
    {{255, 255, 255}, {0, 0, 0}},      {{255, 0, 0}, {255, 206, 0}},      {{86, 86, 86}, {255, 255, 255}},
    {{53, 180, 255}, {255, 255, 255}}, {{0, 165, 15}, {255, 255, 255}},   {{129, 0, 174}, {255, 255, 255}},
    {{199, 199, 199}, {0, 0, 129}},    {{255, 0, 0}, {0, 0, 201}},        {{0, 0, 161}, {255, 0, 0}},
};

engine::Color Rgb(const int c[3]) {
  return engine::Color{c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1.f};
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

engine::Renderer* PieceRenderer(engine::SceneObject* piece) {
  if (auto* r = piece->GetBehaviour<engine::Renderer>()) return r;
  return piece->GetBehaviourInChildren<engine::Renderer>(true);
}

// The pop-up shared by both animators: the race colour (or the obstacle's own from level 10) and the grow.
void PopUp(engine::SceneObject* piece, AQZA* az, engine::Vec3 scale) {
  if (az && !az->ZAColor.empty()) {
    int i = AQZA::CountZAColor;
    if (GamePref::sInstance().Level() > 9) {
      engine::SceneObject* root = piece->Parent();
      ZACollision* zc = root ? root->GetBehaviour<ZACollision>() : nullptr;
      i = zc ? zc->Count颜色 : 0;
    }
    if (i >= 0 && i < static_cast<int>(az->ZAColor.size()))
      if (auto* r = PieceRenderer(piece)) r->SetSharedMaterial(az->ZAColor[static_cast<size_t>(i)]);
  }
  engine::Tweens::Scale(piece, scale, 0.5f)->SetEase(engine::Ease::InOutExpo);
}

AQZA* FindCatalogue() {
  engine::SceneObject* o = engine::Find("GameKernel");
  return o ? o->GetBehaviour<AQZA>() : nullptr;
}

}  // namespace

bool BurstGradient(int s, engine::Gradient& out) {
  if (s < 0 || s >= 24) return false;
  const BurstRow& row = kBurstColours[s];
  out.SetKeys({{Rgb(row.from), 0.f}, {Rgb(row.to), 1.f}}, {{1.f, 0.f}, {0.5f, 1.f}});
  return true;
}

// ---- piece ----

namespace {

// The root of this piece's obstacle, when it runs its pieces' checks.
ZACollision* DrivingRoot(engine::SceneObject* piece) {
  engine::SceneObject* root = piece->Parent();
  return root ? root->GetBehaviour<ZACollision>() : nullptr;
}

}  // namespace

void ZA::Start() {
  ZAPrefab = FindCatalogue();
  if (ZACollision* root = DrivingRoot(Object())) {
    root->Drive(this);
    LeaveUpdateLoop();
  }
}

void ZA::Update() {
  GameKernel* gk = FindKernel(kernel_);
  if (gk && gk->Gc == GameCondition::main)
    if (engine::SceneObject* root = Object()->Parent()) engine::Destroy(root);
}

void ZA::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::SceneObject* o = other->Object();
  const std::string& tag = other->Tag();
  if (tag == "GameP") {
    ::Player* p = o->GetBehaviourInParent<::Player>();
    if (!p) return;
    if (p->Hp > 1 || p->iswudi) Player玩家碎块颜色(other);
    if (GamePref::sInstance().IsVibrate()) KXVibrator::Vibrate(50);
    if (!p->iswudi) p->Hp -= 1;
  } else if (tag == "GameA") {
    GameAI* a = o->GetBehaviourInParent<GameAI>();
    if (!a) return;
    if (!a->iswudi) a->Hp -= 1;
    AI电脑碎块颜色(other);
  } else if (tag == "ZADead") {
    if (engine::SceneObject* root = Object()->Parent()) {
      if (auto* zc = root->GetBehaviour<ZACollision>()) zc->Count可碰撞次数 = 1;
      engine::Destroy(root);
    }
  }
}

void ZA::Burst(engine::Collider* other, int skin) {
  engine::ParticleSystem* ps = GamePool::ZADead障碍销毁(this);
  zadead = ps;
  if (!ps) return;
  BurstGradient(skin, ps->colorOverLifetime.color);
  ps->Object()->SetPosition(other->Object()->Position());
}

void ZA::Player玩家碎块颜色(engine::Collider* other) {
  if (GamePref::sInstance().IsMusic()) GamePool::CollisionMusic碰撞音效(this);
  Burst(other, GamePref::sInstance().SphereNum());
}

void ZA::AI电脑碎块颜色(engine::Collider* other) {
  GameAI* a = other->Object()->GetBehaviourInParent<GameAI>();
  Burst(other, a ? a->Count模型 : -1);
}

// ---- obstacle root ----

void ZACollision::Start() {
  az = FindCatalogue();
  int n = az ? static_cast<int>(az->ZAColor.size()) : 0;
  Count颜色 = engine::Random::Range(0, n);
}

void ZACollision::Drive(ZA* piece) { pieces_.emplace_back(piece); }

void ZACollision::Drive(ZAPopUp* popUp) {
  popUps_.push_back({popUp, popUp->Player, popUp->Reach(), popUp->Object()->Position().z});
  onePlayer_ = onePlayer_ && popUps_.back().player.RawUnchecked() == popUps_.front().player.RawUnchecked();
  nearestStale_ = true;
}

void ZACollision::Release(ZAPopUp* popUp) {
  std::erase_if(popUps_, [popUp](const Waiting& w) { return w.popUp == popUp; });
  nearestStale_ = true;
}

namespace {
// How far ahead of the player a waiting pop-up is looked at: its reach and a hair of slack for rounding.
double Window(const float z, double reach) { return reach + 1.0 + std::fabs(z) * 1e-6; }
}  // namespace

void ZACollision::Update() {
  // Each piece's own rule, once for all of them: in the menu state the first piece that would run destroys
  // its parent, and the rest have nothing left to do.
  GameKernel* gk = pieces_.empty() ? nullptr : FindKernel(kernel_);
  if (gk && gk->Gc == GameCondition::main)
    for (auto& h : pieces_)
      if (ZA* piece = h.Get(); piece && piece->IsActiveAndEnabled()) {
        if (engine::SceneObject* parent = piece->Object()->Parent()) engine::Destroy(parent);
        break;
      }
  if (popUps_.empty()) return;
  // The pop-ups' checks, each as the piece would make it in its own update.
  engine::SceneObject* self = Object();
  const std::uint64_t version = self->TransformVersion();
  if (self->TakeChildMoved() || version != placedVersion_) {
    placedVersion_ = version;
    for (Waiting& w : popUps_) w.z = w.popUp->Object()->Position().z;
    nearestStale_ = true;
  }
  if (nearestStale_) {
    nearest_ = std::numeric_limits<double>::infinity();
    for (const Waiting& w : popUps_) nearest_ = std::min(nearest_, static_cast<double>(w.z) - Window(w.z, w.reach));
    nearestStale_ = false;
  }
  // With one player for all, an obstacle still far ahead of it has nothing to look at this frame.
  if (onePlayer_)
    if (engine::SceneObject* p = popUps_.front().player.Get(); p && p->Position().z < nearest_ - 1.0) return;
  engine::SceneObject* player = nullptr;
  float playerZ = 0;
  size_t keep = 0;
  for (size_t i = 0; i < popUps_.size(); ++i) {
    const Waiting& w = popUps_[i];
    bool done = false;
    if (engine::SceneObject* p = w.player.Get()) {
      if (p != player) {
        player = p;
        playerZ = p->Position().z;
      }
      // The window is a hair wider than the reach: the exact test below decides.
      if (static_cast<double>(w.z) - playerZ < Window(w.z, w.reach)) {
        ZAPopUp* u = w.popUp;
        done = u->Count动画一次 != 0;
        if (!done && u->Enabled() && u->Object()->ActiveInHierarchy() && u->Due(w.z, playerZ)) {
          engine::Engine::Get().Guard(u, "Update", [u] { u->Pop(); });
          done = true;
        }
      }
    }
    if (!done) popUps_[keep++] = w;
  }
  if (keep != popUps_.size()) nearestStale_ = true;
  popUps_.resize(keep);
}

// ---- pop-ups ----

void ZAPopUp::Start() {
  ZAColor = FindCatalogue();
  engine::SceneObject* self = Object();
  MyScale = self->LocalScale();
  self->SetLocalScale(engine::Vec3{0, 0, 0});
  Player = engine::Find("Player");
  if (ZACollision* root = DrivingRoot(self)) {
    root_ = root;
    root->Drive(this);
    LeaveUpdateLoop();
  }
}

// Runs only for a piece outside an obstacle root; the root checks its own pieces.
void ZAPopUp::Update() {
  if (Count动画一次 != 0) return;
  engine::SceneObject* p = Player.Get();
  if (!p) return;
  if (Due(Object()->Position().z, p->Position().z)) Pop();
}

void ZAPopUp::Pop() {
  Count动画一次 = 1;
  PopUp(Object(), ZAColor, MyScale);
  LeaveUpdateLoop();  // popped once and for all: nothing is left to check
}

void ZAPopUp::OnDestroy() {
  if (ZACollision* root = root_.Get()) root->Release(this);
}

void ZAAnimator::Start() {
  // The distance first: the root reads it when the piece hands its check over.
  if (engine::SceneObject* parent = Object()->Parent()) {
    float z = parent->LocalScale().z;
    if (Near(z, 10)) dis = 980;
    else if (Near(z, 30)) dis = 1180;
    else if (Near(z, 50)) dis = 1380;
  }
  ZAPopUp::Start();
}

// ---- spinner ----

void ZARotation::Start() { Count随机方向 = engine::Random::Range(1, 3); }

void ZARotation::Update() {
  Object()->Rotate(engine::Vec3{0, 0, 1}, Count随机方向 == 1 ? 1.f : -1.f, engine::Space::Self);
}
