// Scene objects: hierarchy, activation, transform arithmetic and the scene-graph free functions.
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

// Keeps a tree of owned objects consistent while it is moved, switched, animated and destroyed.
// Changes to the hierarchy update owner, scene and active flag first, and then run behaviour
// callbacks if the object became, or stopped being, live and active. World placement is lazy: a
// setter stamps the object and marks cached values stale, and a later read recomputes them from
// the parent down. Lookups by name keep recent answers for as long as the shared hierarchy version
// stands still. The callbacks can re-enter this code, so the walks go by index and read conditions
// again after a callback.
SceneObject::SceneObject(std::string name) : name_(std::move(name)), life_(detail::NewLife()) {}

SceneObject::~SceneObject() {
  // Children and behaviours go with their object; their life tokens are cleared by DestroyTree beforehand
  // when the engine destroys them, and here for detached hierarchies that were never attached.
  life_->alive = false;
  // Members are destroyed after this body runs, so anything holding a life token already reads
  // these behaviours as gone while their destructors run.
  for (auto& b : behaviours_) b->life_->alive = false;
}

SceneObject* SceneObject::Create(std::string name) {
  Engine& e = Engine::Get();
  Scene* s = e.Scenes().TargetScene();
  return s->CreateObject(std::move(name));
}

// While a scene is still building this is false, so Attach, SetActive, SetParent and AdoptChild
// run no activation callbacks for objects in it.
bool SceneObject::IsLive() const { return scene_ && scene_->IsLoaded() && !scene_->IsBuilding() && life_->alive; }

void SceneObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children's flags depend only on this one and their own
  activeInHierarchy_ = now;
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void SceneObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

// Switching on a child of an inactive parent changes activeSelf_ but not the hierarchy flag, so no
// callback runs. The child's behaviours start later, when the parent is switched on and
// ActivateTree reaches them.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  ++hierarchyVersion_;
  RefreshActiveInHierarchy();
  bool nowActive = ActiveInHierarchy();
  if (!IsLive() || wasActive == nowActive) return;
  if (nowActive) ActivateTree();
  else DeactivateTree();
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Hands ownership to the caller, or returns null when neither a parent nor a scene holds the
// object. parent_ and scene_ keep their old values, so the caller must set them as it places the
// object again.
std::unique_ptr<SceneObject> SceneObject::DetachFromContainer() {
  ++hierarchyVersion_;
  auto take = [this](std::vector<std::unique_ptr<SceneObject>>& v) -> std::unique_ptr<SceneObject> {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == this) {
        // Moved out before the erase, which would otherwise destroy this object together with its
        // slot.
        std::unique_ptr<SceneObject> p = std::move(*it);
        v.erase(it);
        return p;
      }
    return nullptr;
  };
  if (parent_) {
    // An entry left behind would make the old parent's next stale pass reach an object that is no
    // longer its child.
    if (inFreshList_) {
      std::erase(parent_->freshChildren_, this);
      inFreshList_ = false;
    }
    return take(parent_->children_);
  }
  if (scene_) return take(scene_->roots_);
  return nullptr;
}

void SceneObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

// Runs in a fixed order: read the world placement under the old parent, move the ownership,
// refresh scene and active flag, restore the placement, and then run callbacks, so that they see
// the finished state. A null parent makes the object a root of its own scene, or of the target
// scene if it has none.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Warning("SetParent: an object cannot become a child of its own descendant: " + Path());
    return;
  }
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  // Called while parent_ is still the old parent, so that TakeChildMoved reports the departure
  // there; the call near the end reports the arrival to the new one.
  MarkTransformDirty();  // the new parent's placement applies from here on
  bool wasLive = IsLive();
  bool wasActive = ActiveInHierarchy();
  std::unique_ptr<SceneObject> self = DetachFromContainer();
  if (!self) {
    Log::Error("SetParent: object is not owned by a scene or a parent: " + name_);
    return;
  }
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    parent->KeepFreshRoom();
    ++hierarchyVersion_;
    if (scene_ != parent->scene_) SetSceneRecursive(parent->scene_);
  } else {
    parent_ = nullptr;
    Scene* s = scene_ ? scene_ : Engine::Get().Scenes().TargetScene();
    s->roots_.push_back(std::move(self));
    ++hierarchyVersion_;
    if (scene_ != s) SetSceneRecursive(s);
  }
  RefreshActiveInHierarchy();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // LossyScale multiplies scales axis by axis, so dividing by the parent's undoes it: world
    // scale 2 under a parent of 4 gives local 0.5. On an axis where the parent's scale is 0, the
    // world value is taken as the local one.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  MarkTransformDirty();
  bool nowLive = IsLive();
  bool nowActive = ActiveInHierarchy();
  // Moving between two live, active places runs neither walk, so behaviours that are already
  // running notice no OnDisable or OnEnable.
  if (nowLive && nowActive && (!wasLive || !wasActive)) ActivateTree();
  else if (wasLive && wasActive && nowLive && !nowActive) DeactivateTree();
}

