// Procedural meshes: consistent arrays, triangles facing along their normals, counts, bounds, the tube's
// inward view, the ring sector's place on the tube wall, and the cache of shared meshes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MeshGen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// One builder call with the bounds and counts its mesh must have. The call is stored as a function
// so that it runs inside the loop, under the trace that names the case.
struct BuilderCase {
  const char* name;
  std::function<MeshRef()> make;
  Vec3 min, max;
  size_t vertices, triangles;
};

}  // namespace

TEST(MeshGen, EveryBuilderGivesAWellFormedMesh) {
  const float r = 30.f;
  // Counts are written as the shapes are built. The tube has 24 sides but 25 columns, as the seam
  // is doubled for its uvs, times 4 rings for 3 segments: 100 vertices. The sphere drops one
  // triangle per side at each pole: 192 - 24 = 168. The wedge has two triangular ends and three
  // quads: 6 + 12 = 18 vertices, 2 + 6 = 8 triangles. The ring sector has four long faces of 9 x 2
  // vertices plus two end quads: 72 + 8 = 80. Each cylinder cap has a centre and 17 rim vertices.
  const BuilderCase cases[] = {
      {"tube", [&] { return MeshGen::MakeTube(r, 1180, 24, true, {1, 1}, 3); }, {-r, -r, 0}, {r, r, 1180}, 25 * 4,
       24 * 3 * 2},
      {"sphere", [] { return MeshGen::MakeSphere(2, 12, 8); }, {-2, -2, -2}, {2, 2, 2}, 13 * 9, 12 * 8 * 2 - 2 * 12},
      {"box", [] { return MeshGen::MakeBox({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}, 24, 12},
      {"wedge", [] { return MeshGen::MakeWedge({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}, 18, 8},
      {"ring sector", [] { return MeshGen::MakeRingSector(10, 2, -90, 90, 4, 8); }, {-10, -10, -2}, {10, 0, 2},
       9 * 2 * 4 + 8, 8 * 2 * 4 + 4},
      {"cylinder", [] { return MeshGen::MakeCylinder(1, 3, 16); }, {-1, -1.5f, -1}, {1, 1.5f, 1}, 17 * 2 + 2 * 18,
       16 * 2 + 2 * 16},
      {"quad", [] { return MeshGen::MakeQuad(3, 2); }, {-1.5f, -1, 0}, {1.5f, 1, 0}, 4, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRef m = c.make();
    EXPECT_EQ(m->Validate(), "");
    EXPECT_EQ(m->VertexCount(), c.vertices);
    EXPECT_EQ(m->TriangleCount(), c.triangles);
    EXPECT_EQ(m->normals.size(), m->VertexCount());
    // Validate accepts a mesh without uvs, as the last test shows, so the presence of a full array
    // is checked separately.
    EXPECT_EQ(m->uvs.size(), m->VertexCount());
    ExpectNear(m->GetBounds().Min(), c.min);
    ExpectNear(m->GetBounds().Max(), c.max);
    for (const Vec3& n : m->normals) EXPECT_NEAR(n.Length(), 1.f, 1e-4f);
    // Every triangle is non-degenerate and faces the way its vertices' normals point.
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      auto a = m->indices[i], b = m->indices[i + 1], cc = m->indices[i + 2];
      // The cross product follows the winding a, b, c, and its length is twice the triangle's
      // area, so a near-zero length means a collapsed triangle.
      Vec3 face = Vec3::Cross(m->positions[b] - m->positions[a], m->positions[cc] - m->positions[a]);
      ASSERT_GT(face.Length(), 1e-6f) << "triangle " << i / 3;
      // On curved shapes the three normals differ, so their sum stands for the whole triangle.
      // Only the sign of the dot product matters, so it needs no normalizing.
      Vec3 n = m->normals[a] + m->normals[b] + m->normals[cc];
      ASSERT_GT(Vec3::Dot(face, n), 0.f) << "triangle " << i / 3;
    }
  }
}

TEST(MeshGen, TubeNormalsPointAtTheAxisForTheInsideView) {
  for (bool inward : {true, false}) {
    SCOPED_TRACE(inward ? "inward" : "outward");
    MeshRef m = MeshGen::MakeTube(30, 100, 16, inward, {2, 5});
    float maxU = 0, maxV = 0;
    for (size_t i = 0; i < m->VertexCount(); ++i) {
      Vec3 p = m->positions[i];
      Vec3 radial = Vec3(p.x, p.y, 0).Normalized();
      EXPECT_NEAR(Vec3(p.x, p.y, 0).Length(), 30.f, 1e-3f);
      ExpectNear(m->normals[i], inward ? -radial : radial);
      maxU = std::max(maxU, m->uvs[i].x);
      maxV = std::max(maxV, m->uvs[i].y);
    }
    // The largest uvs equal the tiling {2, 5}: twice around the tube and five times along it.
    EXPECT_FLOAT_EQ(maxU, 2.f);
    EXPECT_FLOAT_EQ(maxV, 5.f);
  }
}

TEST(MeshGen, RingSectorSitsOnTheWallBetweenItsAngles) {
  // 0 degrees is the bottom of the tube; turning by +90 about z carries the bottom to +x.
  MeshRef m = MeshGen::MakeRingSector(28, 3, 80, 100, 6, 4);
  for (const Vec3& p : m->positions) {
    float rr = Vec3(p.x, p.y, 0).Length();
    // The radius 28 is the outer one and the thickness 3 goes inwards, to 25. The length 6 is
    // centred on z = 0, hence the bound of 3 below.
    EXPECT_GE(rr, 25.f - 1e-3f);
    EXPECT_LE(rr, 28.f + 1e-3f);
    // From 80 to 100 degrees the sector straddles +x, which is 90 degrees.
    EXPECT_GT(p.x, 0.f);
    EXPECT_LE(std::fabs(p.z), 3.f + 1e-4f);
  }
  Vec3 bottom = Quat::AngleAxis(90, Vec3::Forward()) * Vec3{0, -28, 0};
  ExpectNear(bottom, {28, 0, 0});
  // Four steps from 80 to 100 degrees put a row of vertices exactly at 90, so x reaches the full
  // 28. The highest y is at 100 degrees, 10 past +x: about 4.86.
  ExpectNear(m->GetBounds().Max(), {28, 28 * std::sin(10 * kDeg2Rad), 3});

  // The inner face looks at the axis, the outer one away from it.
  MeshRef s = MeshGen::MakeRingSector(28, 3, -5, 5, 6, 1);
  int inward = 0, outward = 0;
  for (size_t i = 0; i < s->VertexCount(); ++i) {
    Vec3 radial = Vec3{s->positions[i].x, s->positions[i].y, 0}.Normalized();
    float d = Vec3::Dot(s->normals[i], radial);
    if (d > 0.99f) ++outward;
    if (d < -0.99f) ++inward;
  }
  // With one arc step each curved face has just four vertices. The side and end faces have normals
  // across the radius, so neither counter takes them in.
  EXPECT_EQ(inward, 4);
  EXPECT_EQ(outward, 4);
}

TEST(MeshGen, SphereAndWedgeShapes) {
  MeshRef s = MeshGen::MakeSphere(1.5f, 10, 6);
  for (size_t i = 0; i < s->VertexCount(); ++i) {
    EXPECT_NEAR(s->positions[i].Length(), 1.5f, 1e-4f);
    EXPECT_GT(Vec3::Dot(s->normals[i], s->positions[i]), 0.f);
  }
  // The ramp's slope faces up and towards the racer coming along +z; rising 1 over 2 it is mostly up.
  MeshRef w = MeshGen::MakeWedge({2, 1, 2});
  // Without this flag the loop would pass on a mesh with no sloping face at all.
  bool sawSlope = false;
  for (const Vec3& n : w->normals)
    if (n.y > 0.1f) {
      sawSlope = true;
      EXPECT_LT(n.z, 0.f);
      // The slope runs along (0, 1, 2), so its normal is along (0, 2, -1): y is twice z with the
      // sign turned.
      EXPECT_NEAR(n.y, -2 * n.z, 1e-4f);
    }
  EXPECT_TRUE(sawSlope);
}

TEST(MeshGen, SharedMeshesAreCachedByParameters) {
  // The cache outlives a single test, so it is emptied first to make the count below exact.
  MeshGen::ClearShared();
  ConstMeshRef a = MeshGen::SharedBox({1, 2, 3});
  EXPECT_EQ(a, MeshGen::SharedBox({1, 2, 3}));
  EXPECT_NE(a, MeshGen::SharedBox({1, 2, 4}));
  EXPECT_NE(MeshGen::SharedTube(30, 100, 16, true), MeshGen::SharedTube(30, 100, 16, false));
  EXPECT_EQ(MeshGen::SharedRingSector(28, 2, 0, 30, 5), MeshGen::SharedRingSector(28, 2, 0, 30, 5));
  // Two boxes, two tubes and one ring sector; the repeated requests add nothing.
  EXPECT_EQ(MeshGen::SharedCount(), 5u);
  MeshGen::ClearShared();
  EXPECT_EQ(MeshGen::SharedCount(), 0u);
}

TEST(MeshGen, BadParametersAreRaisedWithAWarning) {
  testing_support::LogCapture log;
  MeshRef t = MeshGen::MakeTube(-5, 10, 2);
  EXPECT_TRUE(log.Contains("tube sides 2 raised to 3"));
  EXPECT_TRUE(log.Contains("tube radius"));
  // Three sides need four columns because of the doubled seam, times two end rings. The negative
  // radius is used as 5.
  EXPECT_EQ(t->VertexCount(), 4u * 2u);
  for (const Vec3& p : t->positions) EXPECT_NEAR(Vec3(p.x, p.y, 0).Length(), 5.f, 1e-4f);
  EXPECT_EQ(t->Validate(), "");
}

TEST(Mesh, EditsRaiseTheVersionAndValidationNamesTheFault) {
  Mesh m("edited");
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.indices = {0, 1, 2};
  auto v = m.Version();
  m.MarkChanged();
  EXPECT_GT(m.Version(), v);
  ExpectNear(m.GetBounds().Max(), {1, 1, 0});
  m.RecalculateNormals();
  // Counter-clockwise seen from +z, the triangle gets a normal of +z, the same winding rule the
  // builders are checked against.
  ExpectNear(m.normals[0], {0, 0, 1});
  EXPECT_EQ(m.Validate(), "");
  // Three positions allow indices 0 to 2, so 3 is the first one out of range.
  m.indices = {0, 1, 3};
  EXPECT_EQ(m.Validate(), "mesh 'edited': index 3 is out of range");
  m.indices = {0, 1};
  EXPECT_EQ(m.Validate(), "mesh 'edited': index count is not a multiple of 3");
  // The indices are made valid again so that the single uv for three positions is the only fault
  // left to report.
  m.indices = {0, 1, 2};
  m.uvs = {{0, 0}};
  EXPECT_EQ(m.Validate(), "mesh 'edited': uvs do not match the positions");
}
