// The splash scene's builder and the shared-components template. The splash draws its own few pictures so
// that it appears at once; the game's art is drawn while "main" builds.
#include "scenes/SplashScene.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureGen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/platform/KXGlobalInitAI.h"
#include "framework/platform/share/KXShare.h"
#include "framework/ui/KXPosition.h"
#include "framework/ui/KXScreenFit.h"
#include "game/startup/VelmoraAI.h"
#include "scenes/Art/Art.h"

namespace scenes {

namespace {

using namespace engine;

// Builds the splash scene and registers it, along with the template of shared components.
// RegisterSplashScene hands BuildSplash to the engine's scene registry; when run, that builder
// fetches the sprites from Art, creates the camera, then the canvas with background, title,
// progress bar and caption, and last the loader object, which is given the bar's fill object.
// Small helpers place and size the canvas elements. The fitting and start-up helpers after the
// unnamed namespace are open to other scene builders too.
SpriteRef Picture(const char* name, TextureRef tex) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  // The name is set before the move below, because the parameter may no longer refer to the
  // texture afterwards.
  tex->name = name;
  s->texture = std::move(tex);
  return s;
}

struct SplashArt {
  SpriteRef sky, bar;  // the sky has the reference screen's shape: the background scales it to cover
};

// The function-local static draws the pictures on the first call and keeps both sprites for the
// rest of the run, so building the splash again reuses them.
const SplashArt& Art() {
  static const SplashArt a{
      Picture("SplashSky", TextureGen::VerticalGradient(72, 128, Color::RGB8(255, 170, 205), Color::RGB8(120, 200, 255))),
      art::RoundedCard("SplashBar", 17)};
  return a;
}

// The UIRect is attached here, so callers add only what the element shows or how it is positioned.
SceneObject* Place(SceneObject* parent, const char* name, Vec2 size) {
  SceneObject* o = parent->AddChild(name);
  o->AddBehaviour<UIRect>()->SetSizeDelta(size);
  return o;
}

// The position is a percentage on each axis plus a fixed vertical offset. The bar and the loading
// caption share 50, 18, and the caption's offset of 50 keeps them apart.
KXPositionAt* At(SceneObject* o, float xPercent, float yPercent, float offsetY = 0) {
  auto* p = o->AddBehaviour<KXPositionAt>();
  p->xPercent = xPercent;
  p->yPercent = yPercent;
  p->offsetY = offsetY;
  return p;
}

Text* Caption(SceneObject* parent, const char* name, const char* text, Vec2 size, int fontSize, Color c) {
  auto* t = Place(parent, name, size)->AddBehaviour<Text>(text);
  t->fontSize = fontSize;
  t->color = c;
  t->alignment = TextAlignment::MiddleCenter;
  return t;
}

void BuildSplash(Scene& scene) {
  const SplashArt& a = Art();
  SceneObject* cam = scene.CreateObject("SplashCamera");
  cam->SetTag("MainCamera");
  auto* c = cam->AddBehaviour<Camera>();
  c->SetOrthographic(true);
  c->SetBackgroundColor(Color::RGB8(255, 214, 236));
  FitCamera(cam);

  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddBehaviour<UIRect>();
  canvas->AddBehaviour<Canvas>();
  canvas->AddBehaviour<CanvasScaler>();
  FitCanvas(canvas);

  SceneObject* bg = Place(canvas, "Bg", {a.sky->Width(), a.sky->Height()});
  bg->AddBehaviour<Image>()->sprite = a.sky;
  bg->AddBehaviour<KXBg>();

  SceneObject* title = Place(canvas, "Title", {700, 240});
  At(title, 50, 62);
  // Same text, box and font size as "Name" below, but at (5, 35) against (0, 40), so the
  // translucent copy shows 5 units off on both axes.
  Caption(title, "Shadow", "VELMORA", {700, 120}, 110, Color(0.24f, 0.16f, 0.36f, 0.35f))
      ->Object()->SetLocalPosition({5, 35, 0});
  Caption(title, "Name", "VELMORA", {700, 120}, 110, Color::White())->Object()->SetLocalPosition({0, 40, 0});
  Caption(title, "Sub", "RACER", {700, 90}, 64, Color::RGB8(60, 40, 90))->Object()->SetLocalPosition({0, -50, 0});

  SceneObject* bar = Place(canvas, "Bar", {440, 34});
  At(bar, 50, 18);
  auto* back = bar->AddBehaviour<Image>();
  back->sprite = a.bar;
  back->type = ImageType::Sliced;
  back->color = Color(0.24f, 0.16f, 0.36f, 0.3f);
  // kSplashBar spells out the path "Canvas/Bar/Fill", so the names and nesting of these three
  // objects must change together with it.
  SceneObject* fillObj = Place(bar, "Fill", {440, 34});
  auto* fill = fillObj->AddBehaviour<Image>();
  fill->sprite = a.bar;
  fill->color = Color::White();
  fill->type = ImageType::Sliced;  // filled from the left with the bar's rounded ends
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  SceneObject* loading = Place(canvas, "Loading", {440, 50});
  At(loading, 50, 18, 50);
  auto* lt = loading->AddBehaviour<Text>("loading...");
  lt->fontSize = 30;
  lt->color = Color::RGB8(60, 40, 90);
  lt->alignment = TextAlignment::MiddleCenter;

  SceneObject* loader = scene.CreateObject("VelmoraAI");
  // The loader gets the fill object, not its parent "Bar", whose image is only the backdrop.
  loader->AddBehaviour<VelmoraAI>()->mProgressBar = fillObj;
  AddGlobalInit(scene);
}

}  // namespace

void FitCanvas(SceneObject* canvas) { canvas->AddBehaviour<KXCanvasRuntime>(); }

void FitCamera(SceneObject* camera) { camera->AddBehaviour<KXCameraSizeRuntime>(); }

void AddGlobalInit(Scene& scene) { scene.CreateObject("KXGlobalInitAI")->AddBehaviour<KXGlobalInitAI>(); }

void RegisterSplashScene(Engine& engine) {
  // The check makes a repeated call do nothing.
  if (!engine.Scenes().IsRegistered(kSplashScene)) engine.Scenes().Register(kSplashScene, BuildSplash);
}

void RegisterShareComponents(Resources& res) {
  // The lookup serves as an existence test, so the template is added once however often this is
  // called.
  if (res.LoadTemplate(KXGlobalInitAI::kShareComponents)) return;
  res.AddTemplate(KXGlobalInitAI::kShareComponents,
                  [](SceneObject& root) {
                    root.AddChild("ShowFPS")->AddBehaviour<KXShowFPS>();
                    root.AddChild("ScreenShot")->AddBehaviour<KXScreenShotNew>();
                  });
}

}  // namespace scenes