SceneObject* SceneObject::AddChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = child.get();
  raw->parent_ = this;
  raw->scene_ = scene_;
  raw->layer_ = layer_;
  // The new child's activeSelf_ is true, so its hierarchy flag equals this object's. It has no
  // behaviours yet, hence no ActivateTree; Attach starts them as they are added.
  raw->activeInHierarchy_ = activeInHierarchy_;
  children_.push_back(std::move(child));
  KeepFreshRoom();
  ++hierarchyVersion_;
  return raw;
}

// The child must not be null. Unlike AddChild, this leaves the child's layer as it was. Activation
// comes last, once parent, scene and list are in place, because Awake may look at any of them.
SceneObject* SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  SceneObject* raw = child.get();
  raw->parent_ = this;
  raw->RefreshActiveInHierarchy();
  raw->MarkTransformDirty();
  raw->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
  KeepFreshRoom();
  ++hierarchyVersion_;
  if (raw->IsLive() && raw->ActiveInHierarchy()) raw->ActivateTree();
  return raw;
}

int SceneObject::SiblingIndex() const {
  // A detached root has no list of siblings; searching its own children cannot find it, so the
  // result is 0.
  const auto& v = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  auto* v = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!v) return;
  int cur = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(v->size()) - 1);
  if (cur == index) return;
  auto p = std::move((*v)[cur]);
  v->erase(v->begin() + cur);
  // The index is the final position, counted after the removal: moving A to 2 in A, B, C leaves B,
  // C, and inserting at 2 gives B, C, A.
  v->insert(v->begin() + index, std::move(p));
  ++hierarchyVersion_;
}

// The huge index is clamped to the last slot.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// An empty path returns this object, and empty parts are skipped, so "A//B" works like "A/B".
// There is no backtracking: of two children named A, one is chosen and the rest of the path is
// looked up under it alone.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    if (!part.empty()) {
      for (auto& c : cur->children_)
        if (c->name_ == part && !c->pendingDestroy_) { next = c.get(); break; }
      // A child marked for destruction is taken when no other child has the name.
      if (!next)
        for (auto& c : cur->children_)
          if (c->name_ == part) { next = c.get(); break; }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

// ---- transform ----

namespace {
// One counter serves all objects, so their stamps can be compared. With a parent stamped 7 and a
// child stamped 5, the child's TransformVersion is 7, though the child itself was not touched.
std::uint64_t gTransformStamps = 0;
}  // namespace

void SceneObject::MarkTransformDirty() {
  transformStamp_ = ++gTransformStamps;
  if (parent_) parent_->childMoved_ = true;
  // The watcher hears of every change of the object itself, and of each time an ancestor's change finds the
  // object's placement read since it last went stale (an object fully stale already has been reported).
  if (watcher_) watcher_->PlacementChanged(*this, watchCookie_);
  if (!FullyStale()) MarkSubtreeStale();
}

void SceneObject::MarkSubtreeStale() {
  worldDirty_ = true;
  turnDirty_ = true;
  // Only children read since the last pass here can be anything but fully stale.
  if (freshChildren_.empty()) return;
  for (size_t i = 0; i < freshChildren_.size(); ++i) {
    SceneObject* o = freshChildren_[i];
    // Cleared so that the child's next read can enter it in the list again; otherwise NoteFresh
    // would skip it and later passes would miss it.
    o->inFreshList_ = false;
    // A fully stale child has a fully stale subtree: nothing below it to tell.
    if (o->FullyStale()) continue;
    if (o->watcher_) o->watcher_->PlacementChanged(*o, o->watchCookie_);
    o->MarkSubtreeStale();
  }
  freshChildren_.clear();
}

