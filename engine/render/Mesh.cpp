// Mesh bookkeeping: bounds, normals, validation.
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  // The search starts from the first vertex, not from zero, so a mesh away from the origin does
  // not stretch its box to it: x values 2 and 6 give centre 4 and extent 2.
  Vec3 mn = positions[0], mx = positions[0];
  for (const Vec3& p : positions) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product is left unnormalized because its length is twice the triangle's area,
    // which makes larger triangles weigh more in the sum.
    Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = n.Normalized();
  ++version_;
}

std::string Mesh::Validate() const {
  const size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return "mesh '" + name + "': normals do not match the positions";
  if (!uvs.empty() && uvs.size() != n) return "mesh '" + name + "': uvs do not match the positions";
  if (!colors.empty() && colors.size() != n) return "mesh '" + name + "': colours do not match the positions";
  if (indices.size() % 3 != 0) return "mesh '" + name + "': index count is not a multiple of 3";
  // With no positions, n is 0 and the first index is already reported.
  for (std::uint32_t i : indices)
    if (i >= n) return "mesh '" + name + "': index " + std::to_string(i) + " is out of range";
  return {};
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
  // Runs after the arrays are emptied, so the bounds drop to zero too. The name is kept.
  MarkChanged();
}

}  // namespace engine
