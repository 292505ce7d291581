// The procedural mesh builders and the cache of shared meshes keyed by kind and parameters.
#include "engine/render/MeshGen.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Appends vertices and triangles; each triangle is wound so that it faces the way its vertex normals point.
struct Builder {
  // Held by reference, so the mesh must outlive the builder. Positions, normals and uvs grow
  // together through Vertex, which keeps them equal in length.
  Mesh& m;
  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  }
  // Callers may list the corners in either order. If the face's cross product points against the
  // sum of the three vertex normals, two corners are swapped; this is how an inward tube gets its
  // reversed winding from the same loops. The normals must therefore be set before the triangle is
  // added.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (Vec3::Dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // A flat quad p0 p1 p2 p3 (in order round its edge) with one normal.
  void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
    // Four new vertices are made for every quad, so neighbouring faces share none and their edges
    // stay sharp. The two triangles meet along the diagonal from p0 to p2.
    std::uint32_t a = Vertex(p0, n, {0, 0}), b = Vertex(p1, n, {1, 0}), c = Vertex(p2, n, {1, 1}),
                  d = Vertex(p3, n, {0, 1});
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Call once, after the last vertex: the white colours are sized to the positions at that moment,
  // and MarkChanged computes the bounds from them.
  void Done() {
    m.colors.assign(m.positions.size(), Color::White());
    m.MarkChanged();
  }
};

int AtLeast(int v, int lo, const char* what) {
  if (v >= lo) return v;
  Log::Warning(std::string("MeshGen: ") + what + " " + std::to_string(v) + " raised to " + std::to_string(lo));
  return lo;
}

// A negative size keeps its magnitude, so -2 becomes 2. Zero, NaN and infinity have no usable
// magnitude and become 0.01.
float Positive(float v, const char* what) {
  if (v > 0 && std::isfinite(v)) return v;
  float r = std::isfinite(v) && v != 0 ? std::fabs(v) : 0.01f;
  Log::Warning(std::string("MeshGen: ") + what + " " + std::to_string(v) + " replaced by " + std::to_string(r));
  return r;
}

Vec3 Positive(Vec3 v, const char* what) {
  return {Positive(v.x, what), Positive(v.y, what), Positive(v.z, what)};
}

// Bottom of the tube at 0 degrees, turning towards +x.
Vec3 Radial(float rad) { return {std::sin(rad), -std::cos(rad), 0}; }

// The kind is part of the key because parameters alone can coincide: a box and a wedge of size (1,
// 2, 3) have the same seven numbers. Kinds with fewer parameters fill the rest with zeros.
enum class Kind { Tube, Sphere, Box, Wedge, RingSector, Cylinder, Quad };
using Key = std::pair<Kind, std::array<float, 7>>;

std::map<Key, ConstMeshRef>& Cache() {
  static std::map<Key, ConstMeshRef> cache;
  return cache;
}

// The builder runs only when the key is not found; later calls get the same mesh. Keys hold the
// arguments as passed, before the builders correct them, and floats must match exactly, so radius
// -1 and radius 1 are separate entries with equal shapes. A new parameter of a builder must join
// its key, or different shapes would share one mesh.
template <class F>
ConstMeshRef Cached(Kind kind, std::array<float, 7> params, F&& make) {
  auto& cache = Cache();
  Key key{kind, params};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  ConstMeshRef mesh = make();
  cache.emplace(key, mesh);
  return mesh;
}

}  // namespace

