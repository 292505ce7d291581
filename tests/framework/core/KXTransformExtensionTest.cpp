// Transform, hierarchy and rectangle helpers: finding descendants by name and by path, comparing and
// listing children, layers and destruction of children, one-component setters, and rectangle sizes and
// corners.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/core/KXRectTransformExtension.h"
#include "framework/core/KXTransformExtension.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Carries no behaviour of its own; it gives the typed lookups a component to find. Only the deep B
// and Q hold one.
class Marker : public Behaviour {};

void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Root
//   X
//     Y
//       B (deep)  [Marker]
//   B (shallow)
//   A
//     B (under A)
//       K
//   Hidden (inactive)
//     Q
struct Tree {
  // Owns the scene and its objects, so the raw pointers below are valid only while this Tree
  // lives.
  TestWorld w;
  Scene* scene = nullptr;
  // Left unset here and filled by the loader callback, which has to run inside LoadScene because
  // the tests use these pointers straight after construction.
  SceneObject *root, *x, *deepB, *shallowB, *a, *aB, *hidden;
  Tree() {
    scene = w.LoadScene("tree", [this](Scene& s) {
      root = s.CreateObject("Root");
      x = root->AddChild("X");
      // Y itself is not kept; tests that need it go through x->Child(0).
      deepB = x->AddChild("Y")->AddChild("B");
      deepB->AddBehaviour<Marker>();
      shallowB = root->AddChild("B");
      a = root->AddChild("A");
      aB = a->AddChild("B");
      aB->AddChild("K");
      hidden = root->AddChild("Hidden");
      // Q is never switched off itself. It is inactive only through Hidden, which lets the tests
      // tell searches that skip inactive branches from those that do not.
      hidden->AddChild("Q")->AddBehaviour<Marker>();
      hidden->SetActive(false);
      // A second root object, so that a search over the whole scene has to go on past the first
      // root.
      s.CreateObject("Second")->AddChild("Only");
    });
  }
};
}  // namespace

TEST(KXTransform, FindsDescendantsDepthFirstInChildOrder) {
  Tree t;
  EXPECT_EQ(KXTransform::kxexFindDescendant(t.root, "B"), t.deepB);  // the deeper B under the earlier child
  // The starting object is itself a candidate, not just what lies below it.
  EXPECT_EQ(KXTransform::kxexFindDescendant(t.root, "Root"), t.root);
  EXPECT_EQ(KXTransform::kxexFindDescendant(t.root, "Q")->Name(), "Q");  // inactive ones count
  EXPECT_EQ(KXTransform::kxexFindDescendant(t.root, "Nope"), nullptr);
  EXPECT_EQ(KXTransform::kxexFindDescendant<Marker>(t.root, "B"), t.deepB->GetBehaviour<Marker>());
  // A exists but holds no Marker, so the typed form answers null although the name matches.
  EXPECT_EQ(KXTransform::kxexFindDescendant<Marker>(t.root, "A"), nullptr);
  EXPECT_EQ(KXTransform::kxexFindDescendantGO(t.scene, "Only")->Parent()->Name(), "Second");
  EXPECT_EQ(KXTransform::kxexFindDescendant(t.scene, "B"), t.deepB);
}

TEST(KXTransform, FindsPathsAnywhereInTheSubtree) {
  Tree t;
  // Pointers to members let the table name objects of the tree without holding addresses;
  // t.*c.from turns them into the objects of this test's own tree.
  struct Case { const char* path; SceneObject* Tree::*from; SceneObject* Tree::*want; };
  const Case cases[] = {
      {"/A/B", &Tree::root, &Tree::aB},    // an A anywhere below
      {"A/B", &Tree::a, &Tree::aB},        // starting at A itself
      {"Y/B", &Tree::root, &Tree::deepB},
      {"Root/B", &Tree::root, &Tree::shallowB},
      {"A/B/../B", &Tree::root, &Tree::aB},  // ".." steps back from a child to a parent that must carry the next name
  };
  for (const Case& c : cases) EXPECT_EQ(KXTransform::kxexFindDescendant(t.*c.from, c.path), t.*c.want) << c.path;
  // K is a grandchild of A, and a path may not skip the B between them.
  EXPECT_EQ(KXTransform::kxexFindFullPathDescendant(t.root, "A/K"), nullptr);
  // X is in the tree, but as a sibling of A, so this path cannot end on it.
  EXPECT_EQ(KXTransform::kxexFindFullPathDescendant(t.root, "A/B/../X"), nullptr);
  // The path may also come already split into its names; like the text form, it may begin at a
  // child of the starting object.
  EXPECT_EQ(KXTransform::kxexFindFullPathDescendant(t.root, std::vector<std::string>{"X", "Y", "B"}), t.deepB);
  EXPECT_EQ(KXTransform::kxexFindDescendant(t.x, "A/B"), nullptr);  // only below the starting object
}

