// Scene objects: the nodes of the scene graph. Each has a name, tag, layer, active flag, a transform
// (local position, rotation and scale under its parent), children it owns, and the behaviours attached to it.
// An object under construction from a template is detached; it becomes live when attached to a loaded scene.
#pragma once
#include <algorithm>
#include <cstdint>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/BehaviourCast.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {

class Behaviour;
class Scene;
class Engine;
// Which per-frame callbacks a kind of behaviour overrides (Behaviour.h).
template <class T>
constexpr std::uint8_t FrameCallbacksOf();

enum class Space { Self, World };

class SceneObject {
 public:
  explicit SceneObject(std::string name = "New Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // A new root object in the active scene (or in the scene being built).
  static SceneObject* Create(std::string name = "New Object");

  const std::string& Name() const { return name_; }
  void SetName(std::string n) {
    name_ = std::move(n);
    ++hierarchyVersion_;
  }
  // Rises whenever any object gets a new name, a new parent (or none), a place among its siblings, a switch on
  // or off, or a mark for destruction, and whenever a scene is loaded or unloaded: everything a lookup by name
  // or path depends on. A lookup made at one value holds while it stays.
  static std::uint64_t HierarchyVersion() { return hierarchyVersion_; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    if (watcher_) watcher_->LayerChanged(*this, watchCookie_);
  }
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and re-parenting, so the per-frame checks of every behaviour cost no walk.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy
  SceneObject* Parent() const { return parent_; }
  SceneObject* Root();
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return children_[i].get(); }
  SceneObject* AddChild(std::string name);
  // Takes a detached hierarchy as the last child and brings it to life when this object is live.
  SceneObject* AdoptChild(std::unique_ptr<SceneObject> child);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a path of names separated by '/', inactive objects included.
  SceneObject* FindChild(std::string_view path) const;
  bool IsChildOf(const SceneObject* ancestor) const;
  Scene* GetScene() const { return scene_; }
  // "Root/Child/Grandchild".
  std::string Path() const;

