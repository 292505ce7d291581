// The physics world's collider trees: bounding-volume trees of the boxes of the colliders whose box changed
// lately (the movers), one per layer, small and cheap to refit, with one walker for rays and box queries. The
// settled colliders lie in the course buckets instead. A leaf holds the world's slot number of its collider.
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
  static constexpr int kCount = Layers::kCount;
  // Tree l holds the movers of layer l.
  static int TreeOf(int layer) { return std::clamp(layer, 0, Layers::kCount - 1); }
  // The trees of the layers in the mask, as bits.
  static std::uint64_t TreesOf(std::uint32_t mask) { return mask; }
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
    return shapes::RayMeetsBox(o, inv, {lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}, maxT);
  }
  static shapes::Aabb BoxOf(const btDbvtVolume& v) {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    return {{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}};
  }

  // Where each leaf's current box is kept (the world's own record of its collider): a leaf whose collider moved
  // takes its box from there when its tree is next brought up to date, so a move writes nothing into the tree.
  class BoxSource {
   public:
    virtual btDbvtVolume BoxOf(int slot) const = 0;

   protected:
    ~BoxSource() = default;
  };

  explicit ColliderTrees(const BoxSource& source);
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
  // A leaf's collider took a new box: the leaves and the boxes above them are brought up to date once, before
  // the tree is next walked, far cheaper than taking each leaf out and putting it back.
  void MarkStale(int tree) { stale_[tree] = true; }
  void Fresh(int tree) {
    if (stale_[tree]) Refit(tree);
  }
  // After a step: one leaf of every tree walked since the last step is put back where it now belongs (a tree
  // no query reads needs no upkeep: its boxes are brought up to date when one does), and a tree that took in a
  // good share of its boxes since it was last built is built anew from the top.
  void Maintain();
  // The trees that hold a collider, as bits.
  std::uint64_t Filled() const { return filled_; }

  // The one walk through the trees given as bits, each brought up to date first: `enter(volume)` decides
  // whether a node is worth going into, `visit(slot)` sees each leaf reached, and `firstChildFirst(c0, c1)`
  // whether a node's first child is walked before its second (else the second goes first).
  template <class Enter, class Visit, class FirstChildFirst>
  void Walk(std::uint64_t trees, Enter&& enter, Visit&& visit, FirstChildFirst&& firstChildFirst);

 private:
  void Refit(int tree);
  const BoxSource& source_;
  btDbvt trees_[kCount];
  std::uint64_t filled_ = 0;
  std::uint64_t walked_ = 0;  // the trees walked since the last upkeep
  int filedSinceBuild_[kCount] = {};
  bool stale_[kCount] = {};
  std::vector<btDbvtNode*> refitOrder_;
  std::vector<const btDbvtNode*> walk_;
};

template <class Enter, class Visit, class FirstChildFirst>
void ColliderTrees::Walk(std::uint64_t trees, Enter&& enter, Visit&& visit, FirstChildFirst&& firstChildFirst) {
  for (std::uint64_t t = trees & filled_; t; t &= t - 1) {
    const int tree = std::countr_zero(t);
    Fresh(tree);
    walked_ |= std::uint64_t{1} << tree;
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
