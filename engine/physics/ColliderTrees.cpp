// The collider trees: filing boxes, refitting the moving trees, rebuilding, and the ray's box test.
#include "engine/physics/ColliderTrees.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

namespace {
// A tree is built anew once it took in more boxes than this (and a quarter of those it holds) since it was last
// built; below kBuildLeafSets boxes a build pairs them up one by one, which costs the square of their number.
constexpr int kRebuildAfter = 16;
constexpr int kBuildLeafSets = 8;
}  // namespace

ColliderTrees::ColliderTrees() {
  walk_.reserve(256);
  pairWalk_.reserve(1024);
  refitOrder_.reserve(256);
}

bool ColliderTrees::RayMeetsVolume(Vec3 o, Vec3 inv, const btDbvtVolume& v, float maxT) {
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

btDbvtNode* ColliderTrees::File(int slot, int tree, const btDbvtVolume& box) {
  btDbvtNode* leaf = trees_[tree].insert(box, reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)));
  filled_ |= std::uint64_t{1} << tree;
  ++filedSinceBuild_[tree];
  return leaf;
}

void ColliderTrees::Unfile(btDbvtNode* leaf, int tree) {
  btDbvt& t = trees_[tree];
  t.remove(leaf);
  if (!t.m_root) filled_ &= ~(std::uint64_t{1} << tree);
}

void ColliderTrees::Fresh(int tree) {
  if (!stale_[tree]) return;
  stale_[tree] = false;
  btDbvtNode* root = trees_[tree].m_root;
  refitOrder_.clear();
  if (root && root->isinternal()) refitOrder_.push_back(root);
  for (size_t i = 0; i < refitOrder_.size(); ++i)
    for (btDbvtNode* c : refitOrder_[i]->childs)
      if (c->isinternal()) refitOrder_.push_back(c);
  for (size_t i = refitOrder_.size(); i-- > 0;) {
    btDbvtNode* n = refitOrder_[i];
    Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
  }
}

void ColliderTrees::Maintain() {
  // Movers drift away from the neighbours they were filed with: each step one leaf of every moving tree is
  // taken out and put back where it now belongs, in turn.
  for (std::uint64_t t = filled_ & kMovingTrees; t; t &= t - 1) {
    Fresh(std::countr_zero(t));
    trees_[std::countr_zero(t)].optimizeIncremental(1);
  }
  // Boxes filed one by one in course order would make a tree as deep as a list: once a tree has taken in a
  // good share of its boxes since it was last built, it is built anew from the top.
  for (std::uint64_t t = filled_; t; t &= t - 1) {
    const int i = std::countr_zero(t);
    if (filedSinceBuild_[i] > kRebuildAfter && 4 * filedSinceBuild_[i] > trees_[i].m_leaves) {
      trees_[i].optimizeTopDown(kBuildLeafSets);
      filedSinceBuild_[i] = 0;
    }
  }
}

}  // namespace engine
