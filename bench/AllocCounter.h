// A counting allocator for the benchmarks: the global operator new of the benchmark binary counts every heap
// allocation, so a benchmark can prove that a hot path allocates nothing.
#pragma once
#include <cstdint>

namespace bench {

// Allocations made by this process so far (all threads).
std::uint64_t AllocationCount();

// Counts the allocations made between construction and Count().
class AllocScope {
 public:
  AllocScope() : start_(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace bench