  // Transform
  Vec3 LocalPosition() const { return localPos_; }
  void SetLocalPosition(Vec3 p) {
    if (laidOut_) NoteLaidOutMove(p);
    localPos_ = p;
    MarkTransformDirty();
  }
  Quat LocalRotation() const { return localRot_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
  }
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 e);
  Vec3 Position() const {
    if (!parent_) return localPos_;
    parent_->UpdateWorld();
    return parent_->worldMatrix_.MultiplyPoint(localPos_);
  }
  void SetPosition(Vec3 p);
  Quat Rotation() const {
    UpdateTurn();
    return worldRot_;
  }
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 LossyScale() const {
    UpdateTurn();
    return worldScale_;
  }
  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Mat4 LocalMatrix() const { return Mat4::TRS(localPos_, localRot_, localScale_); }
  Mat4 WorldMatrix() const {
    UpdateWorld();
    return worldMatrix_;
  }
  // Rises whenever the world placement of this object changes (its own transform, a parent's, re-parenting):
  // the latest change stamp on the way to the root, so a move costs its subtree no stamping.
  std::uint64_t TransformVersion() const {
    std::uint64_t v = transformStamp_;
    for (const SceneObject* o = parent_; o; o = o->parent_) v = std::max(v, o->transformStamp_);
    return v;
  }
  // Whether one of this object's children changed its own placement (moving to or from this parent included)
  // since the last call: an owner may keep what it read off its children until then (its own moves and its
  // ancestors' show in TransformVersion).
  bool TakeChildMoved() {
    const bool moved = childMoved_;
    childMoved_ = false;
    return moved;
  }
  // Objects an interface rectangle lays out: a move made by anyone but the layout itself (the transform wins
  // there) counts, so the interface knows when its placement may have changed.
  void MarkLaidOut() { laidOut_ = true; }
  static std::uint64_t LaidOutMoves() { return laidOutMoves_; }
  // The layout's own moves, made inside such a scope, do not count.
  struct QuietLayoutMoves {
    QuietLayoutMoves() { ++quietLayoutMoves_; }
    ~QuietLayoutMoves() { --quietLayoutMoves_; }
    QuietLayoutMoves(const QuietLayoutMoves&) = delete;
    QuietLayoutMoves& operator=(const QuietLayoutMoves&) = delete;
  };
  // One watcher may follow an object's world placement: it hears each time the placement goes stale, so it can
  // re-read only the objects that moved (the physics world watches the objects carrying its colliders), and
  // each time the object changes layer. The cookie is the watcher's own. A null watcher stops the watch.
  class PlacementWatcher {
   public:
    virtual void PlacementChanged(SceneObject& obj, int cookie) = 0;
    // The object went onto another layer (ray casts pick their colliders by layer).
    virtual void LayerChanged(SceneObject& obj, int cookie) = 0;

   protected:
    ~PlacementWatcher() = default;
  };
  void SetPlacementWatcher(PlacementWatcher* w, int cookie = -1) {
    watcher_ = w;
    watchCookie_ = cookie;
  }
  PlacementWatcher* GetPlacementWatcher() const { return watcher_; }
  int PlacementWatchCookie() const { return watchCookie_; }
  // Asks the memory for what reading this object's world placement touches, ahead of the read.
  void Prefetch() const {
    __builtin_prefetch(&transformStamp_);
    __builtin_prefetch(&worldMatrix_);
    __builtin_prefetch(&worldScale_);
  }
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  void Translate(Vec3 d, Space space = Space::Self);
  void Rotate(Vec3 eulers, Space space = Space::Self);
  void Rotate(Vec3 axis, float angle, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float angle);
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  // Behaviours
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    Attach(std::move(b), FrameCallbacksOf<T>());
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_)
      if (auto* t = detail::BehaviourCast<T>(b.get()); t && !IsBehaviourDestroyed(b.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetBehaviour<T>()) return t;
    for (auto& c : children_)
      if (auto* t = c->GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& b : behaviours_)
      if (auto* t = detail::BehaviourCast<T>(b.get()); t && !IsBehaviourDestroyed(b.get())) out.push_back(t);
    for (auto& c : children_) c->GetBehavioursInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetBehaviourInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetBehaviour<T>()) return t;
    return nullptr;
  }
  size_t BehaviourCount() const { return behaviours_.size(); }
  Behaviour* BehaviourAt(size_t i) const { return behaviours_[i].get(); }

  // Sends a message by name to every behaviour of this object and its descendants; receivers are optional.
  void SendMessage(std::string_view message, const std::any& arg = {}, bool includeInactive = false);

  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }
  Handle<SceneObject> GetHandle() { return Handle<SceneObject>(this); }
  bool IsDestroyed() const { return !life_->alive; }
  bool IsPendingDestroy() const { return pendingDestroy_; }
  // Live: attached to a loaded scene that has finished building.
  bool IsLive() const;

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend void MarkPersistent(SceneObject* obj);
  void Attach(std::unique_ptr<Behaviour> b, std::uint8_t frameCallbacks);
  static bool IsBehaviourDestroyed(const Behaviour* b);
  std::unique_ptr<SceneObject> DetachFromContainer();
  void SetSceneRecursive(Scene* s);
  void ActivateTree();    // Awake and enable behaviours that should be running
  void DeactivateTree();  // disable behaviours whose object is no longer active
  void DestroyTree();     // callbacks and life flags for this subtree (no memory freed)
  // World placement is cached in two parts, each worked out when first read: the matrix, and the rotation with
  // the scale (many readers want only those). A change marks both stale on this object and its descendants. A
  // part that is clean is clean on every ancestor too, so an object with both parts stale has stale descendants.
  void MarkTransformDirty();
  void MarkSubtreeStale();
  void UpdateWorld() const {
    if (worldDirty_) RecomputeWorld();
  }
  void UpdateTurn() const {
    if (turnDirty_) RecomputeTurn();
  }
  void RecomputeWorld() const;
  void RecomputeTurn() const;
  // The fresh list never holds more than the children: room for all of them, taken when the children's own
  // list grows, keeps reads from allocating.
  void KeepFreshRoom() {
    if (freshChildren_.capacity() < children_.capacity()) freshChildren_.reserve(children_.capacity());
  }
  void NoteFresh() const {
    if (inFreshList_ || !parent_) return;
    inFreshList_ = true;
    parent_->freshChildren_.push_back(const_cast<SceneObject*>(this));
  }
  bool FullyStale() const { return worldDirty_ && turnDirty_; }
  // Recomputes the cached hierarchy flag from the parent's, down the subtree where it changed.
  void RefreshActiveInHierarchy();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every ancestor
  bool pendingDestroy_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  // Before the behaviours: a collider going with its object may still end its watch.
  PlacementWatcher* watcher_ = nullptr;
  int watchCookie_ = -1;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  Vec3 eulerHint_{};
  Quat eulerHintRot_{};
  bool hasEulerHint_ = false;
  mutable bool worldDirty_ = true;  // worldMatrix_ stale
  mutable bool turnDirty_ = true;   // worldRot_ and worldScale_ stale
  // The children that worked out a part of their placement since this object's last stale pass: the only ones
  // the next pass must tell (every other child is fully stale already, and so is its subtree). A racer carries
  // dozens of hidden parts that nothing reads; the pass need not touch them at all.
  mutable std::vector<SceneObject*> freshChildren_;
  mutable bool inFreshList_ = false;  // in the parent's freshChildren_
  bool childMoved_ = false;  // see TakeChildMoved
  bool laidOut_ = false;     // see MarkLaidOut
  inline static std::uint64_t laidOutMoves_ = 0;
  inline static thread_local int quietLayoutMoves_ = 0;
  void NoteLaidOutMove(Vec3 to) const {
    if (quietLayoutMoves_ == 0 && !(to == localPos_)) ++laidOutMoves_;
  }
  inline static std::uint64_t hierarchyVersion_ = 0;
  std::uint64_t transformStamp_ = 0;  // when this object's own transform last changed (a global count)
  mutable Mat4 worldMatrix_{};
  mutable Quat worldRot_{};
  mutable Vec3 worldScale_{1, 1, 1};
  std::shared_ptr<detail::Life> life_;
};

// Scene-graph operations that act on the running engine.
// Deferred destruction: the object goes at the end of the frame; until then it still reads as alive.
void Destroy(SceneObject* obj);
void Destroy(Behaviour* b);
void DestroyImmediate(SceneObject* obj);
// The first active object with that name in the loaded scenes (a path "A/B" is looked up from a root).
SceneObject* Find(std::string_view name);
SceneObject* FindWithTag(std::string_view tag);
// Moves a root object (or the root of the given object) into the persistent scene.
void MarkPersistent(SceneObject* obj);

}  // namespace engine