// The tube runs along z from 0 to `length`, not centred, and is open at both ends. It is a grid of
// rings, with the triangles joining each ring to the next.
MeshRef MeshGen::MakeTube(float radius, float length, int sides, bool inward, Vec2 uvTiling, int lengthSegments) {
  radius = Positive(radius, "tube radius");
  length = Positive(length, "tube length");
  sides = AtLeast(sides, 3, "tube sides");
  lengthSegments = AtLeast(lengthSegments, 1, "tube length segments");
  auto mesh = std::make_shared<Mesh>("Tube");
  Builder b{*mesh};
  mesh->positions.reserve(static_cast<size_t>((sides + 1) * (lengthSegments + 1)));
  for (int j = 0; j <= lengthSegments; ++j) {
    float v = static_cast<float>(j) / static_cast<float>(lengthSegments);
    // The loop includes `sides`, so the first column is repeated at the seam with u at the full
    // tiling value. Sharing those vertices would squeeze the whole texture backwards into the last
    // side.
    for (int i = 0; i <= sides; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(sides);
      float a = u * 2.f * kPi;
      Vec3 out{std::cos(a), std::sin(a), 0};
      b.Vertex({out.x * radius, out.y * radius, v * length}, inward ? -out : out, {u * uvTiling.x, v * uvTiling.y});
    }
  }
  const auto row = static_cast<std::uint32_t>(sides + 1);
  for (int j = 0; j < lengthSegments; ++j)
    for (int i = 0; i < sides; ++i) {
      // The vertex at ring j, side i. With 8 sides a row has 9 vertices, so j = 1, i = 3 gives a =
      // 12, and the quad's corners are 12, 13, 22 and 21.
      std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      b.Tri(a, a + 1, a + row + 1);
      b.Tri(a, a + row + 1, a + row);
    }
  b.Done();
  return mesh;
}

MeshRef MeshGen::MakeSphere(float radius, int lon, int lat) {
  radius = Positive(radius, "sphere radius");
  lon = AtLeast(lon, 3, "sphere longitude segments");
  lat = AtLeast(lat, 2, "sphere latitude segments");
  auto mesh = std::make_shared<Mesh>("Sphere");
  Builder b{*mesh};
  // Rings go from the top pole (phi = 0) to the bottom one (phi = pi). Each pole is a full row of
  // coincident vertices, so every column keeps its own u there.
  for (int j = 0; j <= lat; ++j) {
    float v = static_cast<float>(j) / static_cast<float>(lat);
    float phi = v * kPi;
    for (int i = 0; i <= lon; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(lon);
      float th = u * 2.f * kPi;
      Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      b.Vertex(n * radius, n, {u, 1.f - v});
    }
  }
  const auto row = static_cast<std::uint32_t>(lon + 1);
  // Leaving out the flat triangles at the poles gives 2 * lon * (lat - 1) triangles: 48 for 8 by 4
  // segments, on 45 vertices.
  for (int j = 0; j < lat; ++j)
    for (int i = 0; i < lon; ++i) {
      std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      if (j != 0) b.Tri(a, a + 1, a + row + 1);        // the top row meets at the pole: one triangle
      if (j != lat - 1) b.Tri(a, a + row + 1, a + row);  // likewise the bottom row
    }
  b.Done();
  return mesh;
}

MeshRef MeshGen::MakeBox(Vec3 size) {
  // Half sizes, so the box is centred on the origin. Its six quads give 24 vertices and 12
  // triangles.
  Vec3 h = Positive(size, "box size") * 0.5f;
  auto mesh = std::make_shared<Mesh>("Box");
  Builder b{*mesh};
  // For each axis, the two faces with their normal.
  b.Quad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
  b.Quad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
  b.Quad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
  b.Quad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
  b.Quad({h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
  b.Quad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
  b.Done();
  return mesh;
}

MeshRef MeshGen::MakeWedge(Vec3 size) {
  Vec3 h = Positive(size, "wedge size") * 0.5f;
  auto mesh = std::make_shared<Mesh>("Wedge");
  Builder b{*mesh};
  b.Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});  // bottom
  b.Quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});      // back
  // The slope climbs from the bottom edge at -z to the top edge at +z, along (0, 2h.y, 2h.z).
  // Swapping the two parts and negating one gives a perpendicular that points up and towards -z; a
  // cube-sized wedge gets about (0, 0.71, -0.71).
  Vec3 slope = Vec3{0, 2 * h.z, -2 * h.y}.Normalized();
  b.Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, slope);
  // The triangular ends have their own vertices with a sideways normal. Both signs list the
  // corners alike, and Tri turns the winding of the one that needs it.
  for (float sx : {-1.f, 1.f}) {
    Vec3 n{sx, 0, 0};
    std::uint32_t p = b.Vertex({sx * h.x, -h.y, -h.z}, n, {0, 0});
    std::uint32_t q = b.Vertex({sx * h.x, -h.y, h.z}, n, {1, 0});
    std::uint32_t r = b.Vertex({sx * h.x, h.y, h.z}, n, {1, 1});
    b.Tri(p, q, r);
  }
  b.Done();
  return mesh;
}

