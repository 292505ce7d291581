// Axis-aligned bounding boxes (centre and half extents) for meshes and renderers, and the ray that cameras
// cast through a screen point. Plain value types with no dependencies beyond Math.h.
#pragma once
#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{};
  Vec3 extents{};  // half the size along each axis
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.f; }
  bool Contains(Vec3 p, float tolerance = 1e-4f) const {
    return std::fabs(p.x - center.x) <= extents.x + tolerance && std::fabs(p.y - center.y) <= extents.y + tolerance &&
           std::fabs(p.z - center.z) <= extents.z + tolerance;
  }
  static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  // The box that holds this box after `m` (rotation, scale and translation) is applied to it.
  Bounds Transformed(const Mat4& m) const {
    Vec3 c = m.MultiplyPoint(center);
    Vec3 e{std::fabs(m.m[0]) * extents.x + std::fabs(m.m[4]) * extents.y + std::fabs(m.m[8]) * extents.z,
           std::fabs(m.m[1]) * extents.x + std::fabs(m.m[5]) * extents.y + std::fabs(m.m[9]) * extents.z,
           std::fabs(m.m[2]) * extents.x + std::fabs(m.m[6]) * extents.y + std::fabs(m.m[10]) * extents.z};
    return {c, e};
  }
};

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
