// The racers' templates and scene pieces: the AI racer (24 ball models and trails, bump colliders, the head
// labels, crown and surge effect), the player's racer, the speed pickup and the finish line.
#include <string>

#include "engine/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshGen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/racers/Dressing.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "scenes/Art/Art.h"
#include "scenes/Templates/Racers.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;
constexpr float kBall = art::kBallRadius;

// The skin's ball model (named by the caller) and its trail.
SceneObject* Ball(SceneObject& parent, const std::string& name, int skin) {
  SceneObject* b = parent.AddChild(name);
  b->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(kBall, 20, 14), art::Get().skin[static_cast<size_t>(skin)]);
  b->SetActive(false);
  return b;
}

TrailRenderer* Trail(SceneObject& trails, int skin) {
  SceneObject* t = trails.AddChild(std::to_string(skin));
  auto* tr = t->AddBehaviour<TrailRenderer>();
  tr->time = 0.35f;
  tr->startWidth = kBall * 1.6f;
  tr->endWidth = 0.2f;
  tr->minVertexDistance = 2.f;
  const art::Art& a = art::Get();
  tr->colorGradient = Gradient::Between(a.skinA[static_cast<size_t>(skin)].WithAlpha(0.8f),
                                        a.skinB[static_cast<size_t>(skin)].WithAlpha(0.f));
  t->SetActive(false);
  return tr;
}

// The three bump colliders; their parent is the object with the racer's behaviour.
void Bumpers(SceneObject& racer, const char* tag) {
  struct B {
    const char* name;
    Vec3 pos, size;
  };
  const B bumps[] = {{"Left", {-kBall, 0, 0}, {1.5f, 4, 5}},
                     {"Right", {kBall, 0, 0}, {1.5f, 4, 5}},
                     {"down", {0, 0, -kBall}, {4, 4, 1.5f}}};
  for (const B& b : bumps) {
    SceneObject* o = racer.AddChild(b.name);
    o->SetTag(tag);
    o->SetLocalPosition(b.pos);
    o->AddBehaviour<BoxCollider>(b.size);
  }
}

// A little gold crown over the leader's ball.
SceneObject* Crown(SceneObject& parent) {
  SceneObject* c = parent.AddChild("crown");
  c->SetLocalPosition({0, kBall + 2.2f, 0});
  c->AddBehaviour<MeshRenderer>(MeshGen::SharedCylinder(1.6f, 1.4f, 5), art::Get().crown);
  c->AddBehaviour<crownRota>();
  c->SetActive(false);
  return c;
}

// The surge: streaks blown back from the ball.
SceneObject* QuickenFx(SceneObject& parent) {
  SceneObject* q = parent.AddChild("Quicken");
  q->SetLocalEulerAngles({0, 180, 0});
  auto* ps = q->AddBehaviour<ParticleSystem>();
  ps->main.duration = 1;
  ps->main.loop = true;
  ps->main.startLifetime = 0.25f;
  ps->main.startSpeed = 60;
  ps->main.startSize = MinMaxFloat::Between(0.3f, 0.7f);
  ps->main.startColor = Color(1, 1, 0.8f, 0.9f);
  ps->main.maxParticles = 30;
  ps->emission.rateOverTime = 80;
  ps->shape.type = ParticleShapeType::Cone;
  ps->shape.radius = kBall;
  ps->shape.angle = 10;
  SceneObject* cone = q->AddChild("Flare");
  cone->SetLocalPosition({0, 0, 3});
  cone->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(kBall + 0.6f, 6, 12, false), art::Get().windStreak);
  q->SetActive(false);
  return q;
}

void BuildAI(SceneObject& root) {
  const art::Art& a = art::Get();
  SceneObject* ai = root.AddChild("AI");
  ai->SetTag("GameA");
  ai->SetLocalPosition({0, art::kRacerY, 0});
  auto* g = ai->AddBehaviour<GameAI>();
  g->LayerMask = Layers::Mask(kObstacleLayer);
  g->Level_sp = a.badges;
  ai->AddBehaviour<PhysicsBody>();
  ai->AddBehaviour<SphereCollider>(kBall);
  for (int s = 0; s < art::kSkinCount; ++s) Ball(*ai, "Player " + std::to_string(s), s)->AddBehaviour<AIRotation>();
  SceneObject* trails = ai->AddChild("Trail");
  for (int s = 0; s < art::kSkinCount; ++s) Trail(*trails, s);
  Bumpers(*ai, "A");
  Crown(*ai);
  QuickenFx(*ai);

  // Head labels: a small world-space canvas over the ball (level badge, rank and name).
  SceneObject* canvas = ai->AddChild("Canvas");
  canvas->SetLocalPosition({0, kBall + 5.f, 0});
  canvas->SetLocalScale({0.04f, 0.04f, 0.04f});
  auto* rect = canvas->AddBehaviour<UIRect>();
  rect->SetSizeDelta({300, 120});
  canvas->AddBehaviour<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  SceneObject* lv = canvas->AddChild("Level");
  lv->AddBehaviour<UIRect>()->SetSizeDelta({56, 56});
  lv->GetBehaviour<UIRect>()->SetAnchoredPosition({-110, 0});
  lv->AddBehaviour<Image>()->sprite = a.badges[0];
  auto label = [&](const char* name, Vec2 pos, int size, Color c) {
    SceneObject* o = canvas->AddChild(name);
    auto* r = o->AddBehaviour<UIRect>();
    r->SetSizeDelta({200, 50});
    r->SetAnchoredPosition(pos);
    auto* t = o->AddBehaviour<Text>();
    t->fontSize = size;
    t->color = c;
    t->alignment = TextAlignment::MiddleLeft;
  };
  label("RanKing", {20, 22}, 34, art::Art::kGold);
  label("name", {20, -20}, 30, Color::White());
}

