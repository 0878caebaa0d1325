#pragma once
// Fixed-size blocks in a few size classes, kept on free lists once freed: after a warm-up
// a steady mix of allocations and frees reaches the heap no more. The physics layer hands
// Bullet's allocations to one of these (its tree nodes come and go every step), the
// routines their coroutine frames (a routine started in play costs no heap). Requests
// above the largest class go to the heap. Blocks are 16-byte aligned; memory goes back
// to the heap only with the pool.
#include <cstddef>
#include <mutex>
#include <vector>

namespace platform {

class BlockPool {
 public:
  static constexpr size_t ALIGNMENT = 16;
  static constexpr size_t CLASS_COUNT = 6;  // 64, 128, ... 2048 bytes, header included
  static constexpr size_t SMALLEST = 64;
  static constexpr size_t LARGEST = SMALLEST << (CLASS_COUNT - 1);

  BlockPool() = default;
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Allocate(size_t size);
  // Takes what Allocate gave, from any size class or the heap; null does nothing.
  void Free(void* memory);

  // Blocks of every class taken from the heap so far, and how many are in use.
  size_t BlocksReserved() const;
  size_t BlocksInUse() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  void Refill(size_t sizeClass);

  mutable std::mutex _mutex;
  FreeBlock* _free[CLASS_COUNT] = {};
  std::vector<void*> _chunks;
  size_t _reserved = 0;
  size_t _inUse = 0;
};

}  // namespace platform