MeshRef MeshGen::MakeRingSector(float radius, float thickness, float startDeg, float endDeg, float length,
                                int segments) {
  radius = Positive(radius, "ring sector radius");
  // Limited to the radius so that the inner radius cannot fall below zero: radius 2 with thickness
  // 3 gives an inner radius of 0.
  thickness = std::min(Positive(thickness, "ring sector thickness"), radius);
  length = Positive(length, "ring sector length");
  segments = AtLeast(segments, 1, "ring sector segments");
  // The angles are put in rising order first, so the width test below sees a positive span and the
  // side faces know which end is the start. Equal angles of 30 become 30 to 31.
  if (endDeg < startDeg) std::swap(startDeg, endDeg);
  if (endDeg - startDeg < 1e-3f) {
    Log::Warning("MeshGen: ring sector of no angle widened to 1 degree");
    endDeg = startDeg + 1.f;
  }
  const float inner = radius - thickness, hz = length * 0.5f;
  const float a0 = startDeg * kDeg2Rad, a1 = endDeg * kDeg2Rad;
  auto mesh = std::make_shared<Mesh>("RingSector");
  Builder b{*mesh};
  const auto row = static_cast<std::uint32_t>(segments + 1);
  // Inner face (towards the axis), outer face, then the front and back faces at the ends of the length.
  for (int face = 0; face < 4; ++face) {
    // Each face adds 2 * row vertices, and its indices count from this base. Nothing is shared
    // between faces because their normals differ at the common edges.
    const std::uint32_t base = static_cast<std::uint32_t>(mesh->positions.size());
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        Vec3 r = Radial(a0 + (a1 - a0) * u);
        Vec3 p, n;
        // For the curved faces k picks the end of the length at a fixed radius; for the flat ones
        // k picks the inner or outer radius at a fixed z. Both give two rows, so one triangle loop
        // serves all four faces.
        if (face < 2) {
          p = r * (face == 0 ? inner : radius) + Vec3{0, 0, k == 0 ? -hz : hz};
          n = face == 0 ? -r : r;
        } else {
          float z = face == 2 ? -hz : hz;
          p = r * (k == 0 ? inner : radius) + Vec3{0, 0, z};
          n = {0, 0, face == 2 ? -1.f : 1.f};
        }
        b.Vertex(p, n, {u, static_cast<float>(k)});
      }
    for (int i = 0; i < segments; ++i) {
      std::uint32_t a = base + static_cast<std::uint32_t>(i);
      b.Tri(a, a + 1, a + row + 1);
      b.Tri(a, a + row + 1, a + row);
    }
  }
  // The two side faces at the start and end angles.
  for (float ang : {a0, a1}) {
    Vec3 r = Radial(ang);
    Vec3 tangent{std::cos(ang), std::sin(ang), 0};  // direction of rising angle
    // Each side face looks out of the sector: against the rising angle at the start, along it at
    // the end. The exact comparison works because `ang` is a copy of a0 or a1.
    Vec3 n = ang == a0 ? -tangent : tangent;
    b.Quad(r * inner + Vec3{0, 0, -hz}, r * radius + Vec3{0, 0, -hz}, r * radius + Vec3{0, 0, hz},
           r * inner + Vec3{0, 0, hz}, n);
  }
  b.Done();
  return mesh;
}

