// The settled colliders' broadphase: their boxes filed in buckets of equal length along one world axis (a course
// laid out along that axis keeps few pieces per bucket), with the box query and the ray walk the physics world
// answers from them. A box that spans several buckets is filed in each and reported once per query; one too long
// for the buckets, or lying far beyond them, goes on a short list that every query reads. The buckets' entries
// share one pool, so that pieces leaving and settling again mid-race reuse its room instead of allocating.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

class CourseBuckets {
 public:
  // Where a filed box went, kept by its owner to take it out again.
  struct Filing {
    long long first = 0, last = -1;  // the buckets it spans, numbered from the axis origin; last < first: none
    bool wide = false;         // on the list every query reads
    bool Filed() const { return wide || last >= first; }
  };

  // A box spanning more buckets than this goes on the wide list, and so does one beyond this many buckets from
  // the others: the buckets stay one short array.
  static constexpr int kMaxSpan = 64;
  static constexpr int kMaxBuckets = 1 << 16;

  // The axis (0 x, 1 y, 2 z) and the buckets' length; only an empty broadphase takes a new layout.
  void Layout(int axis, float length) {
    if (!Empty()) return;
    axis_ = std::clamp(axis, 0, 2);
    length_ = length > 0 && std::isfinite(length) ? length : 1.f;
    inv_ = 1.f / length_;
    heads_.clear();
    filled_.clear();
    pool_.clear();
    free_ = -1;
  }
  int Axis() const { return axis_; }
  float Length() const { return length_; }
  bool Empty() const { return count_ == 0; }

  Filing File(int slot, std::uint32_t layers, const shapes::Aabb& box);
  void Unfile(int slot, Filing& f);

  // Calls `f(slot, box)` once for every box on a layer in `mask` that overlaps `box`.
  template <class F>
  void Overlap(const shapes::Aabb& box, std::uint32_t mask, F&& f) const;
  // Walks the boxes the ray o + d t (0 <= t <= reach, `inv` = 1 / d per axis) passes through, bucket by bucket
  // from its origin onward, calling `f(slot)` once for each on a layer in `mask`; `reach` may shrink as the
  // walk goes (a nearest-hit ray cut at its best hit), and the walk ends where the ray's reach ends.
  template <class F>
  void Ray(Vec3 o, Vec3 d, Vec3 inv, const float& reach, std::uint32_t mask, F&& f) const;

 private:
  struct Entry {
    shapes::Aabb box;
    int slot;
    std::uint32_t layers;
    long long first, last;  // as in Filing
  };
  struct Node {
    Entry e;
    int next;  // the next in its bucket, or in the free list; -1: none
  };
  static constexpr long long kFar = 1LL << 50;
  // The number of the bucket holding an axis coordinate (far ones, and NaN, at either end).
  long long NumberOf(float a) const {
    const float x = a * inv_;
    if (!(x > -1e15f)) return -kFar;
    if (!(x < 1e15f)) return kFar;
    // Rounded down: the conversion rounds toward zero.
    const long long n = static_cast<long long>(x);
    return static_cast<float>(n) > x ? n - 1 : n;
  }
  // The first bucket at or after index i, up to `limit`, that holds a box (limit + 1: none); the last one at or
  // before i, down to `limit` (limit - 1: none). Most buckets are empty: their bits spare the walks a look.
  long long NextFilled(long long i, long long limit) const {
    while (i <= limit) {
      const std::uint64_t w = filled_[static_cast<size_t>(i >> 6)] >> (i & 63);
      if (w) return std::min(i + std::countr_zero(w), limit + 1);
      i = (i | 63) + 1;
    }
    return limit + 1;
  }
  long long PrevFilled(long long i, long long limit) const {
    while (i >= limit) {
      const std::uint64_t w = filled_[static_cast<size_t>(i >> 6)] << (63 - (i & 63));
      if (w) return std::max(i - std::countl_zero(w), limit - 1);
      i = (i & ~63LL) - 1;
    }
    return limit - 1;
  }
  void MarkFilled(long long i, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    if (on) filled_[static_cast<size_t>(i >> 6)] |= bit;
    else filled_[static_cast<size_t>(i >> 6)] &= ~bit;
  }

