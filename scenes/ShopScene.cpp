// The shop scene "shop": 24 skins in a grid of four by six. Each skin is shown as the racer's own ball, its
// material and its trail colours, circling in its cell; over it the canvas lays the cell's button, its
// price tag (with the tier marker that lights when the balance affords the tier) and its selected and
// not-selected frames. The camera is orthographic with 100 reference units to a world unit, and the
// camera's and the canvas's fitting keep it so on any screen shape: the balls stay in their cells.
#include "scenes/ShopScene.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshGen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/progression/SetupCon.h"
#include "game/progression/ShopKernel.h"
#include "game/progression/ZMoney.h"
#include "scenes/Art/Art.h"
#include "scenes/SplashScene.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {
using namespace engine;
using namespace scenes::ui;
using art::Art;

constexpr float kCellW = 170, kCellH = 150;
constexpr float kTop = 400;

Vec2 CellCentre(int skin) {
  const int col = skin % 4, row = skin / 4;
  return {(static_cast<float>(col) - 1.5f) * kCellW, kTop - static_cast<float>(row) * kCellH};
}

// A shop ball circles slowly in its cell so that its trail shows.
class ShopBall : public Behaviour {
 public:
  Vec3 centre{};
  float phase = 0;
  void Update() override {
    const float t = static_cast<float>(Time::TimeSinceStart()) * 2.4f + phase;
    Object()->SetPosition(centre + Vec3{0.22f * std::cos(t), 0.12f * std::sin(t), 0});
  }
};

void BuildBall(Scene& scene, int skin) {
  const Art& a = art::Get();
  const Vec2 c = CellCentre(skin);
  SceneObject* ball = scene.CreateObject("Ball" + std::to_string(skin));
  const float scale = 0.13f;
  SceneObject* model = ball->AddChild("Model");
  model->SetLocalScale({scale, scale, scale});
  model->AddBehaviour<MeshRenderer>(MeshGen::SharedSphere(art::kBallRadius, 20, 14), a.skin[static_cast<size_t>(skin)]);
  auto* tr = ball->AddChild("Trail")->AddBehaviour<TrailRenderer>();
  tr->time = 0.45f;
  tr->startWidth = art::kBallRadius * 1.6f * scale;
  tr->endWidth = 0.03f;
  tr->minVertexDistance = 0.03f;
  tr->colorGradient = Gradient::Between(a.skinA[static_cast<size_t>(skin)].WithAlpha(0.8f),
                                        a.skinB[static_cast<size_t>(skin)].WithAlpha(0.f));
  auto* spin = ball->AddBehaviour<ShopBall>();
  spin->centre = {c.x / 100.f, (c.y + 14.f) / 100.f, 0};
  spin->phase = static_cast<float>(skin) * 0.9f;
  ball->SetPosition(spin->centre);
}

// One cell: the button, the frames, the price tag and its tier marker.
void BuildCell(SceneObject* grid, ShopKernel& shop, std::vector<SceneObject*>& tierMarkers, int skin) {
  const Art& a = art::Get();
  SceneObject* cell = Rect(grid, "Skin" + std::to_string(skin), CellCentre(skin), {kCellW - 12, kCellH - 10});
  auto* im = cell->AddBehaviour<Image>();
  SetPicture(im, a.tile);
  im->color = Color(1, 1, 1, 0.22f);
  // The buttons NotP, NotP1 ... NotP23 in order.
  using Op = void (ShopKernel::*)();
  static constexpr Op kOps[ShopKernel::kSkins] = {
      &ShopKernel::NotP,   &ShopKernel::NotP1,  &ShopKernel::NotP2,  &ShopKernel::NotP3,  &ShopKernel::NotP4,
      &ShopKernel::NotP5,  &ShopKernel::NotP6,  &ShopKernel::NotP7,  &ShopKernel::NotP8,  &ShopKernel::NotP9,
      &ShopKernel::NotP10, &ShopKernel::NotP11, &ShopKernel::NotP12, &ShopKernel::NotP13, &ShopKernel::NotP14,
      &ShopKernel::NotP15, &ShopKernel::NotP16, &ShopKernel::NotP17, &ShopKernel::NotP18, &ShopKernel::NotP19,
      &ShopKernel::NotP20, &ShopKernel::NotP21, &ShopKernel::NotP22, &ShopKernel::NotP23};
  ShopKernel* k = &shop;
  const Op op = kOps[skin];
  cell->AddBehaviour<Button>()->onClick.AddListener([k, op] { (k->*op)(); });

  Image* notOk = Pic(cell, "NotOk", {0, 0}, {kCellW - 12, kCellH - 10}, a.tile, Color(1, 1, 1, 0.0f));
  Image* okFrame = Pic(cell, "BuyOk", {0, 0}, {kCellW - 4, kCellH - 2}, a.tile, Color(Art::kGold.r, Art::kGold.g, Art::kGold.b, 0.45f));
  Image* ok = Pic(okFrame->Object(), "Badge", {0, -50}, {120, 34}, a.pill, Art::kGold);
  Label(ok->Object(), "Text", Language::UseChinese() ? "使用中" : "IN USE", {0, 0}, {120, 34}, 22, Color::White());
  okFrame->Object()->SetActive(false);
  shop.NotOk.push_back(notOk->Object());
  shop.BuyOk.push_back(okFrame->Object());

  Image* tag = Pic(cell, "NeedMoney", {0, -50}, {140, 36}, a.pill, Color(0.12f, 0.08f, 0.22f, 0.7f));
  Pic(tag->Object(), "Coin", {-48, 0}, {26, 26}, a.coin);
  Label(tag->Object(), "Price", std::to_string(ShopKernel::Price(skin)), {12, 0}, {100, 34}, 24, Color::White());
  // The tier marker: a green glow round the tag while the balance affords this tier.
  Image* marker = Pic(tag->Object(), "Tier", {0, 0}, {150, 44}, a.pill, Color(Art::kMint.r, Art::kMint.g, Art::kMint.b, 0.55f));
  marker->Object()->SetSiblingIndex(0);
  marker->Object()->SetActive(false);
  tierMarkers.push_back(marker->Object());
  shop.NeedMoney.push_back(tag->Object());
}