TEST(KXTransformExtension, ChildrenQueriesAndChanges) {
  Tree t;
  // Root has four children, X, B, A and Hidden, and the inactive one is not counted.
  EXPECT_EQ(KXTransformExtension::kxexGetActiveChildCount(t.root), 3);
  // Indices start at zero and follow the order of creation: X is 0, the shallow B is 1, A is 2. An
  // object without a parent gives -1.
  EXPECT_EQ(KXTransformExtension::kxexIndexInParent(t.a), 2);
  EXPECT_EQ(KXTransformExtension::kxexIndexInParent(t.root), -1);
  EXPECT_EQ(KXTransformExtension::kxexGetPath(t.deepB), "Root/X/Y/B");
  // The start is Y, whose child B holds the one Marker.
  auto all = KXTransformExtension::kxexGetComponentsInFirstHierarchyChildren<Marker>(t.x->Child(0), false);
  EXPECT_EQ(all.size(), 1u);
  // The flag decides whether inactive objects count: Q is left out with false because of its
  // inactive parent, and found with true.
  EXPECT_TRUE((KXTransformExtension::kxexGetComponentsInFirstHierarchyChildren<Marker>(t.hidden, false).empty()));
  EXPECT_EQ((KXTransformExtension::kxexGetComponentsInFirstHierarchyChildren<Marker>(t.hidden, true).size()), 1u);
  EXPECT_EQ(KXTransformExtension::kxexGetComponentInChildrenWithName<Marker>(t.root, "B"), t.deepB->GetBehaviour<Marker>());
  EXPECT_EQ(KXTransformExtension::kxexGetComponentInChildrenWithName<Marker>(t.root, "Q"), nullptr);  // inactive

  // Hierarchies compare by names and shapes, child by child.
  SceneObject* copy = t.scene->CreateObject("Other");
  // Other now has the same shape below it as A: one B holding one K. The two top objects have
  // different names and still compare equal, so only what lies below them counts.
  copy->AddChild("B")->AddChild("K");
  EXPECT_TRUE(KXTransformExtension::kxexEqualsInHierarchy(t.a, copy));
  // A changed name two levels down is enough to make the hierarchies differ, so the comparison
  // goes deeper than the direct children.
  copy->Child(0)->Child(0)->SetName("L");
  EXPECT_FALSE(KXTransformExtension::kxexEqualsInHierarchy(t.a, copy));
  // The name is put back first, so that the extra child is the only difference left for the next
  // check.
  copy->Child(0)->Child(0)->SetName("K");
  copy->AddChild("Extra");
  EXPECT_FALSE(KXTransformExtension::kxexEqualsInHierarchy(t.a, copy));

  // The layer reaches children and grandchildren, while the object passed in keeps its own layer
  // 0.
  KXTransformExtension::kxexSetChildrenLayer(t.a, nullptr, 5);
  EXPECT_EQ(t.a->Layer(), 0);
  EXPECT_EQ(t.aB->Layer(), 5);
  EXPECT_EQ(t.aB->Child(0)->Layer(), 5);

  KXTransformExtension::kxexSetActiveInChildren(t.root, false);
  EXPECT_EQ(KXTransformExtension::kxexGetActiveChildCount(t.root), 0);
  KXGameObjectUtil::DestroyChildren(t.root);
  // A frame is run before counting, so the check does not depend on whether the children go at
  // once or at the end of the frame.
  t.w.Step();
  EXPECT_EQ(t.root->ChildCount(), 0u);
}

