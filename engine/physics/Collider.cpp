// Colliders and bodies: parameter checks and registration with the physics world.
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Negative or non-finite sizes make no shape: keep the magnitude and say so.
float CheckedLength(float v, const char* what) {
  // Tested first because NaN compares false with 0 and would pass the sign check, and negative
  // infinity would come back as infinity. So NaN gives 0 and -2 gives 2.
  if (!std::isfinite(v)) {
    Log::Warning(std::string("collider ") + what + " is not a finite number; using 0");
    return 0.f;
  }
  if (v < 0) {
    Log::Warning(std::string("collider ") + what + " is negative; using its magnitude");
    return -v;
  }
  return v;
}
}  // namespace

// Covers a collider destroyed while still registered, so that the world is not left with a pointer
// to it.
ColliderBase::~ColliderBase() {
  if (world_) world_->Remove(this);
}

void ColliderBase::OnEnable() {
  // With no engine running the collider simply stays unregistered, and `world_` stays null.
  if (Engine* e = Engine::Current()) e->GetSystem<PhysicsWorld>().Add(this);
}

void ColliderBase::OnDisable() {
  if (world_) world_->Remove(this);
}

const std::string& ColliderBase::Tag() const {
  // The function returns a reference, so the empty tag needs storage that outlives the call.
  static const std::string kNone;
  return Object() ? Object()->Tag() : kNone;
}

PhysicsBody* ColliderBase::AttachedBody() const {
  // Starts at the collider's own object and climbs. A body that is not registered is passed over,
  // so a collider under a disabled body can still belong to an enabled one further up.
  for (SceneObject* o = Object(); o; o = o->Parent())
    for (size_t i = 0; i < o->BehaviourCount(); ++i)
      if (auto* b = dynamic_cast<PhysicsBody*>(o->BehaviourAt(i)); b && b->IsRegistered()) return b;
  return nullptr;
}

// Setters store the new value first and then call this. Without a world there is nothing to
// rebuild, so it does nothing, as during construction.
void ColliderBase::MarkShapeChanged() {
  if (world_) world_->ShapeChanged(this);
}

void Collider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeChanged();
}

SphereCollider::SphereCollider(float radius, Vec3 center)
    : Collider(ShapeKind::Sphere, center), radius_(CheckedLength(radius, "radius")) {}

void SphereCollider::SetRadius(float r) {
  radius_ = CheckedLength(r, "radius");
  MarkShapeChanged();
}

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, Vec3 center)
    : Collider(ShapeKind::Capsule, center),
      radius_(CheckedLength(radius, "radius")),
      height_(CheckedLength(height, "height")),
      direction_(1) {
  // `direction_` is already 1 here, so a bad argument such as 5 logs a warning and leaves the
  // capsule along y instead of reading an unset value.
  SetDirection(direction);
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = CheckedLength(r, "radius");
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = CheckedLength(h, "height");
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A bad axis is refused, not clamped: the old direction stays and the shape is not marked
  // changed.
  if (axis < 0 || axis > 2) {
    Log::Warning("capsule direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis) +
                 "; keeping " + std::to_string(direction_));
    return;
  }
  direction_ = axis;
  MarkShapeChanged();
}

BoxCollider::BoxCollider(Vec3 size, Vec3 center)
    : Collider(ShapeKind::Box, center),
      size_{CheckedLength(size.x, "size"), CheckedLength(size.y, "size"), CheckedLength(size.z, "size")} {}

void BoxCollider::SetSize(Vec3 s) {
  // Each axis is checked by itself, so {-2, 3, NaN} becomes {2, 3, 0} with two warnings.
  size_ = {CheckedLength(s.x, "size"), CheckedLength(s.y, "size"), CheckedLength(s.z, "size")};
  MarkShapeChanged();
}

void Collider2D::SetCenter(Vec2 c) {
  center_ = c;
  MarkShapeChanged();
}

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 center)
    : Collider2D(center), size_{CheckedLength(size.x, "size"), CheckedLength(size.y, "size")} {}

void BoxCollider2D::SetSize(Vec2 s) {
  size_ = {CheckedLength(s.x, "size"), CheckedLength(s.y, "size")};
  MarkShapeChanged();
}

PhysicsBody::~PhysicsBody() {
  // As for colliders, `world_` is null unless the body is registered, so a body that was never
  // enabled has nothing to undo.
  if (world_) world_->RemoveBody(this);
}

void PhysicsBody::OnEnable() {
  if (Engine* e = Engine::Current()) e->GetSystem<PhysicsWorld>().AddBody(this);
}

void PhysicsBody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

}  // namespace engine