void SceneObject::RecomputeWorld() const {
  const Mat4 local = Mat4::TRS(localPos_, localRot_, localScale_);
  if (parent_) {
    // The parent is brought up to date first, which keeps the rule that a clean part is clean on
    // every ancestor as well.
    parent_->UpdateWorld();
    // Without this entry the parent's next change would pass this child by, and its cached matrix
    // would be kept though out of date.
    NoteFresh();
    worldMatrix_ = parent_->worldMatrix_ * local;
  } else {
    worldMatrix_ = local;
  }
  worldDirty_ = false;
}

void SceneObject::RecomputeTurn() const {
  if (parent_) {
    parent_->UpdateTurn();
    NoteFresh();
    worldRot_ = parent_->worldRot_ * localRot_;
    worldScale_ = Vec3::Scale(localScale_, parent_->worldScale_);
  } else {
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  }
  turnDirty_ = false;
}

void SceneObject::SetLocalRotation(Quat q) {
  localRot_ = q;
  hasEulerHint_ = false;
  MarkTransformDirty();
}

Vec3 SceneObject::LocalEulerAngles() const {
  // Many angle triples give the same rotation, so the triple that was set is returned unchanged: a
  // y of 370 reads back as 370. Setting the rotation by other means drops the hint.
  if (hasEulerHint_ && eulerHintRot_ == localRot_) return eulerHint_;
  return localRot_.EulerAngles();
}

void SceneObject::SetLocalEulerAngles(Vec3 e) {
  localRot_ = Quat::Euler(e);
  eulerHint_ = e;
  eulerHintRot_ = localRot_;
  hasEulerHint_ = true;
  MarkTransformDirty();
}

Vec3 SceneObject::TransformPoint(Vec3 p) const {
  UpdateWorld();
  return worldMatrix_.MultiplyPoint(p);
}

// Undoes each level from the root down: position, then rotation, then scale. With local position
// 1, scale 2 and no rotation, a point at x = 5 becomes (5 - 1) / 2 = 2. An axis with scale 0
// cannot be undone and yields 0.
Vec3 SceneObject::InverseTransformPoint(Vec3 p) const {
  Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vec3 v = localRot_.Inverse() * (local - localPos_);
  return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
          localScale_.z != 0 ? v.z / localScale_.z : 0};
}

void SceneObject::SetPosition(Vec3 p) {
  const Vec3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  // Must come before the assignment, since it compares the new position with the one still stored.
  if (laidOut_) NoteLaidOutMove(local);
  localPos_ = local;
  MarkTransformDirty();
}

void SceneObject::SetRotation(Quat q) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q); }

void SceneObject::Translate(Vec3 d, Space space) {
  // Only the direction is turned to the object's axes; scale is not applied, so the length stays
  // in world units.
  if (space == Space::Self) d = Rotation() * d;
  SetPosition(Position() + d);
}

void SceneObject::Rotate(Vec3 eulers, Space space) {
  Quat q = Quat::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(localRot_ * q);
  else SetRotation(q * Rotation());
}

void SceneObject::Rotate(Vec3 axis, float angle, Space space) {
  Quat q = Quat::AngleAxis(angle, axis);
  if (space == Space::Self) SetLocalRotation(localRot_ * q);
  else SetRotation(q * Rotation());
}

void SceneObject::RotateAround(Vec3 point, Vec3 axis, float angle) {
  // No turn, no change: working the local values out again through the parent would only add rounding.
  if (angle == 0) return;
  Quat q = Quat::AngleAxis(angle, axis);
  Vec3 p = Position();
  // The world rotation does not depend on the position: both new local values are worked out first, as
  // SetPosition then SetRotation would, and the subtree is marked stale once.
  const Quat r = q * Rotation();
  // Turns the offset from the pivot: with the pivot at x = 1 and the object at x = 3, half a turn
  // about the up axis takes the offset 2 to -2 and the object to x = -1.
  const Vec3 np = point + q * (p - point);
  const Vec3 local = parent_ ? parent_->InverseTransformPoint(np) : np;
  if (laidOut_) NoteLaidOutMove(local);
  localPos_ = local;
  localRot_ = parent_ ? parent_->Rotation().Inverse() * r : r;
  // localRot_ is written directly here, so the hint that SetLocalRotation would drop has to be
  // dropped by hand.
  hasEulerHint_ = false;
  MarkTransformDirty();
}

void SceneObject::LookAt(Vec3 target, Vec3 up) { SetRotation(Quat::LookRotation(target - Position(), up)); }

// ---- behaviours ----

bool SceneObject::IsBehaviourDestroyed(const Behaviour* b) { return b->IsDestroyed() || b->pendingDestroy_; }

