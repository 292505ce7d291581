// A counting allocator for the benchmarks: the global operator new of the benchmark binary counts every heap
// allocation, so a benchmark can prove that a hot path allocates nothing.
#pragma once
#include <cstdint>

namespace bench {

// Allocations made by this process so far (all threads).
std::uint64_t AllocationCount();

// While on, and only when VELMORA_ALLOC_TRACE is set in the environment, every allocation writes its call
// stack to stderr, so that a benchmark that finds allocations also shows where they come from.
void TraceAllocations(bool on);

// Counts the allocations made between construction and Count().
class AllocScope {
 public:
  AllocScope() : start_(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace bench