  int axis_ = 2;
  float length_ = 16.f;
  float inv_ = 1.f / 16.f;
  long long base_ = 0;  // the world bucket number of heads_[0]
  std::vector<int> heads_;  // per bucket, its first node in pool_; -1: empty
  std::vector<std::uint64_t> filled_;  // a bit per bucket: it holds a box
  std::vector<Node> pool_;
  int free_ = -1;  // the first free node
  std::vector<Entry> wide_;
  std::size_t count_ = 0;
};

template <class F>
void CourseBuckets::Overlap(const shapes::Aabb& box, std::uint32_t mask, F&& f) const {
  for (const Entry& e : wide_)
    if ((e.layers & mask) && shapes::Overlaps(e.box, box)) f(e.slot, e.box);
  if (heads_.empty()) return;
  const long long lastNumber = base_ + static_cast<long long>(heads_.size()) - 1;
  // Boxes that overlap overlap along the axis, and a bucket's number only grows with the coordinate: the
  // buckets of the query's ends bound every bucket a box it meets is filed in.
  const long long q0 = std::max(NumberOf(shapes::Axis(box.lo, axis_)), base_);
  const long long q1 = std::min(NumberOf(shapes::Axis(box.hi, axis_)), lastNumber);
  for (long long i = NextFilled(q0 - base_, q1 - base_); i <= q1 - base_; i = NextFilled(i + 1, q1 - base_))
    for (int n = heads_[static_cast<size_t>(i)]; n >= 0; n = pool_[static_cast<size_t>(n)].next) {
      const Entry& e = pool_[static_cast<size_t>(n)].e;
      // A box in several buckets is reported from the first of them that the query reads.
      if (std::max(e.first, q0) != i + base_ || !(e.layers & mask)) continue;
      if (shapes::Overlaps(e.box, box)) f(e.slot, e.box);
    }
}

template <class F>
void CourseBuckets::Ray(Vec3 o, Vec3 d, Vec3 inv, const float& reach, std::uint32_t mask, F&& f) const {
  for (const Entry& e : wide_)
    if ((e.layers & mask) && shapes::RayMeetsBox(o, inv, e.box.lo, e.box.hi, reach)) f(e.slot);
  if (heads_.empty()) return;
  const long long lastNumber = base_ + static_cast<long long>(heads_.size()) - 1;
  const float oa = shapes::Axis(o, axis_), da = shapes::Axis(d, axis_);
  // From the origin's bucket (a box the ray meets ends at or past the origin, exactly) to the bucket where the
  // reach ends and one more: the ray's end is rounded, its box tests are not.
  if (da >= 0) {
    const long long start = std::clamp(NumberOf(oa), base_, lastNumber);
    // Only `f` changes the reach: the end is worked out again after each call.
    auto end = [&] { return std::min(NumberOf(oa + da * reach) + 1, lastNumber) - base_; };
    long long last = end();
    for (long long i = NextFilled(start - base_, last); i <= last; i = NextFilled(i + 1, last))
      for (int n = heads_[static_cast<size_t>(i)]; n >= 0; n = pool_[static_cast<size_t>(n)].next) {
        const Entry& e = pool_[static_cast<size_t>(n)].e;
        if (std::max(e.first, start) != i + base_ || !(e.layers & mask)) continue;
        if (shapes::RayMeetsBox(o, inv, e.box.lo, e.box.hi, reach)) {
          f(e.slot);
          last = end();
        }
      }
  } else {
    const long long start = std::clamp(NumberOf(oa), base_, lastNumber);
    auto end = [&] { return std::max(NumberOf(oa + da * reach) - 1, base_) - base_; };
    long long last = end();
    for (long long i = PrevFilled(start - base_, last); i >= last; i = PrevFilled(i - 1, last))
      for (int n = heads_[static_cast<size_t>(i)]; n >= 0; n = pool_[static_cast<size_t>(n)].next) {
        const Entry& e = pool_[static_cast<size_t>(n)].e;
        if (std::min(e.last, start) != i + base_ || !(e.layers & mask)) continue;
        if (shapes::RayMeetsBox(o, inv, e.box.lo, e.box.hi, reach)) {
          f(e.slot);
          last = end();
        }
      }
  }
}

}  // namespace engine
