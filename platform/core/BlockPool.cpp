/*
 * Hands out blocks whose 16-byte header names their size class, so a freed block finds its way
 * back to the right list. Allocate pops that class's free list under the mutex, calling Refill
 * when it is empty, and Free pushes the block back. Totals above the largest class skip the lists,
 * the counters and the mutex.
 */
#include "platform/core/BlockPool.h"

#include <cstdint>
#include <new>

namespace platform {

namespace {
// Every block starts with this header, so Free knows the class without being told the size.
constexpr size_t HEADER = BlockPool::ALIGNMENT;
constexpr uint32_t HEAP_CLASS = ~0u;
// A refill takes this many bytes from the heap at once.
constexpr size_t CHUNK_BYTES = 64 * 1024;

// Doubles from 64 until the total fits: 64 gives class 0, 65 class 1, 2048 class 5. Callers rule
// out totals above LARGEST first, since the result indexes _free.
size_t ClassOf(size_t total) {
  size_t c = 0;
  for (size_t size = BlockPool::SMALLEST; size < total; size <<= 1) ++c;
  return c;
}
size_t ClassSize(size_t sizeClass) { return BlockPool::SMALLEST << sizeClass; }
}  // namespace

BlockPool::~BlockPool() {
  for (void* chunk : _chunks) ::operator delete(chunk, std::align_val_t(ALIGNMENT));
}

void* BlockPool::Allocate(size_t size) {
  const size_t total = size + HEADER;
  unsigned char* block;
  if (total > LARGEST) {
    block = static_cast<unsigned char*>(::operator new(total, std::align_val_t(ALIGNMENT)));
    *reinterpret_cast<uint32_t*>(block) = HEAP_CLASS;
    return block + HEADER;
  }
  const size_t c = ClassOf(total);
  std::lock_guard lock(_mutex);
  if (!_free[c]) Refill(c);
  FreeBlock* f = _free[c];
  // The link shares its bytes with the header, so it is read before the class is written over it.
  _free[c] = f->next;
  ++_inUse;
  block = reinterpret_cast<unsigned char*>(f);
  *reinterpret_cast<uint32_t*>(block) = static_cast<uint32_t>(c);
  return block + HEADER;
}

void BlockPool::Free(void* memory) {
  if (!memory) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - HEADER;
  const uint32_t c = *reinterpret_cast<uint32_t*>(block);
  if (c == HEAP_CLASS) {
    ::operator delete(block, std::align_val_t(ALIGNMENT));
    return;
  }
  std::lock_guard lock(_mutex);
  auto* f = reinterpret_cast<FreeBlock*>(block);
  f->next = _free[c];
  _free[c] = f;
  --_inUse;
}

// The caller holds the mutex.
void BlockPool::Refill(size_t sizeClass) {
  const size_t size = ClassSize(sizeClass);
  auto* chunk = static_cast<unsigned char*>(::operator new(CHUNK_BYTES, std::align_val_t(ALIGNMENT)));
  _chunks.push_back(chunk);
  for (size_t at = 0; at + size <= CHUNK_BYTES; at += size) {
    auto* f = reinterpret_cast<FreeBlock*>(chunk + at);
    f->next = _free[sizeClass];
    _free[sizeClass] = f;
    ++_reserved;
  }
}

size_t BlockPool::BlocksReserved() const {
  std::lock_guard lock(_mutex);
  return _reserved;
}

size_t BlockPool::BlocksInUse() const {
  std::lock_guard lock(_mutex);
  return _inUse;
}

}  // namespace platform
