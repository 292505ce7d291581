// Triangle meshes as the renderer draws them: positions, normals, texture coordinates, vertex colours and
// triangle indices, with their bounds and a version that rises on every change so a renderer re-uploads only
// then. Winding: for each triangle (a, b, c), Cross(b - a, c - a) points the way its face looks (along the
// normals). The camera's view transform mirrors z (the world is left-handed), so a GL renderer treats
// clockwise screen triangles as front faces.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ProcessSerial.h"
#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;     // empty or one per position
  std::vector<Vec2> uvs;         // empty or one per position
  std::vector<Color> colors;     // empty or one per position (white when empty)
  std::vector<std::uint32_t> indices;  // three per triangle

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  const Bounds& GetBounds() const { return bounds_; }
  std::uint32_t Version() const { return version_; }
  // Unique in the process: tells a mesh made where a freed one lay from the old one.
  std::uint64_t Serial() const { return serial_; }

  // Call after editing the arrays: recomputes the bounds and raises the version.
  void MarkChanged();
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted); raises the version.
  void RecalculateNormals();
  // Empty when the arrays agree with each other; otherwise a one-line description of what is wrong.
  std::string Validate() const;
  void Clear();

 private:
  Bounds bounds_{};
  std::uint32_t version_ = 1;
  std::uint64_t serial_ = NextProcessSerial();
};
using MeshRef = std::shared_ptr<Mesh>;
using ConstMeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
