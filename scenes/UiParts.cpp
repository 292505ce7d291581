// The interface builders shared by the menu, the HUD and the results.
#include "scenes/UiParts.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace scenes::ui {

using namespace engine;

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
  r->SetAnchors({0, 0}, {1, 1});
  r->SetSizeDelta({0, 0});
  return o;
}

Image* Pic(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size, SpriteRef sprite, Color c) {
  SceneObject* o = Rect(parent, name, pos, size);
  auto* im = o->AddBehaviour<Image>();
  im->sprite = std::move(sprite);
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

}  // namespace scenes::ui
