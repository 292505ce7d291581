// Replaces the global allocation functions of the benchmark binary with counting ones.
#include "bench/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// The linker defines this symbol at the start of the program's image, and only its address is
// used. Subtracting it from a return address gives an offset that does not depend on where the
// program was loaded.
extern "C" char __executable_start;

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};
// Set while this thread is writing a trace: an allocation made by the tracing itself then returns
// at once instead of recursing without end.
thread_local bool tInTrace = false;

// One line per allocation on stderr: "ALLOC size" and the return addresses as offsets into the binary, for
// addr2line -f -C -i -e build/velmora_bench. Written with write(2): nothing here may allocate.
void TraceAllocation(std::size_t size) {
  if (!gTrace.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  void* frames[24];
  int n = backtrace(frames, 24);
  // A frame takes at most 19 characters (a space, 0x and 16 hex digits) and the head at most 26,
  // so the 23 frames printed and the newline fit.
  char line[24 * 20 + 32];
  int len = std::snprintf(line, sizeof line, "ALLOC %zu", size);
  // Frame 0 is the function that called backtrace, so it is skipped.
  for (int i = 1; i < n; ++i)
    len += std::snprintf(line + len, sizeof line - len, " 0x%lx",
                         static_cast<unsigned long>(static_cast<char*>(frames[i]) - &__executable_start));
  line[len++] = '\n';
  (void)!write(2, line, len);
  tInTrace = false;
}

void* Allocate(std::size_t size) {
  // Relaxed order is enough because the count guards no other data.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation(size);
  // malloc(0) may return null, which would be mistaken for running out of memory.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128. A size of zero
  // stays zero here and takes one whole unit below.
  std::size_t rounded = (size + a - 1) / a * a;
  if (rounded == 0) rounded = a;
  if (void* p = std::aligned_alloc(a, rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) {
  if (on && !std::getenv("VELMORA_ALLOC_TRACE")) return;
  // The first backtrace call may load a library and allocate, so it is made before tracing is
  // switched on.
  if (on) { void* f[2]; backtrace(f, 2); }
  gTrace.store(on);
}
}  // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
