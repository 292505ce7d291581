// Trails: a behaviour that records where its object has been, as timestamped world positions, so a ribbon
// renderer can draw a fading band behind it (the racers' trails). TrailSystem (a System, Order 400) samples
// every active trail once per frame after the updates, in scaled time: a new point when the object has moved
// at least the minimum vertex distance, and points older than `time` seconds are dropped. The point list is
// reused, so a steady trail allocates nothing once it has reached its length.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/System.h"
#include "engine/fx/Gradient.h"
#include "engine/math/Math.h"

namespace engine {

struct TrailPoint {
  Vec3 position;
  double time = 0;  // scaled time when recorded
};

class TrailRenderer : public Behaviour {
 public:
  float time = 0.5f;             // seconds a point lives
  float startWidth = 1;          // at the head (the object)
  float endWidth = 0;            // at the oldest point
  Gradient colorGradient;        // 0 at the head, 1 at the tail
  float minVertexDistance = 0.1f;
  bool emitting = true;          // off: no new points; the old ones still expire

  // Forgets every recorded point (after a teleport, say).
  void Clear() { points_.clear(); }
  // Oldest first. The head of the ribbon is the object's current position, Head(), after the last point.
  const std::vector<TrailPoint>& Points() const { return points_; }
  size_t PointCount() const { return points_.size(); }
  Vec3 Head() const;
  // Where a point lies along the trail by age: 0 = just recorded, 1 = about to expire.
  float AgeFraction(const TrailPoint& p) const;
  float WidthAt(float fraction) const { return mathf::Lerp(startWidth, endWidth, fraction); }
  Color ColorAt(float fraction) const { return colorGradient.Evaluate(fraction); }

  // Records and expires points for the given scaled time; the trails System calls it once per frame.
  void Sample(double now);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<TrailPoint> points_;
  double now_ = 0;
  friend class TrailSystem;
};

class TrailSystem : public System {
 public:
  int Order() const override { return 400; }
  void LateUpdate() override;
  void Add(TrailRenderer* t) { active_.Add(*t); }
  void Remove(TrailRenderer* t) { active_.Remove(*t); }
  size_t ActiveCount() const { return active_.size(); }
  // What a renderer draws this frame.
  const std::vector<TrailRenderer*>& Active() const { return active_.Items(); }

 private:
  ComponentRegistry<TrailRenderer> active_{RegistryOrder::Kept, 64};
};

}  // namespace engine
