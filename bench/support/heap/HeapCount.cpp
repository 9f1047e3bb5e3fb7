/*
 * Replaces the global operator new and delete so that C++ allocations pass through two helpers,
 * which keep a running total and its peak in shared atomics. The accessors in pw::bench read those
 * atomics or restart the peak. Since malloc_usable_size is asked on both allocation and release,
 * the same block adds and subtracts the same amount.
 */
#include "bench/support/heap/HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gHeap{0}, gPeak{0};

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  // fetch_add returns the total before this block, so the block's size is added again to get the
  // new total.
  const std::size_t now = gHeap.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  // A failed exchange reloads peak, so the loop ends once another thread has recorded a higher
  // one.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void uncounted(void* p) {
  if (!p) return;
  gHeap.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

namespace pw::bench {

std::size_t heapInUse() { return gHeap.load(); }
void resetHeapPeak() { gPeak.store(gHeap.load()); }
std::size_t heapPeak() { return gPeak.load(); }

}  // namespace pw::bench

void* operator new(std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) {
  // aligned_alloc wants a multiple of the alignment: 20 bytes at alignment 16 become 32.
  return counted(std::aligned_alloc(std::size_t(a), (n + std::size_t(a) - 1) / std::size_t(a) * std::size_t(a)));
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
