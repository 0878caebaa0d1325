/*
 * Replaces the global operator new and delete of the program it is linked into with versions built
 * on malloc and free. While a counter is alive on a thread, each call to new there adds one to
 * that thread's total. A counter remembers the total at its start and reports the difference.
 * Direct calls to malloc and all frees go uncounted.
 */
#include "platform/testing/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// This total is never reset, since live counters subtract their own start from it. Being per
// thread it needs no lock, but Count must be called on the thread that created the counter.
thread_local size_t g_allocations = 0;
thread_local bool g_active = false;

void* CountedAlloc(std::size_t size) {
  if (g_active) ++g_allocations;
  // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
  // null, which would look like a failure here.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  if (g_active) ++g_allocations;
  std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc is given a multiple of the alignment: 40 bytes at alignment 32 become (40 + 31)
  // / 32 * 32 = 64. Zero bytes round to 0 and are raised to one full unit below.
  std::size_t rounded = (size + a - 1) / a * a;
  if (rounded == 0) rounded = a;
  if (void* p = std::aligned_alloc(a, rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAlignedAlloc(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAlignedAlloc(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The nothrow forms report failure as null; an exception leaving a noexcept function would end
  // the process.
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return CountedAlignedAlloc(size, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return CountedAlignedAlloc(size, a);
  } catch (...) {
    return nullptr;
  }
}
// Every form can use free, because both malloc and aligned_alloc hand out blocks that free
// accepts; the size and alignment arguments are not needed.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace platform::testing {

// Saving the old flag lets counters nest: when an inner one ends it puts back true, and the outer
// one goes on counting. They must end in reverse order of creation.
AllocationCounter::AllocationCounter() : _start(g_allocations), _wasActive(g_active) { g_active = true; }
AllocationCounter::~AllocationCounter() { g_active = _wasActive; }
size_t AllocationCounter::Count() const { return g_allocations - _start; }

}  // namespace platform::testing