void SceneObject::Attach(std::unique_ptr<Behaviour> b, std::uint8_t frameCallbacks) {
  Behaviour* raw = b.get();
  raw->object_ = this;
  raw->frameCallbacks_ = frameCallbacks;
  behaviours_.push_back(std::move(b));
  // On an object that is not yet live and active the behaviour just waits; ActivateTree wakes it
  // later.
  if (!IsLive() || !ActiveInHierarchy()) return;
  Engine& e = Engine::Get();
  // Set before the callback, so that an activation walk started from inside Awake does not wake it
  // a second time.
  raw->awake_ = true;
  e.RegisterAwake(raw);
  e.Guard(raw, "Awake", [&] { raw->Awake(); });
  // Everything is read again because Awake may have disabled or destroyed the behaviour, switched
  // its object off, or already brought about OnEnable.
  if (raw->enabled_ && !raw->IsDestroyed() && ActiveInHierarchy() && !raw->enabledNotified_) {
    raw->enabledNotified_ = true;
    e.Guard(raw, "OnEnable", [&] { raw->OnEnable(); });
  }
}

// Goes from parent to children and stops at an object that is switched off. Awake runs once in a
// behaviour's life, while OnEnable runs again on each activation that follows an OnDisable.
void SceneObject::ActivateTree() {
  if (!activeSelf_ || IsDestroyed()) return;
  Engine& e = Engine::Get();
  // Index loops: callbacks may add behaviours or children while we walk.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i].get();
    if (b->IsDestroyed()) continue;
    if (!b->awake_) {
      b->awake_ = true;
      e.RegisterAwake(b);
      e.Guard(b, "Awake", [&] { b->Awake(); });
    }
    if (b->enabled_ && !b->enabledNotified_ && !b->IsDestroyed() && ActiveInHierarchy()) {
      b->enabledNotified_ = true;
      e.Guard(b, "OnEnable", [&] { b->OnEnable(); });
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ActivateTree();
}

void SceneObject::DeactivateTree() {
  Engine& e = Engine::Get();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i].get();
    // enabledNotified_ pairs each OnDisable with an earlier OnEnable, so parts of the subtree that
    // were already inactive are not told twice.
    if (b->enabledNotified_ && !b->IsDestroyed()) {
      b->enabledNotified_ = false;
      e.Guard(b, "OnDisable", [&] { b->OnDisable(); });
    }
  }
  e.StopRoutinesOfObject(this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->DeactivateTree();
}

// A behaviour gets OnDisable before OnDestroy, and its object's children follow after it. With no
// current engine the callbacks are skipped and just the life flags are cleared. A second call on
// the same object returns at once.
void SceneObject::DestroyTree() {
  if (!life_->alive) return;
  Engine* e = Engine::Current();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i].get();
    if (b->IsDestroyed()) continue;
    if (e) {
      if (b->enabledNotified_) {
        b->enabledNotified_ = false;
        e->Guard(b, "OnDisable", [&] { b->OnDisable(); });
      }
      // A behaviour that never had Awake gets no OnDestroy either.
      if (b->awake_) e->Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
      e->ForgetBehaviour(b);
    }
    b->life_->alive = false;
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->DestroyTree();
  // Cleared last, so the object still reads as alive during its own callbacks and those of its
  // children.
  life_->alive = false;
}

void SceneObject::SendMessage(std::string_view message, const std::any& arg, bool includeInactive) {
  // Tests the object's own switch, not its ancestors', so a call made directly on an object under
  // an inactive parent still delivers. Disabled behaviours receive messages too.
  if (!includeInactive && !activeSelf_) return;
  Engine& e = Engine::Get();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i].get();
    if (b->IsDestroyed()) continue;
    e.Guard(b, "OnMessage", [&] { b->OnMessage(message, arg); });
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->SendMessage(message, arg, includeInactive);
}

// ---- free functions ----

void Destroy(SceneObject* obj) {
  if (obj && !obj->IsDestroyed()) Engine::Get().QueueDestroy(obj);
}

void Destroy(Behaviour* b) {
  if (b && !b->IsDestroyed()) Engine::Get().QueueDestroy(b);
}

void DestroyImmediate(SceneObject* obj) {
  if (obj && !obj->IsDestroyed()) Engine::Get().DestroyNow(obj);
}

