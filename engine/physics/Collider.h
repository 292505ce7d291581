// Trigger colliders: spheres, capsules and boxes in the world, boxes for interface sprites, and the body
// marker that makes a racer's colliders one body. Colliders register with the physics world while they are
// enabled on an active object; the world places them from their object's world transform every fixed step.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;
class PhysicsBody;

// What 3D and 2D colliders share: registration with the physics world while enabled and active.
class ColliderBase : public Behaviour {
 public:
  ~ColliderBase() override;
  void OnEnable() override;
  void OnDisable() override;

  // The tag of the collider's object.
  const std::string& Tag() const;
  bool CompareTag(std::string_view t) const { return Tag() == t; }
  // The nearest enabled body on the collider's object or its ancestors, or null.
  PhysicsBody* AttachedBody() const;
  // True while the physics world tracks this collider (enabled, on an active live object).
  bool IsRegistered() const { return world_ != nullptr; }

 protected:
  // Shape parameters changed: the world rebuilds the shape at the next step or query.
  void MarkShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

// A 3D trigger collider. The shape is placed at `Center()` in the object's local space and follows the
// object's world position, rotation and scale.
class Collider : public ColliderBase {
 public:
  enum class ShapeKind { Sphere, Capsule, Box };
  ShapeKind Kind() const { return kind_; }
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);

 protected:
  explicit Collider(ShapeKind k, Vec3 center) : kind_(k), center_(center) {}

 private:
  friend class PhysicsWorld;
  ShapeKind kind_;
  Vec3 center_;
};

// A sphere; under non-uniform scale the radius grows with the largest scale axis.
class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, Vec3 center = {});
  float Radius() const { return radius_; }
  void SetRadius(float r);

 private:
  float radius_;
};

// A capsule along one local axis (0 x, 1 y, 2 z); `Height()` is the whole length, caps included.
class CapsuleCollider final : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, int direction = 1, Vec3 center = {});
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);

 private:
  float radius_;
  float height_;
  int direction_;
};

// A box of `Size()` (full edge lengths in local units).
class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vec3 size = {1, 1, 1}, Vec3 center = {});
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);

 private:
  Vec3 size_;
};

// A 2D trigger collider for interface sprites. 2D colliders touch only each other, in the world x/y plane.
class Collider2D : public ColliderBase {
 public:
  Vec2 Center() const { return center_; }
  void SetCenter(Vec2 c);

 protected:
  explicit Collider2D(Vec2 center) : center_(center) {}

 private:
  Vec2 center_;
};

// A rectangle of `Size()` in the object's local x/y plane, placed by the object's world transform.
class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 center = {});
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 s);

 private:
  Vec2 size_;
};

// Marks its object as the root of one body (a racer): the behaviours on this object receive the contacts of
// every collider on it and its descendants, each told which of those colliders it was (OnTriggerContact),
// and contacts between colliders of the same body are not reported.
class PhysicsBody final : public Behaviour {
 public:
  ~PhysicsBody() override;
  void OnEnable() override;
  void OnDisable() override;
  // True while the body is enabled on an active live object.
  bool IsRegistered() const { return world_ != nullptr; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
