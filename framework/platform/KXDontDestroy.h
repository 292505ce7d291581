// KXDontDestroy: the one persistent root object under which the framework's host objects hang, so that one mark
// to survive scene loads covers all of them.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class KXDontDestroy {
 public:
  // The root, created (and marked to survive scene loads) on first use or after it was destroyed.
  static engine::SceneObject* sInstance();
  static engine::SceneObject* NewDontDestroyGO(const std::string& name);
  static engine::SceneObject* NewDontDestroyGO();

 private:
  static engine::Handle<engine::SceneObject> _sInstance;
};
