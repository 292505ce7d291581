// Scenes and the scene manager: building, single/additive/asynchronous loads, unloading, notifications.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

// Owns the scenes and their root objects, and turns load and unload requests into building or
// teardown. A request goes straight to DoLoad or DoUnload unless inFrame_ is set; then it waits in
// pending_ for ApplyPending, which also steps the asynchronous loads. Ownership lies in scenes_,
// while loadedView_ holds raw pointers that RefreshView must rebuild whenever an ordinary scene is
// loaded or removed. During a build, the top of building_ steers TargetScene to the scene whose
// builder is running.
SceneObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->Name() == name && !r->IsDestroyed()) return r.get();
  return nullptr;
}

SceneObject* Scene::CreateObject(std::string name) {
  return Adopt(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> obj) {
  SceneObject* raw = obj.get();
  raw->parent_ = nullptr;
  raw->RefreshActiveInHierarchy();
  raw->MarkTransformDirty();
  raw->SetSceneRecursive(this);
  roots_.push_back(std::move(obj));
  ++SceneObject::hierarchyVersion_;
  // Comes last, so activation finds the object already rooted in this scene with its active state
  // refreshed.
  if (raw->IsLive() && raw->ActiveInHierarchy()) raw->ActivateTree();
  return raw;
}

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.count(std::string(name)) != 0; }

Scene* SceneManager::Persistent() {
  if (!persistent_) {
    auto s = std::make_unique<Scene>("DontDestroyOnLoad", nextId_++);
    s->loaded_ = true;
    s->persistent_ = true;
    persistent_ = s.get();
    // RefreshView skips persistent scenes, so this one stays out of loadedView_ and a Single load
    // leaves it alone.
    scenes_.insert(scenes_.begin(), std::move(s));
  }
  return persistent_;
}

Scene* SceneManager::TargetScene() {
  if (!building_.empty()) return building_.back();
  if (active_) return active_;
  if (!loadedView_.empty()) return loadedView_.front();
  return Persistent();
}

Scene* SceneManager::FindLoaded(std::string_view name) const {
  // The view follows the order of scenes_, so of two loaded scenes with the same name the one
  // added first wins.
  for (Scene* s : loadedView_)
    if (s->Name() == name) return s;
  return nullptr;
}

void SceneManager::RefreshView() {
  ++SceneObject::hierarchyVersion_;  // lookups by name read the loaded scenes
  loadedView_.clear();
  for (auto& s : scenes_)
    if (!s->persistent_ && s->loaded_) loadedView_.push_back(s.get());
}

bool SceneManager::Load(std::string_view name, LoadMode mode) {
  if (!IsRegistered(name)) {
    Log::Error("no scene named \"" + std::string(name) + "\" is registered");
    return false;
  }
  if (inFrame_) pending_.push_back({Pending::LoadScene, std::string(name), mode, nullptr});
  else DoLoad(std::string(name), mode);
  return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name, LoadMode mode) {
  auto op = std::make_shared<AsyncLoad>();
  op->name_ = std::string(name);
  op->mode_ = mode;
  if (!IsRegistered(name)) {
    Log::Error("no scene named \"" + std::string(name) + "\" is registered");
    op->done_ = true;
    return op;
  }
  async_.push_back(op);
  return op;
}

bool SceneManager::Unload(Scene* scene) {
  if (!scene || scene->persistent_ || !scene->loaded_) return false;
  if (inFrame_) pending_.push_back({Pending::UnloadScene, {}, LoadMode::Single, scene});
  else DoUnload(scene);
  return true;
}

bool SceneManager::Unload(std::string_view name) { return Unload(FindLoaded(name)); }