MeshRef MeshGen::MakeCylinder(float radius, float height, int sides) {
  radius = Positive(radius, "cylinder radius");
  height = Positive(height, "cylinder height");
  sides = AtLeast(sides, 3, "cylinder sides");
  const float hy = height * 0.5f;
  auto mesh = std::make_shared<Mesh>("Cylinder");
  Builder b{*mesh};
  const auto row = static_cast<std::uint32_t>(sides + 1);
  // The wall is two rings at -hy and +hy, centred on the origin, with the seam column repeated for
  // u as in the tube.
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i <= sides; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(sides);
      float a = u * 2.f * kPi;
      Vec3 n{std::cos(a), 0, std::sin(a)};
      b.Vertex({n.x * radius, k == 0 ? -hy : hy, n.z * radius}, n, {u, static_cast<float>(k)});
    }
  for (int i = 0; i < sides; ++i) {
    auto a = static_cast<std::uint32_t>(i);
    b.Tri(a, a + 1, a + row + 1);
    b.Tri(a, a + row + 1, a + row);
  }
  for (float sy : {-1.f, 1.f}) {
    Vec3 n{0, sy, 0};
    // The caps cannot reuse the wall's rings, whose normals point sideways. Each cap adds a centre
    // and its own rim, with the texture mapped as a disc about (0.5, 0.5).
    std::uint32_t c = b.Vertex({0, sy * hy, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= sides; ++i) {
      float a = static_cast<float>(i) / static_cast<float>(sides) * 2.f * kPi;
      b.Vertex({std::cos(a) * radius, sy * hy, std::sin(a) * radius}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < sides; ++i) {
      // The rim starts just after the centre c. With 8 sides it holds c + 1 to c + 9, and the last
      // triangle is (c, c + 8, c + 9), so no index has to wrap round.
      std::uint32_t p = c + 1 + static_cast<std::uint32_t>(i);
      b.Tri(c, p, p + 1);
    }
  }
  b.Done();
  return mesh;
}

MeshRef MeshGen::MakeQuad(float width, float height) {
  float hx = Positive(width, "quad width") * 0.5f, hy = Positive(height, "quad height") * 0.5f;
  auto mesh = std::make_shared<Mesh>("Quad");
  Builder b{*mesh};
  // The quad faces -z, towards a viewer who looks along +z, with uv (0, 0) at the lower left as
  // that viewer sees it.
  b.Quad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, {0, 0, -1});
  b.Done();
  return mesh;
}

// Shared meshes are handed out as const because every caller with the same arguments holds the
// same one. Use MakeTube for a mesh that will be edited.
ConstMeshRef MeshGen::SharedTube(float radius, float length, int sides, bool inward, Vec2 uvTiling,
                                 int lengthSegments) {
  return Cached(Kind::Tube,
                {radius, length, static_cast<float>(sides), inward ? 1.f : 0.f, uvTiling.x, uvTiling.y,
                 static_cast<float>(lengthSegments)},
                [&] { return MakeTube(radius, length, sides, inward, uvTiling, lengthSegments); });
}
ConstMeshRef MeshGen::SharedSphere(float radius, int lon, int lat) {
  return Cached(Kind::Sphere, {radius, static_cast<float>(lon), static_cast<float>(lat), 0, 0, 0, 0},
                [&] { return MakeSphere(radius, lon, lat); });
}
ConstMeshRef MeshGen::SharedBox(Vec3 size) {
  return Cached(Kind::Box, {size.x, size.y, size.z, 0, 0, 0, 0}, [&] { return MakeBox(size); });
}
ConstMeshRef MeshGen::SharedWedge(Vec3 size) {
  return Cached(Kind::Wedge, {size.x, size.y, size.z, 0, 0, 0, 0}, [&] { return MakeWedge(size); });
}
ConstMeshRef MeshGen::SharedRingSector(float radius, float thickness, float startDeg, float endDeg, float length,
                                       int segments) {
  return Cached(Kind::RingSector, {radius, thickness, startDeg, endDeg, length, static_cast<float>(segments), 0},
                [&] { return MakeRingSector(radius, thickness, startDeg, endDeg, length, segments); });
}
ConstMeshRef MeshGen::SharedCylinder(float radius, float height, int sides) {
  return Cached(Kind::Cylinder, {radius, height, static_cast<float>(sides), 0, 0, 0, 0},
                [&] { return MakeCylinder(radius, height, sides); });
}
ConstMeshRef MeshGen::SharedQuad(float width, float height) {
  return Cached(Kind::Quad, {width, height, 0, 0, 0, 0, 0}, [&] { return MakeQuad(width, height); });
}
size_t MeshGen::SharedCount() { return Cache().size(); }
// This drops only the cache's references. Meshes still held elsewhere live on, but the next
// request with the same arguments builds a new mesh with another serial.
void MeshGen::ClearShared() { Cache().clear(); }

}  // namespace engine
