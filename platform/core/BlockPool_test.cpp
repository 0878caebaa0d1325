/*
 * Checks the pool from outside: a repeated mix of sizes stays off the heap after a first round,
 * and live blocks are aligned and never overlap, on both the class and the heap path.
 */
#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/testing/AllocationCounter.h"

namespace platform {
namespace {

bool Aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % BlockPool::ALIGNMENT == 0; }

TEST(BlockPool, FreedBlocksServeLaterRequestsWithoutTheHeap) {
  BlockPool pool;
  const std::vector<size_t> sizes = {1, 40, 48, 100, 500, 2000};
  std::vector<void*> blocks;
  for (size_t size : sizes) blocks.push_back(pool.Allocate(size));
  const size_t reserved = pool.BlocksReserved();
  EXPECT_EQ(pool.BlocksInUse(), blocks.size());
  for (void* b : blocks) pool.Free(b);
  EXPECT_EQ(pool.BlocksInUse(), 0u);

  // Counting starts after the warm-up, so the first refills and the growth of the vector stay out
  // of it.
  testing::AllocationCounter counter;
  for (int round = 0; round < 100; ++round) {
    // Rotating the sizes changes the order but not the demand on each class, so the blocks
    // reserved by the first round suffice.
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = pool.Allocate(sizes[(i + round) % sizes.size()]);
    for (void* b : blocks) pool.Free(b);
  }
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(pool.BlocksReserved(), reserved);
}

TEST(BlockPool, BlocksAreAlignedAndDistinctAcrossClassesAndTheHeap) {
  BlockPool pool;
  // Class edges (the header takes 16 bytes of each block) and sizes beyond the largest.
  const std::vector<size_t> sizes = {0, 48, 49, 112, 113, BlockPool::LARGEST - 16, BlockPool::LARGEST - 15, 100000};
  std::vector<unsigned char*> blocks;
  for (size_t round = 0; round < 3; ++round)
    for (size_t i = 0; i < sizes.size(); ++i) {
      auto* p = static_cast<unsigned char*>(pool.Allocate(sizes[i]));
      ASSERT_TRUE(Aligned(p)) << sizes[i];
      // Each of the 24 blocks is filled with its own index, so an overlap shows up as a wrong byte
      // below.
      std::memset(p, static_cast<int>(blocks.size()), sizes[i]);
      blocks.push_back(p);
    }
  for (size_t k = 0; k < blocks.size(); ++k) {
    const size_t size = sizes[k % sizes.size()];
    for (size_t j = 0; j < size; ++j) ASSERT_EQ(blocks[k][j], static_cast<unsigned char>(k)) << k;
  }
  for (unsigned char* p : blocks) pool.Free(p);
  pool.Free(nullptr);
  EXPECT_EQ(pool.BlocksInUse(), 0u);
}

}  // namespace
}  // namespace platform
