// The stand-in shop scene: a camera, a canvas with a title and a back control that loads "main" again.
#include "scenes/ShopScene.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "scenes/Art/Art.h"
#include "scenes/SplashScene.h"

namespace scenes {

namespace {
using namespace engine;

// The back control's operation: the button sound, then the menu.
class ShopBack : public Behaviour {
 public:
  void Back() {
    if (GamePref::sInstance().IsMusic()) GamePool::BtnDown点击按钮(this);
    Engine::Get().Scenes().Load("main");
  }
};

Text* Label(SceneObject* parent, const char* name, const char* text, Vec2 pos, int size, Color c) {
  SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  r->SetSizeDelta({680, 120});
  r->SetAnchoredPosition(pos);
  auto* t = o->AddBehaviour<Text>(text);
  t->fontSize = size;
  t->color = c;
  t->alignment = TextAlignment::MiddleCenter;
  return t;
}

void BuildShop(Scene& scene) {
  SceneObject* cam = scene.CreateObject("ShopCamera");
  cam->SetTag("MainCamera");
  cam->AddBehaviour<Camera>()->SetBackgroundColor(Color::RGB8(255, 214, 236));
  FitCamera(cam);

  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddBehaviour<UIRect>();
  canvas->AddBehaviour<Canvas>();
  canvas->AddBehaviour<CanvasScaler>();
  FitCanvas(canvas);
  Label(canvas, "Title", "SKINS", {0, 420}, 90, Color::RGB8(90, 40, 120));
  Label(canvas, "Soon", "The skin shop opens soon.", {0, 200}, 44, Color::RGB8(120, 80, 140));

  SceneObject* back = canvas->AddChild("Back");
  auto* r = back->AddBehaviour<UIRect>();
  r->SetSizeDelta({420, 130});
  r->SetAnchoredPosition({0, -380});
  auto* im = back->AddBehaviour<Image>();
  im->sprite = art::Get().button;
  im->color = Color::RGB8(255, 90, 140);
  auto* op = back->AddBehaviour<ShopBack>();
  back->AddBehaviour<Button>()->onClick.AddListener([op] { op->Back(); });
  Label(back, "Text", "BACK", {0, 0}, 52, Color::White());
  AddGlobalInit(scene);
}
}  // namespace

void RegisterShopScene(engine::Engine& engine) {
  if (!engine.Scenes().IsRegistered("shop")) engine.Scenes().Register("shop", BuildShop);
}

}  // namespace scenes