TEST(KXTransformExtension, OneComponentSetters) {
  Tree t;
  // With the root at x = 10 and scale 2, a child's world position is (10 + 2x, 2y, 2z) of its
  // local one, so world and local setters give different numbers.
  t.root->SetPosition({10, 0, 0});
  t.root->SetLocalScale({2, 2, 2});
  SceneObject* o = t.x;
  // In world terms this is (12, 4, 6); the next setter may change only the 4.
  o->SetLocalPosition({1, 2, 3});
  KXTransformExtension::kxexSetY(o, 20);   // world y: local 2 -> (20 - 0) / 2
  ExpectVec(o->Position(), {12, 20, 6});
  // The pair goes to world x and z, and y stays 20. In local terms the object is now at (-5, 10,
  // 0).
  KXTransformExtension::kxexSetXZ(o, {0, 0});
  ExpectVec(o->Position(), {0, 20, 0});
  KXTransformExtension::kxexSetLocalXY(o, {7, 8});
  // The z of 0 is left over from the world setter above, since this one writes x and y only.
  ExpectVec(o->LocalPosition(), {7, 8, 0});
  KXTransformExtension::kxexSetLocalZ(o, 1);
  ExpectVec(o->LocalPosition(), {7, 8, 1});
  KXTransformExtension::kxexSetLocalAngleY(o, 90);
  // Setting x after y must keep the 90 already there: the setters replace one Euler angle and do
  // not add a turn to the rotation.
  KXTransformExtension::kxexSetLocalAngleX(o, 30);
  ExpectVec(o->LocalEulerAngles(), {30, 90, 0});
  KXTransformExtension::kxexSetLocalScaleZ(o, 4);
  // The object's own scale is still 1 on x and y; the root's scale of 2 does not enter the local
  // value.
  ExpectVec(o->LocalScale(), {1, 1, 4});
}

TEST(KXRectTransformExtension, SizesAroundThePivotAndCorners) {
  TestWorld w;
  UIRect* r = nullptr;
  w.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = s.CreateObject("Canvas");
    c->AddBehaviour<UIRect>();
    c->AddBehaviour<Canvas>();
    c->AddBehaviour<CanvasScaler>();
    SceneObject* o = c->AddChild("Box");
    r = o->AddBehaviour<UIRect>();
  });
  using X = KXRectTransformExtension;
  // Stretched over the canvas, the box reports the canvas's size, which the two checks below
  // expect to be 720 by 1280.
  X::kxexSetFillParent(r);
  EXPECT_NEAR(X::kxexGetWidth(r), 720, 0.01f);
  EXPECT_NEAR(X::kxexGetHeight(r), 1280, 0.01f);
  // Grown by (100, 60) around a pivot at the top left: all of it goes right and down.
  r->SetPivot({0, 1});
  // Each edge takes the share of the growth on its side of the pivot. Pivot x = 0 sends all 100 to
  // the right edge, and pivot y = 1 sends all 60 to the bottom edge, hence -60 in OffsetMin.
  X::kxexSetSize(r, {820, 1340});
  EXPECT_NEAR(r->OffsetMin().x, 0, 0.01f);
  EXPECT_NEAR(r->OffsetMax().x, 100, 0.01f);
  EXPECT_NEAR(r->OffsetMin().y, -60, 0.01f);
  EXPECT_NEAR(r->OffsetMax().y, 0, 0.01f);
  // Only the width goes back; the height of 1340 from the call above must survive.
  X::kxexSetWidth(r, 720);
  EXPECT_NEAR(X::kxexGetSize(r).x, 720, 0.01f);
  EXPECT_NEAR(X::kxexGetSize(r).y, 1340, 0.01f);

  // A 100 x 50 box with its pivot at (0.25, 0.5), placed by each corner at (10, 20).
  X::kxexSetPivotAndAnchors(r, {0.25f, 0.5f});
  EXPECT_EQ(r->AnchorMin(), (Vec2{0.25f, 0.5f}));
  EXPECT_EQ(r->AnchorMax(), (Vec2{0.25f, 0.5f}));
  // Both anchors now sit on one point, so the size delta is the whole size of the box, not an
  // addition to a stretched one.
  r->SetSizeDelta({100, 50});
  // The z of 3 is there to show that the corner setters move the box in x and y only.
  r->Object()->SetLocalPosition({0, 0, 3});
  struct Case { void (*set)(UIRect*, Vec2); Vec2 want; };
  // The pivot lies 25 from the left edge, 75 from the right and 25 from top and bottom. With the
  // left bottom corner at (10, 20) it is at (10 + 25, 20 + 25) = (35, 45); with the right top
  // corner there, at (10 - 75, 20 - 25) = (-65, -5).
  const Case cases[] = {
      {&X::kxexSetLeftBottomPosition, {35, 45}},
      {&X::kxexSetLeftTopPosition, {35, -5}},
      {&X::kxexSetRightBottomPosition, {-65, 45}},
      {&X::kxexSetRightTopPosition, {-65, -5}},
  };
  for (const Case& c : cases) {
    // Each case starts where the previous one left the box, so the result must not depend on the
    // old position.
    c.set(r, {10, 20});
    ExpectVec(r->Object()->LocalPosition(), {c.want.x, c.want.y, 3});
  }
}
