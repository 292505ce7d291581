// The racers' templates and scene pieces: the AI racer (24 ball models and trails, bump colliders, the head
// labels, crown and surge effect), the player's racer, the speed pickup and the finish line.
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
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
#include "scenes/Art/Motion.h"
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

// A little gold crown over the leader's ball: a band with five pearl-tipped points and a ruby in front.
SceneObject* Crown(SceneObject& parent) {
  const art::Art& a = art::Get();
  SceneObject* c = parent.AddChild("crown");
  c->SetLocalPosition({0, kBall + 2.2f, 0});
  c->AddBehaviour<crownRota>();  // turns slowly over the leader's head
  c->AddBehaviour<MeshRenderer>(MeshGen::SharedCylinder(1.7f, 1.1f, 16), a.crown);
  for (int i = 0; i < 5; ++i) {
    float ang = 72.f * static_cast<float>(i);
    float rad = ang * 3.14159265f / 180.f;
    SceneObject* spike = c->AddChild("Point");
    spike->SetLocalPosition({1.35f * std::sin(rad), 1.0f, 1.35f * std::cos(rad)});
    spike->SetLocalEulerAngles({0, ang, 45});
    spike->AddBehaviour<MeshRenderer>(MeshGen::SharedBox({0.9f, 0.9f, 0.3f}), a.crown);
    SceneObject* pearl = c->AddChild("Pearl");
    pearl->SetLocalPosition({1.35f * std::sin(rad), 1.8f, 1.35f * std::cos(rad)});
    pearl->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(0.32f, 8, 6), a.crownPearl);
  }
  SceneObject* gem = c->AddChild("Gem");
  gem->SetLocalPosition({0, 0, -1.7f});
  gem->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(0.4f, 8, 6), a.crownGem);
  c->SetActive(false);
  return c;
}

// The surge: bright sparks blown back from the ball, a pale sleeve of streaks behind it and a warm flare
// that breathes around it.
SceneObject* QuickenFx(SceneObject& parent) {
  SceneObject* q = parent.AddChild("Quicken");
  q->SetLocalEulerAngles({0, 180, 0});
  auto* ps = q->AddBehaviour<ParticleSystem>();
  ps->main.duration = 1;
  ps->main.loop = true;
  ps->main.startLifetime = 0.35f;
  ps->main.startSpeed = MinMaxFloat::Between(50, 80);
  ps->main.startSize = MinMaxFloat::Between(0.6f, 1.3f);
  ps->main.startColor = Color(1, 1, 0.85f, 1);
  ps->main.maxParticles = 80;
  ps->emission.rateOverTime = 200;
  ps->shape.type = ParticleShapeType::Cone;
  ps->shape.radius = kBall;
  ps->shape.angle = 12;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::Between(Color(1, 0.95f, 0.6f, 1), Color(1, 0.6f, 0.2f, 0));
  SceneObject* cone = q->AddChild("Flare");
  cone->SetLocalPosition({0, 0, 2});
  cone->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(kBall + 0.8f, 9, 16, false, {4, 1}), art::Get().windStreak);
  SceneObject* glow = q->AddChild("Glow");
  glow->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(kBall * 1.6f, 16, 10), art::Get().surgeGlow);
  glow->AddBehaviour<Pulse>()->speed = 18.f;
  q->SetActive(false);
  return q;
}

