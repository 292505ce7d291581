// KXLayerMask: render layers for the interface scenes that open on top of each other. Each pop-up scene, when
// it starts, gets the next pop-up layer (the highest in use plus one); its canvas hierarchy moves onto that
// layer, its canvas camera renders only that layer and draws in the layer's order, and its canvas children
// may be pushed towards the camera so that later pop-ups lie in front. Objects made later inside such a scene
// join its layer through SetGameObjectLayerForCreateGameObject. Main thread only; problems go to KXLog.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/GameLayerMaskType.h"

class KXLayerMask {
 public:
  // Every member whose name a user layer (8 to 31) carries, with that layer's index.
  static std::map<GameLayerMaskType, int> getDictionary();
  static bool hasLayerMask(std::string_view maskName);
  // The member's layer index, 0 when the member has no layer; a name that is no member throws KXEnumError.
  static int getLayerMask(std::string_view maskName);
  // The member's layer index; a member without a layer throws std::out_of_range.
  static int getLayerMask(GameLayerMaskType layer);

  static void CreateSceneUnloadedCallback();
  static void SetPopupSceneLayer(engine::Scene* scene, bool aIsChangeZ);
  static void RemovePopupSceneLayer(engine::Scene* scene);
  // The pop-up member a scene holds, if any.
  static bool TryGetSceneLayer(const engine::Scene* scene, GameLayerMaskType& out);

  static void SetGameObjectLayerForCreateGameObject(engine::SceneObject* go, engine::Scene* scene);
  static void SetGameObjectLayerForCreateGameObject(engine::SceneObject* go, GameLayerMaskType mask);
  static void SetGameObjectLayerForCreateGameObject(engine::SceneObject* go, int layer);
  static void SetGameObjectLayerForCreateGameObject(engine::SceneObject* go);

 private:
  // Scenes by id; ids are only unique within one engine, so the table starts afresh with a new engine.
  static std::map<int, GameLayerMaskType>& SceneTable();
};

// The scene-object extension of the layer masks.
class __KXLayerMaskGObExtension {
 public:
  // Puts go and its descendants on the layer of go's parent (an object without a parent keeps its layer).
  static void kxexSetLayer把父Layer赋给本对象及其子孙(engine::SceneObject* go);
};
