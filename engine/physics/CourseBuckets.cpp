// The course buckets: filing a box in the buckets it spans (or on the wide list) and taking it out again.
#include "engine/physics/CourseBuckets.h"

namespace engine {

namespace {
// The pool's first room; it doubles when full, so a race that keeps filing and taking out pieces settles on a
// size early and allocates no more.
constexpr std::size_t kFirstRoom = 256;
}  // namespace

CourseBuckets::Filing CourseBuckets::File(int slot, std::uint32_t layers, const shapes::Aabb& box) {
  Filing f;
  f.first = NumberOf(shapes::Axis(box.lo, axis_));
  f.last = NumberOf(shapes::Axis(box.hi, axis_));
  ++count_;
  const long long lo = heads_.empty() ? f.first : std::min(base_, f.first);
  const long long hi = heads_.empty() ? f.last : std::max(base_ + static_cast<long long>(heads_.size()) - 1, f.last);
  if (f.last - f.first + 1 > kMaxSpan || hi - lo + 1 > kMaxBuckets) {
    f.wide = true;
    if (wide_.size() == wide_.capacity()) wide_.reserve(std::max<std::size_t>(16, 2 * wide_.capacity()));
    wide_.push_back({box, slot, layers, f.first, f.last});
    return f;
  }
  if (heads_.empty() || lo < base_ || hi >= base_ + static_cast<long long>(heads_.size())) {
    // The buckets grow to take the box (rare: a course is laid once): the heads and bits are laid out anew.
    const long long oldBase = heads_.empty() ? lo : base_;
    std::vector<int> heads(static_cast<size_t>(hi - lo + 1), -1);
    std::copy(heads_.begin(), heads_.end(), heads.begin() + (oldBase - lo));
    heads_ = std::move(heads);
    base_ = lo;
    filled_.assign((heads_.size() + 63) / 64, 0);
    for (size_t i = 0; i < heads_.size(); ++i)
      if (heads_[i] >= 0) MarkFilled(static_cast<long long>(i), true);
  }
  for (long long b = f.first; b <= f.last; ++b) {
    int n = free_;
    if (n >= 0) {
      free_ = pool_[static_cast<size_t>(n)].next;
    } else {
      if (pool_.size() == pool_.capacity()) pool_.reserve(std::max(kFirstRoom, 2 * pool_.capacity()));
      n = static_cast<int>(pool_.size());
      pool_.emplace_back();
    }
    int& head = heads_[static_cast<size_t>(b - base_)];
    pool_[static_cast<size_t>(n)] = {{box, slot, layers, f.first, f.last}, head};
    head = n;
    MarkFilled(b - base_, true);
  }
  return f;
}

void CourseBuckets::Unfile(int slot, Filing& f) {
  if (!f.Filed()) return;
  if (f.wide) {
    for (size_t i = 0; i < wide_.size(); ++i)
      if (wide_[i].slot == slot) {
        wide_[i] = wide_.back();
        wide_.pop_back();
        break;
      }
  } else {
    for (long long b = f.first; b <= f.last; ++b) {
      int* link = &heads_[static_cast<size_t>(b - base_)];
      while (*link >= 0 && pool_[static_cast<size_t>(*link)].e.slot != slot) link = &pool_[static_cast<size_t>(*link)].next;
      if (*link < 0) continue;
      const int n = *link;
      *link = pool_[static_cast<size_t>(n)].next;
      pool_[static_cast<size_t>(n)].next = free_;
      free_ = n;
      if (heads_[static_cast<size_t>(b - base_)] < 0) MarkFilled(b - base_, false);
    }
  }
  --count_;
  f = Filing{};
}

}  // namespace engine
