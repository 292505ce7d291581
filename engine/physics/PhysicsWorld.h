// The physics world: finds overlapping trigger colliders in each fixed step and delivers the contacts to
// behaviours, and answers ray casts. Built on a collision library kept out of this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* Object() const;
};

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  int Order() const override { return 0; }
  // Places moved colliders, finds the pairs that began to touch (swept over the distance each collider moved
  // since the last step) and calls OnTriggerContact / OnTriggerContact2D on both sides, each with its own
  // collider of the pair.
  void FixedStep() override;

  // The nearest 3D collider on a layer in `layerMask` that the ray meets within `maxDistance`.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask);
  // Every such collider, nearest first.
  void RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                  std::uint32_t layerMask);
  // The 3D colliders on a layer in `layerMask` whose placed shape may reach into the box from `lo` to `hi`:
  // every one that does, and perhaps some lying outside (their boxes are a little larger than their shapes,
  // and a moving one's box also covers its path since the last step). In no particular order.
  void OverlapBox(Vec3 lo, Vec3 hi, std::uint32_t layerMask, std::vector<Collider*>& out);
  // Brings the placement of moved colliders up to date (queries do this themselves).
  void SyncTransforms();
  // The world's long axis (0 x, 1 y, 2 z; z unless set) and the length of the buckets along it in which the
  // colliders that stay put are kept: a course laid out along that axis is best served by buckets about as
  // long as its pieces. Rays, box queries and the step's pairs all read those buckets.
  void SetCourseAxis(int axis, float bucketLength);

  // Figures for tests and benchmarks.
  std::size_t ColliderCount() const;
  std::size_t TouchingPairCount() const;
  std::size_t SweepsLastStep() const;

  // Registration, called by the colliders and bodies themselves.
  void Add(ColliderBase* c);
  void Remove(ColliderBase* c);
  void ShapeChanged(ColliderBase* c);
  void AddBody(PhysicsBody* b);
  void RemoveBody(PhysicsBody* b);

 private:
  // What is registered, so that one destroyed while registered leaves (the places live in Impl).
  ComponentRegistry<ColliderBase> colliders_{RegistryOrder::Swap};
  ComponentRegistry<PhysicsBody> bodies_{RegistryOrder::Swap};
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Queries against the running engine's physics world.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kEverything);
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = Layers::kEverything);
  static void SyncTransforms();
};

}  // namespace engine
