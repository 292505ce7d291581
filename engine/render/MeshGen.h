// Procedural meshes for the course and its dressing: tube segments (seen from inside), spheres, boxes,
// wedges (ramps), ring sectors (pieces of a tube wall, where obstacles sit), cylinders and quads.
// The Make* builders return a fresh mesh the caller may edit; the Shared* forms return one read-only mesh per
// set of parameters, cached for the life of the process, so a thousand obstacles share one set of vertices.
// Out-of-range parameters (fewer than 3 sides, negative sizes) are raised to the smallest sensible value with
// a warning in the engine log.
#pragma once
#include "engine/render/Mesh.h"

namespace engine {

class MeshGen {
 public:
  // A tube around the z axis from z = 0 to z = length. Inward: normals point at the axis and the triangles face
  // inside (the player's view of the tunnel); otherwise they face out. UVs run around (u) and along (v) the
  // tube, repeated `uvTiling` times.
  static MeshRef MakeTube(float radius, float length, int sides, bool inward = true, Vec2 uvTiling = {1, 1},
                          int lengthSegments = 1);
  // A uv sphere centred at the origin.
  static MeshRef MakeSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
  // A box centred at the origin.
  static MeshRef MakeBox(Vec3 size);
  // A ramp centred at the origin: flat bottom, rising from nothing at z = -size.z/2 to full height at
  // z = +size.z/2, with a vertical back face.
  static MeshRef MakeWedge(Vec3 size);
  // A piece of a tube wall around the z axis between two angles (degrees; 0 is the bottom of the tube at
  // (0, -radius) and positive angles turn towards +x, as a rotation about +z does). Its outer face lies on
  // `radius`, its inner face `thickness` nearer the axis; it spans z from -length/2 to +length/2.
  static MeshRef MakeRingSector(float radius, float thickness, float startDeg, float endDeg, float length,
                                int segments = 16);
  // A capped cylinder along the y axis, centred at the origin.
  static MeshRef MakeCylinder(float radius, float height, int sides = 24);
  // A quad in the xy plane centred at the origin, facing -z (towards a camera looking along +z).
  static MeshRef MakeQuad(float width, float height);

  static ConstMeshRef SharedTube(float radius, float length, int sides, bool inward = true, Vec2 uvTiling = {1, 1},
                                 int lengthSegments = 1);
  static ConstMeshRef SharedSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
  static ConstMeshRef SharedBox(Vec3 size);
  static ConstMeshRef SharedWedge(Vec3 size);
  static ConstMeshRef SharedRingSector(float radius, float thickness, float startDeg, float endDeg, float length,
                                       int segments = 16);
  static ConstMeshRef SharedCylinder(float radius, float height, int sides = 24);
  static ConstMeshRef SharedQuad(float width, float height);
  static size_t SharedCount();
  static void ClearShared();
};

}  // namespace engine