void BuildShop(Scene& scene) {
  auto& rs = RenderWorld::Get().Settings();
  rs.fog = false;
  rs.ambientColor = Color(0.62f, 0.6f, 0.66f);
  SceneObject* cam = scene.CreateObject("ShopCamera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 0, -20});
  auto* c = cam->AddBehaviour<Camera>();
  c->SetOrthographic(true);
  c->SetOrthographicSize(6.4f);
  c->SetClipPlanes(0.5f, 100);
  c->SetBackgroundColor(Color::RGB8(255, 214, 236));
  FitCamera(cam);  // with the canvas's fitting below, a world unit stays 100 reference units
  SceneObject* light = scene.CreateObject("Light");
  light->SetEulerAngles({35, -20, 0});
  light->AddBehaviour<Light>(Color::White(), 0.8f);
  for (int i = 0; i < ShopKernel::kSkins; ++i) BuildBall(scene, i);

  const Art& a = art::Get();
  const bool cn = Language::UseChinese();
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->SetLayer(5);
  canvas->AddBehaviour<UIRect>();
  canvas->AddBehaviour<Canvas>();
  canvas->AddBehaviour<CanvasScaler>();
  FitCanvas(canvas);
  Label(canvas, "TitleShadow", cn ? "皮肤" : "SKINS", {4, 525}, {680, 110}, 84, Color(Art::kInk.r, Art::kInk.g, Art::kInk.b, 0.45f));
  Label(canvas, "Title", cn ? "皮肤" : "SKINS", {0, 530}, {680, 110}, 84, Color::White());

  SceneObject* coins = Rect(canvas, "Jinbi", {-250, 600}, {56, 56});
  Pic(canvas, "JinbiBack", {-150, 600}, {280, 66}, a.pill, Color(0.12f, 0.08f, 0.22f, 0.4f))->Object()->SetSiblingIndex(0);
  coins->AddBehaviour<Image>()->sprite = a.coin;
  coins->AddBehaviour<ZMoney>()->Money_text =
      Label(coins, "Num", "0", {125, 0}, {200, 56}, 36, Color::White(), TextAlignment::MiddleLeft);

  SceneObject* kernelObj = scene.CreateObject("ShopKernel");
  kernelObj->SetActive(false);  // its fields first, then its set-up
  auto* shop = kernelObj->AddBehaviour<ShopKernel>();
  auto* tip = kernelObj->AddBehaviour<ShopTip>();
  SceneObject* grid = Rect(canvas, "Grid", {0, 0}, {720, 1280});
  std::vector<SceneObject*> markers;
  for (int i = 0; i < ShopKernel::kSkins; ++i) BuildCell(grid, *shop, markers, i);
  // Markers by tier: skins 1-3, 4-8, 9-15 and 16-23 (skin 0 is owned from the start, its tag never shows).
  for (int i = 1; i < ShopKernel::kSkins; ++i) {
    auto& tier = i <= 3 ? tip->tip_200 : i <= 8 ? tip->tip_600 : i <= 15 ? tip->tip_1000 : tip->tip_2500;
    tier.push_back(markers[static_cast<size_t>(i)]);
  }

  ShopKernel* k = shop;
  PressButton(canvas, "Back", cn ? "返回" : "BACK", {0, -480}, {380, 90}, Color::RGB8(255, 90, 140),
              [k] { k->Back返回(); }, 46);
  kernelObj->SetActive(true);
  AddGlobalInit(scene);
}
}  // namespace

void RegisterShopScene(engine::Engine& engine) {
  if (!engine.Scenes().IsRegistered("shop")) engine.Scenes().Register("shop", BuildShop);
}

}  // namespace scenes
