// The collider trees: filing boxes, refitting, rebuilding.
#include "engine/physics/ColliderTrees.h"

namespace engine {

namespace {
// A tree is built anew once it took in more boxes than this (and a quarter of those it holds) since it was last
// built; below kBuildLeafSets boxes a build pairs them up one by one, which costs the square of their number.
constexpr int kRebuildAfter = 16;
constexpr int kBuildLeafSets = 8;
}  // namespace

ColliderTrees::ColliderTrees(const BoxSource& source) : source_(source) {
  walk_.reserve(256);
  refitOrder_.reserve(256);
}

void ColliderTrees::Refit(int tree) {
  stale_[tree] = false;
  btDbvtNode* root = trees_[tree].m_root;
  refitOrder_.clear();
  if (root && root->isinternal()) refitOrder_.push_back(root);
  else if (root) root->volume = source_.BoxOf(SlotOf(root));
  for (size_t i = 0; i < refitOrder_.size(); ++i)
    for (btDbvtNode* c : refitOrder_[i]->childs) {
      if (c->isinternal()) refitOrder_.push_back(c);
      else c->volume = source_.BoxOf(SlotOf(c));
    }
  for (size_t i = refitOrder_.size(); i-- > 0;) {
    btDbvtNode* n = refitOrder_[i];
    Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
  }
}

void ColliderTrees::Maintain() {
  // Movers drift away from the neighbours they were filed with: each step one leaf of every tree that queries
  // read is taken out and put back where it now belongs, in turn.
  for (std::uint64_t t = filled_ & walked_; t; t &= t - 1) {
    Fresh(std::countr_zero(t));
    trees_[std::countr_zero(t)].optimizeIncremental(1);
  }
  walked_ = 0;
  // Boxes filed one by one in course order would make a tree as deep as a list: once a tree has taken in a
  // good share of its boxes since it was last built, it is built anew from the top.
  for (std::uint64_t t = filled_; t; t &= t - 1) {
    const int i = std::countr_zero(t);
    if (filedSinceBuild_[i] > kRebuildAfter && 4 * filedSinceBuild_[i] > trees_[i].m_leaves) {
      Fresh(i);
      trees_[i].optimizeTopDown(kBuildLeafSets);
      filedSinceBuild_[i] = 0;
    }
  }
}

}  // namespace engine
