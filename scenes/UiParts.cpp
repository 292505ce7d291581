// The interface builders shared by the menu, the HUD and the results.
#include "scenes/UiParts.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "scenes/Art/Art.h"
#include "scenes/Art/Motion.h"

namespace scenes::ui {

using namespace engine;

// Leaves the anchors and pivot at UIRect's defaults. The other overload takes an object that
// already exists and sets both itself.
SceneObject* Rect(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

SceneObject* Fill(SceneObject* parent, const std::string& name) {
  SceneObject* o = parent->AddChild(name);
  auto* r = o->AddBehaviour<UIRect>();
  // With the anchors on opposite corners the size delta is added to the parent's size, so the zero
  // below means exactly as large as the parent and follows it when it resizes.
  r->SetAnchors({0, 0}, {1, 1});
  r->SetSizeDelta({0, 0});
  return o;
}

// Resets the type only when it was Sliced, so an image set to Filled keeps that type when given a
// frameless or null sprite. The sprite is moved last because its slice is read first.
void SetPicture(Image* im, SpriteRef sprite) {
  if (sprite && !sprite->slice.Empty()) im->type = ImageType::Sliced;
  else if (im->type == ImageType::Sliced) im->type = ImageType::Simple;
  im->sprite = std::move(sprite);
}

Image* Pic(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size, SpriteRef sprite, Color c) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* im = o->AddBehaviour<Image>();
  SetPicture(im, std::move(sprite));
  im->color = c;
  im->raycastTarget = false;
  return im;
}

Text* Label(SceneObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
            int fontSize, Color c, TextAlignment al) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* t = o->AddBehaviour<Text>(text);
  t->fontSize = fontSize;
  t->color = c;
  t->alignment = al;
  return t;
}

Button* PressButton(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 pos, Vec2 size,
                    Color c, std::function<void()> onClick, int fontSize, SpriteRef sprite) {
  // Settled before the lip is made, so the lip and the face share one picture even when the caller
  // passed null.
  if (!sprite) sprite = art::Get().button;
  // The lip is added before the button so that it lies beneath it, showing as an 8-unit edge. A
  // colour of (1, 0.5, 0.2) gives a lip of (0.7, 0.35, 0.15) with the same alpha.
  Image* lip = Pic(parent, name + "Lip", {pos.x, pos.y - 8}, size, sprite, Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.75f, c.a));
  SceneObject* o = Rect(parent, name, pos, size);
  // The lip is the button's sibling, not its child, so switching the button off would not reach it
  // by itself; ShowWith is given the lip for that.
  o->AddBehaviour<ShowWith>()->other = lip->Object();
  auto* im = o->AddBehaviour<Image>();
  SetPicture(im, std::move(sprite));
  im->color = c;
  auto* b = o->AddBehaviour<Button>();
  // An empty function is not registered, since calling one throws; such a button starts without a
  // listener.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  Label(o, "Text", caption, {0, 0}, size, fontSize, Color::White());
  return b;
}

SceneObject* HintDot(SceneObject* control, Vec2 size) {
  // For a control of 200 x 100 the dot's centre is at (88, 38); being 34 wide, it sticks out 5
  // units past the right and top edges.
  Image* im = Pic(control, "tip", {size.x * 0.5f - 12, size.y * 0.5f - 12}, {34, 34}, art::Get().disc,
                  Color::RGB8(255, 50, 60));
  Label(im->Object(), "Text", "!", {0, 0}, {34, 34}, 26, Color::White());
  im->Object()->SetActive(false);
  return im->Object();
}

Text* LeftLabel(SceneObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
                int fontSize, Color c) {
  Text* t = Label(parent, name, text, pos, size, fontSize, c, TextAlignment::MiddleLeft);
  if (auto* r = t->Object()->GetBehaviour<UIRect>()) {
    // With the pivot at the left edge, a label 300 wide placed at x = 100 spans 100 to 400,
    // whatever the length of its text.
    r->SetPivot({0, 0.5f});
    r->SetAnchoredPosition(pos);
  }
  return t;
}

engine::UIRect* Rect(engine::SceneObject* o, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                     engine::Vec2 pos, engine::Vec2 size) {
  auto* r = o->AddBehaviour<engine::UIRect>();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return r;
}

// Unlike Pic, this leaves raycastTarget at its default, which the full-screen panels and the
// buttons built with it depend on to receive taps.
engine::Image* AddImage(engine::SceneObject* o, engine::SpriteRef sprite, engine::Color tint) {
  auto* im = o->AddBehaviour<engine::Image>();
  SetPicture(im, std::move(sprite));
  im->color = tint;
  return im;
}

engine::Text* AddLabel(engine::SceneObject* parent, const char* name, const char* text, int size, engine::Color c) {
  engine::SceneObject* o = parent->AddChild(name);
  Rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = o->AddBehaviour<engine::Text>(text);
  t->fontSize = size;
  t->alignment = engine::TextAlignment::MiddleCenter;
  t->color = c;
  return t;
}

}  // namespace scenes::ui
