// KXDontDestroy's root and its children.
#include "framework/platform/KXDontDestroy.h"

// Keeps one persistent root object and hangs newly created objects under it, building the root
// again when the handle no longer holds one.
engine::Handle<engine::SceneObject> KXDontDestroy::_sInstance;

engine::SceneObject* KXDontDestroy::sInstance() {
  if (!_sInstance) {
    engine::SceneObject* root = engine::SceneObject::Create("KXDontDestroy");
    engine::MarkPersistent(root);
    _sInstance = root;
  }
  return _sInstance.Get();
}

engine::SceneObject* KXDontDestroy::NewDontDestroyGO(const std::string& name) {
  engine::SceneObject* root = sInstance();
  engine::SceneObject* go = engine::SceneObject::Create(name);
  // The child gets no persistence mark of its own; it survives scene loads through this root.
  go->SetParent(root, false);
  return go;
}

engine::SceneObject* KXDontDestroy::NewDontDestroyGO() { return NewDontDestroyGO("New Object"); }
