// The interface driver: taps, drags, typing and key presses through the scripted input queue.
#include "engine/ui/UIDriver.h"

#include "engine/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Plays a user's part by queuing input events on the engine's InputState, with delays that spread
// them over successive frames. Taps by object or path first go through ScreenCenterOf, which
// checks that there is something on screen to hit and finds its centre. The calls only queue
// events, so their effect shows once the engine has processed that input.
InputEvent Event(InputEvent::Type t, Vec2 p = {}) {
  InputEvent e{t, p, Key::None, 0, {}, {}};
  return e;
}
}  // namespace

bool UIDriver::ScreenCenterOf(const SceneObject* obj, Vec2& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) return fail("no active object to tap");
  UIRect* r = obj->GetBehaviour<UIRect>();
  if (!r) return fail(obj->Path() + " has no interface rectangle");
  Canvas* c = r->RootCanvas();
  if (!c) return fail(obj->Path() + " is not under a canvas");
  // Lays out first, so the rectangle read next reflects changes made since the last layout.
  Engine::Get().GetSystem<UISystem>().LayoutNow();
  Rect2 s = r->ScreenRect();
  if (s.width <= 0 || s.height <= 0) return fail(obj->Path() + " has no area on screen");
  out = s.Center();
  return true;
}

bool UIDriver::ScreenCenterOf(std::string_view path, Vec2& out, std::string* error) {
  SceneObject* o = Find(path);
  if (!o) {
    if (error) *error = "no active object at " + std::string(path);
    return false;
  }
  return ScreenCenterOf(o, out, error);
}

void UIDriver::TapAt(Vec2 p) {
  InputState& in = Engine::Get().InputData();
  in.Queue(Event(InputEvent::Type::PointerDown, p), 0);
  // The release gets a later delay than the press, so the two do not fall together.
  in.Queue(Event(InputEvent::Type::PointerUp, p), 1);
}

bool UIDriver::Tap(const SceneObject* obj, std::string* error) {
  Vec2 p;
  // On failure nothing is queued, and the reason is left in error if the caller passed one.
  if (!ScreenCenterOf(obj, p, error)) return false;
  TapAt(p);
  return true;
}

bool UIDriver::Tap(std::string_view path, std::string* error) {
  Vec2 p;
  if (!ScreenCenterOf(path, p, error)) return false;
  TapAt(p);
  return true;
}

void UIDriver::Drag(Vec2 from, Vec2 to, int frames) {
  // At least one step is needed, since the count divides the path below.
  if (frames < 1) frames = 1;
  InputState& in = Engine::Get().InputData();
  in.Queue(Event(InputEvent::Type::PointerDown, from), 0);
  // The moves start after the press and end exactly at the target: with 4 frames from x 0 to 100
  // they fall at 25, 50, 75 and 100 with delays 1 to 4, and the release follows at 5.
  for (int i = 1; i <= frames; ++i)
    in.Queue(Event(InputEvent::Type::PointerMove, Vec2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames))), i);
  in.Queue(Event(InputEvent::Type::PointerUp, to), frames + 1);
}

bool UIDriver::IsTappable(std::string_view path) {
  SceneObject* o = Find(path);
  Vec2 p;
  if (!o || !ScreenCenterOf(o, p)) return false;
  SceneObject* hit = Engine::Get().GetSystem<UISystem>().Raycast(p);
  // A hit on a descendant counts, such as a label lying over its button; another object covering
  // the centre makes the answer false.
  return hit && (hit == o || hit->IsChildOf(o));
}

void UIDriver::Type(std::string_view text) {
  // The whole string travels in one event, so it arrives as a single piece of typed text.
  InputEvent e = Event(InputEvent::Type::Text);
  e.text = std::string(text);
  Engine::Get().InputData().Queue(std::move(e), 0);
}

void UIDriver::PressKey(Key key) {
  InputState& in = Engine::Get().InputData();
  InputEvent down = Event(InputEvent::Type::KeyDown);
  down.key = key;
  InputEvent up = Event(InputEvent::Type::KeyUp);
  up.key = key;
  in.Queue(down, 0);
  in.Queue(up, 1);
}

}  // namespace engine
