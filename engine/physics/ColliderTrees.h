// The physics world's collider trees: bounding-volume trees of the colliders' boxes, two per layer (one for
// the colliders whose box changed lately, small and cheap to refit, and one for the settled ones), with the
// walks the world makes through them: the pairs of overlapping boxes between two trees, and one walker for
// rays and box queries. A leaf holds the world's slot number of its collider.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Math.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

class ColliderTrees {
 public:
  static constexpr int kCount = 2 * Layers::kCount;
  // Tree 2 l holds the settled colliders of layer l, tree 2 l + 1 the moving ones.
  static int TreeOf(int layer, bool moving) { return 2 * std::clamp(layer, 0, Layers::kCount - 1) + (moving ? 1 : 0); }
  static bool IsMovingTree(int tree) { return (tree & 1) != 0; }
  static constexpr std::uint64_t kMovingTrees = 0xAAAAAAAAAAAAAAAAull;
  // Both trees of every layer in the mask, as bits.
  static std::uint64_t TreesOf(std::uint32_t mask) {
    std::uint64_t t = 0;
    for (; mask; mask &= mask - 1) t |= std::uint64_t{3} << (2 * std::countr_zero(mask));
    return t;
  }
  static int SlotOf(const btDbvtNode* leaf) { return static_cast<int>(reinterpret_cast<std::intptr_t>(leaf->data)); }
  static Vec3 Centre(const btDbvtVolume& v) {
    const btVector3 c = v.Center();
    return {c.x(), c.y(), c.z()};
  }
  // Whether the ray o + d t, 0 <= t <= maxT, passes through a tree box; `inv` holds 1 / d per axis. Asked at
  // every node a ray walks: defined here, where the walk can inline it.
  static bool RayMeetsVolume(Vec3 o, Vec3 inv, const btDbvtVolume& v, float maxT) {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
      const float oi = shapes::Axis(o, i), ii = shapes::Axis(inv, i);
      float a = (lo[i] - oi) * ii, b = (hi[i] - oi) * ii;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    return true;
  }

  ColliderTrees();
  // Files a box for the collider in `slot`; the leaf it gets.
  btDbvtNode* File(int slot, int tree, const btDbvtVolume& box) {
    btDbvtNode* leaf = trees_[tree].insert(box, reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)));
    filled_ |= std::uint64_t{1} << tree;
    ++filedSinceBuild_[tree];
    return leaf;
  }
  void Unfile(btDbvtNode* leaf, int tree) {
    btDbvt& t = trees_[tree];
    t.remove(leaf);
    if (!t.m_root) filled_ &= ~(std::uint64_t{1} << tree);
  }
  // A leaf of a moving tree took a new box in place: the boxes above it are brought up to date once, before
  // the tree is next walked, far cheaper than taking each leaf out and putting it back.
  void MarkStale(int tree) { stale_[tree] = true; }
  void Fresh(int tree) {
    if (stale_[tree]) Refit(tree);
  }
  // After a step: one leaf of every moving tree is put back where it now belongs, and a tree that took in a
  // good share of its boxes since it was last built is built anew from the top.
  void Maintain();
  // The trees that hold a collider, as bits.
  std::uint64_t Filled() const { return filled_; }

  // Calls `f` with the slots of every two colliders whose tree boxes overlap, one from each tree (each pair once
  // when both are the same tree).
  template <class F>
  void OverlappingPairs(int treeA, int treeB, F&& f);
  // The one walk through the trees given as bits, each brought up to date first: `enter(volume)` decides
  // whether a node is worth going into, `visit(slot)` sees each leaf reached, and `firstChildFirst(c0, c1)`
  // whether a node's first child is walked before its second (else the second goes first).
  template <class Enter, class Visit, class FirstChildFirst>
  void Walk(std::uint64_t trees, Enter&& enter, Visit&& visit, FirstChildFirst&& firstChildFirst);

 private:
  void Refit(int tree);
  btDbvt trees_[kCount];
  std::uint64_t filled_ = 0;
  int filedSinceBuild_[kCount] = {};
  bool stale_[kCount] = {};
  std::vector<btDbvtNode*> refitOrder_;
  std::vector<const btDbvtNode*> walk_;
  std::vector<std::pair<const btDbvtNode*, const btDbvtNode*>> pairWalk_;
};

template <class F>
void ColliderTrees::OverlappingPairs(int treeA, int treeB, F&& f) {
  // The leaf pairs reached are all those whose boxes overlap, whichever node of a pair is opened: so a pair is
  // pushed only once its boxes are known to overlap, and of two inner nodes only the larger is opened, which
  // costs two box tests where opening both would cost four.
  auto size = [](const btDbvtNode* n) {
    const btVector3 l = n->volume.Lengths();
    return l.x() + l.y() + l.z();
  };
  pairWalk_.clear();
  const btDbvtNode* ra = trees_[treeA].m_root;
  const btDbvtNode* rb = trees_[treeB].m_root;
  if (!ra || !rb) return;
  if (ra == rb) {
    if (ra->isinternal()) pairWalk_.emplace_back(ra, ra);
  } else if (Intersect(ra->volume, rb->volume)) {
    pairWalk_.emplace_back(ra, rb);
  }
  while (!pairWalk_.empty()) {
    const auto [x, y] = pairWalk_.back();
    pairWalk_.pop_back();
    if (x == y) {
      // An inner node against itself: each child against itself, and the two children against each other.
      const btDbvtNode* c0 = x->childs[0];
      const btDbvtNode* c1 = x->childs[1];
      if (c0->isinternal()) pairWalk_.emplace_back(c0, c0);
      if (c1->isinternal()) pairWalk_.emplace_back(c1, c1);
      if (Intersect(c0->volume, c1->volume)) pairWalk_.emplace_back(c0, c1);
      continue;
    }
    if (x->isleaf() && y->isleaf()) {
      f(SlotOf(x), SlotOf(y));
      continue;
    }
    if (y->isleaf() || (x->isinternal() && size(x) >= size(y))) {
      for (const btDbvtNode* c : x->childs)
        if (Intersect(c->volume, y->volume)) pairWalk_.emplace_back(c, y);
    } else {
      for (const btDbvtNode* c : y->childs)
        if (Intersect(x->volume, c->volume)) pairWalk_.emplace_back(x, c);
    }
  }
}

template <class Enter, class Visit, class FirstChildFirst>
void ColliderTrees::Walk(std::uint64_t trees, Enter&& enter, Visit&& visit, FirstChildFirst&& firstChildFirst) {
  for (std::uint64_t t = trees & filled_; t; t &= t - 1) {
    const int tree = std::countr_zero(t);
    Fresh(tree);
    walk_.clear();
    walk_.push_back(trees_[tree].m_root);
    while (!walk_.empty()) {
      const btDbvtNode* n = walk_.back();
      walk_.pop_back();
      if (!enter(n->volume)) continue;
      if (n->isinternal()) {
        const btDbvtNode* c0 = n->childs[0];
        const btDbvtNode* c1 = n->childs[1];
        // The last one pushed is walked first.
        if (firstChildFirst(c0, c1)) std::swap(c0, c1);
        walk_.push_back(c0);
        walk_.push_back(c1);
        continue;
      }
      visit(SlotOf(n));
    }
  }
}

}  // namespace engine
