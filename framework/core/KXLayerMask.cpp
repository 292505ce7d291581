// KXLayerMask: the layer map read from the project's layer names, the pop-up layers handed to scenes, and the
// layers of objects created inside them.
#include "framework/core/KXLayerMask.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/core/KXLog.h"

namespace {

// The engine whose scenes the table and the unload handler belong to.
std::uint64_t gTableEngine = 0;
// Serial of the engine that already has the unload handler. A new engine has another serial, so
// the handler is registered again there, once per engine.
std::uint64_t gUnloadEngine = 0;

// Gives log messages a context object; a missing scene or one without roots yields null, which
// KXLog prints as "null".
engine::SceneObject* FirstRoot(const engine::Scene* scene) {
  return scene && scene->RootCount() > 0 ? scene->Root(0) : nullptr;
}

}  // namespace

// All access to the table goes through here, because the serial check on entry is what discards
// ids left from a previous engine. With no engine the serial counts as 0, which also clears
// entries of an earlier one.
std::map<int, GameLayerMaskType>& KXLayerMask::SceneTable() {
  static std::map<int, GameLayerMaskType> table;
  engine::Engine* e = engine::Engine::Current();
  const std::uint64_t serial = e ? e->Serial() : 0;
  if (serial != gTableEngine) {
    table.clear();
    gTableEngine = serial;
  }
  return table;
}

// Built afresh on each call and returned by value, so callers keep the result in a local before
// using iterators into it. If two layers carry the same member name, emplace keeps the first, the
// lower index.
std::map<GameLayerMaskType, int> KXLayerMask::getDictionary() {
  std::map<GameLayerMaskType, int> out;
  for (int i = 8; i < engine::Layers::kCount; ++i) {
    const std::string& name = engine::Layers::Name(i);
    if (name.empty() || !KXEnum::HasEnumFromString<GameLayerMaskType>(name)) continue;
    out.emplace(KXEnum::EnumFromString<GameLayerMaskType>(name), i);
  }
  return out;
}

// The name is tested before conversion, since converting an unknown name throws; false therefore
// covers both an unknown name and a member without a layer.
bool KXLayerMask::hasLayerMask(std::string_view maskName) {
  if (!KXEnum::HasEnumFromString<GameLayerMaskType>(maskName)) return false;
  return getDictionary().count(KXEnum::EnumFromString<GameLayerMaskType>(maskName)) > 0;
}

// The map holds only indices from 8 up, so a result of 0 cannot be confused with a layer that was
// found.
int KXLayerMask::getLayerMask(std::string_view maskName) {
  const auto member = KXEnum::EnumFromString<GameLayerMaskType>(maskName);
  const auto d = getDictionary();
  auto it = d.find(member);
  return it == d.end() ? 0 : it->second;
}

int KXLayerMask::getLayerMask(GameLayerMaskType layer) {
  const auto d = getDictionary();
  auto it = d.find(layer);
  if (it == d.end())
    throw std::out_of_range("KXLayerMask: no layer is named " + KXEnum::EnumToString(layer));
  return it->second;
}

void KXLayerMask::CreateSceneUnloadedCallback() {
  engine::Engine* e = engine::Engine::Current();
  if (!e || gUnloadEngine == e->Serial()) return;
  gUnloadEngine = e->Serial();
  e->Scenes().OnSceneUnloaded([](engine::Scene& s) { RemovePopupSceneLayer(&s); });
}

// On false, out is left untouched.
bool KXLayerMask::TryGetSceneLayer(const engine::Scene* scene, GameLayerMaskType& out) {
  if (!scene) return false;
  auto& t = SceneTable();
  auto it = t.find(scene->Id());
  if (it == t.end()) return false;
  out = it->second;
  return true;
}

