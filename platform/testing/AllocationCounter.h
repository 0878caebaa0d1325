#pragma once
// Counts heap allocations made on this thread while a counter is alive, so a test can
// assert that steady-state per-frame work allocates nothing.
#include <cstddef>

namespace platform::testing {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  size_t Count() const;

 private:
  size_t _start;
  bool _wasActive;
};

}  // namespace platform::testing