// Depth first, parent before children. An inactive object hides its whole subtree, whereas one
// marked for destruction is merely not returned itself and its children are still searched.
static SceneObject* FindIn(SceneObject* o, std::string_view name) {
  if (!o->ActiveSelf()) return nullptr;
  if (o->Name() == name && !o->IsPendingDestroy()) return o;
  for (size_t i = 0; i < o->ChildCount(); ++i)
    if (auto* f = FindIn(o->Child(i), name)) return f;
  return nullptr;
}

namespace {
// The latest answers of Find, kept while the hierarchy's version stays (it covers everything a lookup reads):
// every obstacle piece asks for the player and the controller when it starts, and the race asks every frame.
struct FoundByName {
  std::string name;
  Handle<SceneObject> found;
  std::uint64_t version = 0, engine = 0;
};
constexpr size_t kFoundKept = 8;
thread_local FoundByName gFound[kFoundKept];
thread_local size_t gFoundNext = 0;
}  // namespace

static SceneObject* FindUncached(Engine* e, std::string_view name);

SceneObject* Find(std::string_view name) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  // Read before the lookup, so a change during it leaves the kept answer with an older version
  // that no longer matches.
  const std::uint64_t version = SceneObject::HierarchyVersion();
  for (FoundByName& f : gFound)
    if (f.engine == e->Serial() && f.version == version && f.name == name) {
      // A kept answer whose object went would have raised the version; a null one stays null.
      return f.found.Get();
    }
  SceneObject* found = FindUncached(e, name);
  FoundByName& f = gFound[gFoundNext];
  // The slots are reused in turn, 7 being followed by 0. Misses are kept too, so asking repeatedly
  // for an absent name does not walk the scenes again.
  gFoundNext = (gFoundNext + 1) % kFoundKept;
  if (f.name.capacity() < 64) f.name.reserve(64);  // names fit without a new allocation each time
  f.name.assign(name);
  f.found = found;
  f.version = version;
  f.engine = e->Serial();
  return found;
}

static SceneObject* FindUncached(Engine* e, std::string_view name) {
  size_t slash = name.find('/');
  auto inScene = [&](Scene* s) -> SceneObject* {
    for (size_t i = 0; i < s->RootCount(); ++i) {
      SceneObject* r = s->Root(i);
      if (slash != std::string_view::npos) {
        if (r->Name() != name.substr(0, slash)) continue;
        // For "Track/Gate" the slash is at 5: the root must be named "Track", and "Gate" is looked
        // up below it. If that fails, the search goes on to further roots with the same name.
        SceneObject* c = r->FindChild(name.substr(slash + 1));
        if (c && c->ActiveInHierarchy()) return c;
      } else if (auto* f = FindIn(r, name)) {
        return f;
      }
    }
    return nullptr;
  };
  // Walked in place rather than through a copied list: the race looks objects up every frame.
  Scene* persistent = e->Scenes().Persistent();
  for (Scene* s : e->Scenes().Loaded())
    if (SceneObject* f = inScene(s)) return f;
  // The persistent scene comes last, so an object in a loaded scene wins over one of the same name
  // kept there.
  return inScene(persistent);
}

static SceneObject* FindTagIn(SceneObject* o, std::string_view tag) {
  if (!o->ActiveSelf()) return nullptr;
  if (o->Tag() == tag && !o->IsPendingDestroy()) return o;
  for (size_t i = 0; i < o->ChildCount(); ++i)
    if (auto* f = FindTagIn(o->Child(i), tag)) return f;
  return nullptr;
}

// Walks the scenes on each call. Answers could not be kept by hierarchy version as in Find,
// because SetTag does not raise it.
SceneObject* FindWithTag(std::string_view tag) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  auto inScene = [&](Scene* s) -> SceneObject* {
    for (size_t i = 0; i < s->RootCount(); ++i)
      if (auto* f = FindTagIn(s->Root(i), tag)) return f;
    return nullptr;
  };
  Scene* persistent = e->Scenes().Persistent();
  for (Scene* s : e->Scenes().Loaded())
    if (SceneObject* f = inScene(s)) return f;
  return inScene(persistent);
}

void MarkPersistent(SceneObject* obj) {
  if (!obj || obj->IsDestroyed()) return;
  SceneObject* root = obj->Root();
  Scene* p = Engine::Get().Scenes().Persistent();
  if (root->GetScene() == p) return;
  // The root has no parent, so this takes it out of its scene's roots. A detached tree yields null
  // and stays as it is.
  std::unique_ptr<SceneObject> self = root->DetachFromContainer();
  if (!self) return;
  p->Adopt(std::move(self));
}

}  // namespace engine
