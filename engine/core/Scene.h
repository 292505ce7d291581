// Scenes and the scene manager: scenes are registered by name with a builder that creates their objects;
// they load single (replacing every other scene but the persistent one), additively, or asynchronously with
// activation held back; they unload; and one persistent scene keeps the objects marked to survive loads.
// Loads and unloads requested during a frame happen at its end; outside a frame they happen at once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int id) : name_(std::move(name)), id_(id) {}
  const std::string& Name() const { return name_; }
  // Unique for the life of the process; never reused, so it is safe as a map key after unload.
  int Id() const { return id_; }
  bool IsLoaded() const { return loaded_; }
  bool IsBuilding() const { return building_; }
  bool IsPersistent() const { return persistent_; }
  size_t RootCount() const { return roots_.size(); }
  SceneObject* Root(size_t i) const { return roots_[i].get(); }
  SceneObject* FindRoot(std::string_view name) const;
  // Creates a root object in this scene.
  SceneObject* CreateObject(std::string name);
  // Takes ownership of a detached object as a new root (used by template instantiation).
  SceneObject* Adopt(std::unique_ptr<SceneObject> obj);
  // Room for this many roots, for a scene that knows it will gain them later.
  void ReserveRoots(size_t n) { roots_.reserve(n); }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Engine;
  std::string name_;
  int id_;
  bool loaded_ = false;
  bool building_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

enum class LoadMode { Single, Additive };

// An asynchronous load: progress rises to 0.9 and holds there until activation is allowed.
class AsyncLoad {
 public:
  bool allowSceneActivation = true;
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  Scene* Result() const { return scene_; }
  std::function<void(AsyncLoad&)> completed;

 private:
  friend class SceneManager;
  std::string name_;
  LoadMode mode_ = LoadMode::Single;
  float progress_ = 0;
  bool done_ = false;
  int framesWaited_ = 0;
  Scene* scene_ = nullptr;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using SceneCallback = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  void Register(std::string name, Builder builder);
  bool IsRegistered(std::string_view name) const;

  // Returns false (and logs) when no scene has that name.
  bool Load(std::string_view name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  bool Unload(Scene* scene);
  bool Unload(std::string_view name);

  // Loaded scenes in load order, the persistent scene excluded.
  const std::vector<Scene*>& Loaded() const { return loadedView_; }
  Scene* ActiveScene() const { return active_; }
  void SetActiveScene(Scene* s) { active_ = s; }
  Scene* FindLoaded(std::string_view name) const;
  Scene* Persistent();
  // The scene new objects go into: the scene being built, else the active one, else the persistent one.
  Scene* TargetScene();

  int OnSceneUnloaded(SceneCallback cb);
  int OnSceneLoaded(SceneCallback cb);
  void RemoveCallback(int id);

  // Engine hooks.
  void ApplyPending();   // end of frame: performs queued loads, unloads and activations
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
  void UnloadAll();      // shutdown: every scene, the persistent one included

 private:
  Scene* DoLoad(const std::string& name, LoadMode mode);
  void DoUnload(Scene* s);
  void RefreshView();

  std::unordered_map<std::string, Builder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded ones, persistent first when it exists
  std::vector<Scene*> loadedView_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::vector<Scene*> building_;
  int nextId_ = 1;
  bool inFrame_ = false;
  struct Pending {
    enum Kind { LoadScene, UnloadScene } kind;
    std::string name;
    LoadMode mode;
    Scene* scene;
  };
  std::vector<Pending> pending_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  struct Cb {
    int id;
    bool unload;
    SceneCallback fn;
  };
  std::vector<Cb> callbacks_;
  int nextCb_ = 1;
};

}  // namespace engine