// The player's own surge adds speed lines: a wide sleeve of streaks round the tube's axis, from ahead of the
// ball to just in front of the chase camera, that flickers so the whole view rushes. Only the player's:
// an AI racer's would cover the screen from wherever it is.
void SpeedLines(SceneObject& quicken) {
  SceneObject* lines = quicken.AddChild("Lines");
  // The racer's local up points at the axis; the surge is turned half round, so its z runs backwards.
  lines->SetLocalPosition({0, -art::kRacerY, -60});
  lines->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(art::kTubeRadius - 8.f, 135, 24, true, {6, 1}),
                                    art::Get().speedLines);
  lines->AddBehaviour<Flicker>();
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

  // Head labels: a small world-space canvas over the ball (level badge, rank and name) on a dark pill, so
  // the white and gold type reads against any wall.
  SceneObject* canvas = ai->AddChild("Canvas");
  canvas->SetLocalPosition({0, kBall + 5.f, 0});
  canvas->SetLocalScale({0.04f, 0.04f, 0.04f});
  auto* rect = canvas->AddBehaviour<UIRect>();
  rect->SetSizeDelta({300, 120});
  canvas->AddBehaviour<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  // Legible ahead: the label keeps the size it has just ahead of the player's camera out to 400 units.
  auto* face = canvas->AddBehaviour<FaceCamera>();
  face->scale = 0.04f;
  face->keepSizeFrom = 80;
  face->keepSizeTo = 400;
  SceneObject* back = canvas->AddChild("Back");
  back->AddBehaviour<UIRect>()->SetSizeDelta({310, 110});
  auto* backIm = back->AddBehaviour<Image>();
  backIm->sprite = a.pill;
  backIm->type = ImageType::Sliced;
  backIm->color = Color(0.12f, 0.08f, 0.22f, 0.55f);
  backIm->raycastTarget = false;
  SceneObject* lv = canvas->AddChild("Level");
  lv->AddBehaviour<UIRect>()->SetSizeDelta({80, 80});
  lv->GetBehaviour<UIRect>()->SetAnchoredPosition({-110, 0});
  lv->AddBehaviour<Image>()->sprite = a.badges[0];
  auto label = [&](const char* name, Vec2 pos, int size, Color c) {
    SceneObject* o = canvas->AddChild(name);
    auto* r = o->AddBehaviour<UIRect>();
    r->SetSizeDelta({220, 54});
    r->SetAnchoredPosition(pos);
    auto* t = o->AddBehaviour<Text>();
    t->fontSize = size;
    t->color = c;
    t->alignment = TextAlignment::MiddleLeft;
  };
  label("RanKing", {40, 24}, 40, art::Art::kGold);
  label("name", {40, -22}, 36, Color::White());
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
  gem->SetLocalScale({1.2f, 1.2f, 1.9f});
  gem->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(2.f, 8, 4), art::Get().pickup);
  gem->AddBehaviour<goods>();
  // The glow: a soft unlit shell and a ring that breathe, brighter than anything on the wall.
  SceneObject* glow = item->AddChild("Glow");
  glow->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(4.2f, 16, 10), art::Get().pickupGlow);
  glow->AddBehaviour<Pulse>();
  SceneObject* halo = item->AddChild("Halo");
  halo->SetLocalEulerAngles({90, 0, 0});
  halo->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(5.f, 1.2f, 24, false), art::Get().pickupRing);
  halo->AddBehaviour<Pulse>()->amount = 0.3f;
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
  model->AddBehaviour<MenuTurn>();
  sphere->P = p;
  for (int s = 0; s < art::kSkinCount; ++s) sphere->Players.push_back(Ball(*model, "Ball" + std::to_string(s), s));
  SceneObject* trails = model->AddChild("Trail");
  for (int s = 0; s < art::kSkinCount; ++s) Trail(*trails, s);
  Crown(*model);
  Bumpers(*root, "P");
  SceneObject* surge = QuickenFx(*root);
  SpeedLines(*surge);
  p->Quicken.push_back(surge);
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
  // The celebration: the player's racer halts on the line and the chase camera waits 80 units behind it, so
  // the confetti fills the stretch between the two and the gate itself. A first burst fills the tube at once
  // (the results come up within half a second), a steady fall keeps it going; one system per colour and spot.
  SceneObject* zp = root->AddChild("zhipian");
  const Color papers[] = {art::Art::kGold, art::Art::kAccent, art::Art::kSky, art::Art::kMint, Color::White()};
  int n = 0;
  for (float z : {-30.f, -5.f, 22.f})
    for (Color c : papers) {
      SceneObject* o = zp->AddChild("Paper" + std::to_string(n++));
      o->SetLocalPosition({0, 4, z});
      auto* ps = o->AddBehaviour<ParticleSystem>();
      ps->main.duration = 3;
      ps->main.loop = true;
      ps->main.startLifetime = MinMaxFloat::Between(2.5f, 3.5f);
      ps->main.startSpeed = MinMaxFloat::Between(4, 14);
      ps->main.startSize = MinMaxFloat::Between(0.8f, 1.6f);
      ps->main.gravityModifier = 0.5f;
      ps->main.maxParticles = 60;
      ps->main.startColor = c;
      ps->main.simulationSpace = ParticleSpace::World;
      ps->emission.rateOverTime = 10;
      ps->emission.bursts.push_back({0.f, 30, 1, 0.01f});
      ps->shape.type = ParticleShapeType::Sphere;
      ps->shape.radius = 17;
    }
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