// A scene without a canvas takes no member and is left as it was. With several canvases the first
// found is used, and a missing or surplus camera is logged without stopping the assignment.
void KXLayerMask::SetPopupSceneLayer(engine::Scene* scene, bool aIsChangeZ) {
  if (!scene) return;
  CreateSceneUnloadedCallback();
  auto& table = SceneTable();
  if (table.count(scene->Id())) {
    KXLog::LogError("以及存在场景索引值", FirstRoot(scene));
    return;
  }
  engine::Canvas* canvas = nullptr;
  for (size_t i = 0; i < scene->RootCount(); ++i) {
    engine::Canvas* c = scene->Root(i)->GetBehaviourInChildren<engine::Canvas>();
    if (!c) continue;
    if (!canvas) canvas = c;
    else KXLog::LogError("一个场景不可以存在两个画布，不知如何处理", c->Object());
  }
  if (!canvas) return;
  engine::SceneObject* canvasObj = canvas->Object();
  std::vector<engine::Camera*> cameras;
  canvasObj->GetBehavioursInChildren<engine::Camera>(cameras);
  if (cameras.empty()) KXLog::LogError("一个画布下面需要存在一个摄像机，不知如何处理", canvasObj);
  else if (cameras.size() > 1) KXLog::LogError("一个画布下面不能存在多个摄像机，不知如何处理", cameras[1]->Object());
  engine::Camera* cam = cameras.empty() ? nullptr : cameras[0];

  // Starts from main and takes the highest member still held, so gaps are not refilled: if main+1
  // and main+2 are held and main+1 unloads, the next scene gets main+3. Once the highest unloads,
  // its value is free again.
  int m = static_cast<int>(GameLayerMaskType::main);
  for (auto& [id, member] : table) m = std::max(m, static_cast<int>(member));
  if (m == static_cast<int>(GameLayerMaskType::POPUP9)) {
    KXLog::LogError("用完9个POPUP值了", canvasObj, scene->Name());
    return;
  }
  const auto member = static_cast<GameLayerMaskType>(m + 1);
  // Must come before the layer call below, which looks the scene up in this table and would
  // otherwise fall back on the scene's name.
  table[scene->Id()] = member;
  SetGameObjectLayerForCreateGameObject(canvasObj, scene);
  if (aIsChangeZ) {
    for (size_t i = 0; i < canvasObj->ChildCount(); ++i) {
      engine::SceneObject* child = canvasObj->Child(i);
      // A direct child that carries a camera itself keeps its position; only its siblings are
      // moved.
      if (child->GetBehaviour<engine::Camera>()) continue;
      engine::Vec3 p = child->LocalPosition();
      // Uses m, the highest member before this scene's own, so each higher member lies 1000
      // further down the z axis: m = 1 gives 0, m = 2 gives -1000.
      p.z = 1000.f - 1000.f * static_cast<float>(m);
      child->SetLocalPosition(p);
    }
  }
  if (cam) {
    const auto d = getDictionary();
    auto it = d.find(member);
    // Looked up without throwing: a member with no layer leaves the camera on layer 0 at depth 0,
    // and the call above has already logged the missing layer.
    const int layer = it == d.end() ? 0 : it->second;
    cam->SetCullingMask(engine::Layers::Mask(layer));
    cam->SetDepth(static_cast<float>(layer));
  }
}

void KXLayerMask::RemovePopupSceneLayer(engine::Scene* scene) {
  if (scene) SceneTable().erase(scene->Id());
}

// The member held in the table wins; a scene without one may still be placed if its own name is a
// member name. When neither applies, or the member has no layer, the problem is logged and the
// object keeps its layers.
void KXLayerMask::SetGameObjectLayerForCreateGameObject(engine::SceneObject* go, engine::Scene* scene) {
  if (!go || !scene) return;
  GameLayerMaskType member{};
  if (!TryGetSceneLayer(scene, member)) {
    if (!KXEnum::HasEnumFromString<GameLayerMaskType>(scene->Name())) {
      KXLog::LogError("不存在的场景索引，是否漏了在Start中调用SetPopupSceneLayer()?", FirstRoot(scene));
      return;
    }
    member = KXEnum::EnumFromString<GameLayerMaskType>(scene->Name());
  }
  const auto d = getDictionary();
  auto it = d.find(member);
  if (it == d.end()) {
    KXLog::LogError("KXLayerMask: no layer is named", KXEnum::EnumToString(member));
    return;
  }
  go->SetLayerRecursively(it->second);
}

// Unlike the scene overload, a member without a layer throws here, though only when go is not
// null.
void KXLayerMask::SetGameObjectLayerForCreateGameObject(engine::SceneObject* go, GameLayerMaskType mask) {
  if (go) go->SetLayerRecursively(getLayerMask(mask));
}

void KXLayerMask::SetGameObjectLayerForCreateGameObject(engine::SceneObject* go, int layer) {
  if (go) go->SetLayerRecursively(layer);
}

void KXLayerMask::SetGameObjectLayerForCreateGameObject(engine::SceneObject* go) {
  if (go) SetGameObjectLayerForCreateGameObject(go, go->GetScene());
}

void __KXLayerMaskGObExtension::kxexSetLayer把父Layer赋给本对象及其子孙(engine::SceneObject* go) {
  if (go && go->Parent()) go->SetLayerRecursively(go->Parent()->Layer());
}