Scene* SceneManager::DoLoad(const std::string& name, LoadMode mode) {
  if (mode == LoadMode::Single) {
    // A copy, because each DoUnload rebuilds loadedView_ through RefreshView.
    std::vector<Scene*> old = loadedView_;
    for (Scene* s : old) DoUnload(s);
  }
  auto owned = std::make_unique<Scene>(name, nextId_++);
  Scene* s = owned.get();
  scenes_.push_back(std::move(owned));
  s->loaded_ = true;
  s->building_ = true;
  building_.push_back(s);
  try {
    builders_[name](*s);
  } catch (const std::exception& e) {
    // A builder that throws a std::exception does not cancel the load: the scene stays loaded with
    // the roots added so far, and the steps below still run.
    Log::Error("building scene \"" + name + "\" failed: " + e.what());
  }
  building_.pop_back();
  s->building_ = false;
  RefreshView();
  if (mode == LoadMode::Single || !active_) active_ = s;
  // Everything built comes alive together, in creation order, once the whole scene exists.
  for (size_t i = 0; i < s->roots_.size(); ++i)
    if (s->roots_[i]->ActiveInHierarchy()) s->roots_[i]->ActivateTree();
  for (size_t i = 0; i < callbacks_.size(); ++i)
    if (!callbacks_[i].unload) callbacks_[i].fn(*s);
  return s;
}

void SceneManager::DoUnload(Scene* s) {
  if (!s->loaded_) return;
  Engine* e = Engine::Current();
  for (size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->DestroyTree();
  s->loaded_ = false;
  if (active_ == s) active_ = nullptr;
  // Takes the scene over from scenes_, so it has left both lists by the time the callbacks run,
  // yet still exists for them to read.
  std::unique_ptr<Scene> owned;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == s) {
      owned = std::move(*it);
      scenes_.erase(it);
      break;
    }
  RefreshView();
  if (!active_ && !loadedView_.empty()) active_ = loadedView_.front();
  if (e) e->NotifySceneUnloaded(s->Id());
  for (size_t i = 0; i < callbacks_.size(); ++i)
    if (callbacks_[i].unload) callbacks_[i].fn(*s);
  owned.reset();  // frees the objects
}

void SceneManager::ApplyPending() {
  // Requests made while applying (a builder that loads another scene) wait for the next frame.
  std::vector<Pending> todo;
  todo.swap(pending_);
  for (auto& p : todo) {
    if (p.kind == Pending::LoadScene) DoLoad(p.name, p.mode);
    else {
      bool stillLoaded = false;
      // An earlier entry may have freed this scene, as when the same unload was queued twice, so
      // the pointer is only compared until it is found in the list.
      for (Scene* s : loadedView_) stillLoaded |= (s == p.scene);
      if (stillLoaded) DoUnload(p.scene);
    }
  }
  for (size_t i = 0; i < async_.size();) {
    auto op = async_[i];
    op->framesWaited_++;
    if (!op->allowSceneActivation) {
      // A held load creeps up by frame, 0.3, 0.6, then 0.9, and stays there until activation is
      // allowed.
      op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesWaited_));
      ++i;
      continue;
    }
    // Removed before DoLoad, because a builder or callback may call LoadAsync and grow async_. The
    // index stays put, since the next operation has moved into this place.
    async_.erase(async_.begin() + static_cast<long>(i));
    op->scene_ = DoLoad(op->name_, op->mode_);
    op->progress_ = 1;
    op->done_ = true;
    if (op->completed) op->completed(*op);
  }
}

void SceneManager::UnloadAll() {
  std::vector<Scene*> old = loadedView_;
  for (Scene* s : old) DoUnload(s);
  if (persistent_) {
    persistent_->persistent_ = false;
    Scene* p = persistent_;
    // Cleared before DoUnload, so a call to Persistent() from here on makes a new scene instead of
    // returning the one being torn down.
    persistent_ = nullptr;
    DoUnload(p);
  }
  // Dropped last, so requests queued during the teardown above go too.
  pending_.clear();
  async_.clear();
}

int SceneManager::OnSceneUnloaded(SceneCallback cb) {
  // Both kinds of callback share one list and one id counter, so RemoveCallback needs only the id.
  callbacks_.push_back({nextCb_, true, std::move(cb)});
  return nextCb_++;
}

int SceneManager::OnSceneLoaded(SceneCallback cb) {
  callbacks_.push_back({nextCb_, false, std::move(cb)});
  return nextCb_++;
}

void SceneManager::RemoveCallback(int id) {
  callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(), [id](const Cb& c) { return c.id == id; }),
                   callbacks_.end());
}

}  // namespace engine