void BuildJiasu(SceneObject& root) {
  // The root is placed and turned by the course builder; the item under it faces the player so that its
  // own drift carries it towards the racers.
  SceneObject* item = root.AddChild("Item");
  item->SetLocalEulerAngles({-90, 0, 0});
  item->SetTag("Jiasu");
  item->AddBehaviour<Jiasu_Daoju>();
  item->AddBehaviour<SphereCollider>(3.5f);
  SceneObject* gem = item->AddChild("Gem");
  gem->SetLocalScale({1, 1, 1.6f});
  gem->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(2.f, 8, 4), art::Get().pickup);
  gem->AddBehaviour<goods>();
  SceneObject* halo = item->AddChild("Halo");
  halo->SetLocalEulerAngles({90, 0, 0});
  halo->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(3.4f, 1.f, 16, false), art::Get().pickupGlow);
}

}  // namespace

RacerTemplates RegisterRacers(Resources& res) {
  RacerTemplates t;
  t.ai = res.AddTemplate("AI", BuildAI);
  t.jiasu = res.AddTemplate("Jiasu", BuildJiasu);
  return t;
}

SceneObject* BuildPlayer(Scene& scene) {
  const art::Art& a = art::Get();
  SceneObject* root = scene.CreateObject("Player");
  root->SetTag("GameP");
  root->SetPosition({0, art::kRacerY, 0});
  auto* p = root->AddBehaviour<Player>();
  p->RotaSpeed = 0.35f;
  root->AddBehaviour<PhysicsBody>();
  root->AddBehaviour<CapsuleCollider>(kBall * 0.95f, kBall * 2.4f, 2);
  auto* tr = root->AddBehaviour<TrailRenderer>();
  tr->time = 0.3f;
  tr->startWidth = 1.2f;
  tr->endWidth = 0;
  tr->minVertexDistance = 2.f;
  p->TR = tr;

  SceneObject* model = root->AddChild("Player");
  auto* sphere = model->AddBehaviour<Sphere>();
  sphere->P = p;
  for (int s = 0; s < art::kSkinCount; ++s) sphere->Players.push_back(Ball(*model, "Ball" + std::to_string(s), s));
  SceneObject* trails = model->AddChild("Trail");
  for (int s = 0; s < art::kSkinCount; ++s) Trail(*trails, s);
  Crown(*model);
  Bumpers(*root, "P");
  p->Quicken.push_back(QuickenFx(*root));
  (void)a;
  return root;
}

SceneObject* BuildFinish(Scene& scene) {
  const art::Art& a = art::Get();
  SceneObject* root = scene.CreateObject("ZhongDian");
  // The gate: a chequered ring on the wall, a banner stripe and the trigger across the whole tube.
  SceneObject* ring = root->AddChild("Gate");
  ring->SetLocalPosition({0, 0, -6});
  ring->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(art::kTubeRadius - 0.2f, 12, 36, true, {8, 1}), a.finish);
  SceneObject* band = root->AddChild("Band");
  band->SetLocalPosition({0, 0, 8});
  band->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(art::kTubeRadius - 0.3f, 3, 36, true), a.finishStripe);
  SceneObject* line = root->AddChild("Line");
  line->SetTag("ZhongDian");
  line->AddBehaviour<BoxCollider>(Vec3{2 * art::kTubeRadius, 2 * art::kTubeRadius, 4});
  // The celebration: confetti bursting from the gate once the player crosses.
  SceneObject* zp = root->AddChild("zhipian");
  zp->SetLocalPosition({0, -10, 20});
  zp->SetLocalEulerAngles({-60, 0, 0});
  auto* ps = zp->AddBehaviour<ParticleSystem>();
  ps->main.duration = 3;
  ps->main.loop = true;
  ps->main.startLifetime = 2.5f;
  ps->main.startSpeed = MinMaxFloat::Between(20, 45);
  ps->main.startSize = MinMaxFloat::Between(0.6f, 1.4f);
  ps->main.gravityModifier = 2;
  ps->main.maxParticles = 300;
  ps->main.startColor = art::Art::kGold;
  ps->emission.rateOverTime = 90;
  ps->shape.angle = 45;
  ps->shape.radius = 12;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::Between(art::Art::kAccent, art::Art::kSky);
  zp->SetActive(false);
  // Beyond the line: the racers stop rolling here.
  SceneObject* stop = root->AddChild("Stop");
  stop->SetTag("Stop");
  stop->SetLocalPosition({0, 0, 400});
  stop->AddBehaviour<BoxCollider>(Vec3{2 * art::kTubeRadius, 2 * art::kTubeRadius, 10});
  // Far ahead until the course builder places it: moving in from behind would sweep it through the racers.
  root->SetPosition({0, 0, 200000});
  return root;
}

}  // namespace scenes
