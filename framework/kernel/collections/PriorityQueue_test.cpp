/*
 * Checks the heap through its public calls: order out, growth by slots, ties, clones, and
 * behaviour when empty, cleared or disposed. Small fixed cases cover each rule, and a long
 * pseudo-random run compares the heap with a plain vector.
 */
#include "framework/kernel/collections/PriorityQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace framework {
namespace {

// The difference must fit in an int for its sign to be right; the values used here are small.
int32_t Ascending(const int& a, const int& b) { return a - b; }

TEST(PriorityQueue, ComesOutInPriorityOrderWithoutChangingOnInspection) {
  PriorityQueue<int> q(Ascending, 8);
  const std::vector<int> values{5, 1, 4, 1, 3};
  q.EnqueueArray(values);
  EXPECT_EQ(q.ToArray(), (std::vector<int>{1, 1, 3, 4, 5}));
  EXPECT_EQ(q.ToString(), "[1,1,3,4,5]");
  EXPECT_EQ(q.length(), 5);
  EXPECT_EQ(q.Peek(), 1);

  PriorityQueue<int> clone = q.Clone();
  clone.Enqueue(0);
  EXPECT_EQ(q.Peek(), 1) << "a clone is a queue of its own";

  std::vector<int> out;
  while (!q.IsEmpty()) out.push_back(q.Dequeue());
  EXPECT_EQ(out, (std::vector<int>{1, 1, 3, 4, 5}));
  EXPECT_EQ(q.Dequeue(), 0) << "empty: the default value";
  EXPECT_EQ(q.length(), 0);
}

TEST(PriorityQueue, GrowsOneSlotAtATimeFromTheSizeGiven) {
  PriorityQueue<int> q(Ascending, 1);
  for (int v : {3, 1, 2}) {
    // Each call finds the queue full: with length 0 and one slot it resizes to 0 + 2, then to 3
    // and 4.
    q.Enqueue(v);
    EXPECT_EQ(q.Size(), static_cast<size_t>(q.length()) + 1);
  }
  EXPECT_EQ(q.Size(), 4u);
  EXPECT_EQ(q.ToArray(), (std::vector<int>{1, 2, 3}));
  PriorityQueue<int> tiny(Ascending, 0);
  EXPECT_EQ(tiny.Size(), 1u) << "a size below one keeps one slot";
  tiny.Enqueue(4).Enqueue(2);
  EXPECT_EQ(tiny.Dequeue(), 2);
}

TEST(PriorityQueue, TiesKeepTheirArrivalOrderWhereTheHeapAllowsIt) {
  // (priority, arrival): ties on priority; the heap is not stable in general, but a
  // value that ties with its parent stays below it.
  using Item = std::pair<int, int>;
  PriorityQueue<Item> q([](const Item& a, const Item& b) { return a.first - b.first; }, 4);
  // The second item compares as 0 with its parent in slot 1, not below 0, so it stays in slot 2.
  q.Enqueue({1, 0}).Enqueue({1, 1});
  EXPECT_EQ(q.Dequeue().second, 0);
  EXPECT_EQ(q.Dequeue().second, 1);
}

TEST(PriorityQueue, KeepsTheHeapOrderUnderMixedWork) {
  // Against a sorted reference, with duplicates, interleaved enqueues and dequeues.
  PriorityQueue<int> q([](const int& a, const int& b) { return b - a; }, 2);  // a max-heap
  std::vector<int> reference;
  uint32_t seed = 12345;
  for (int step = 0; step < 2000; ++step) {
    // Unsigned overflow wraps and the seed is fixed, so a failing step repeats on every run.
    seed = seed * 1664525u + 1013904223u;
    // An empty reference forces an enqueue, so max_element below has an element to find.
    if (seed % 3 != 0 || reference.empty()) {
      const int v = static_cast<int>((seed >> 8) % 50);
      q.Enqueue(v);
      reference.push_back(v);
    } else {
      auto top = std::max_element(reference.begin(), reference.end());
      ASSERT_EQ(q.Dequeue(), *top) << "step " << step;
      reference.erase(top);
    }
    ASSERT_EQ(q.length(), static_cast<int32_t>(reference.size()));
  }
}

TEST(PriorityQueue, ReferencesComeOutNullWhenEmptyAndClearEmpties) {
  using P = std::shared_ptr<std::string>;
  // The comparison dereferences both pointers, which holds because the heap compares only values
  // in slots 1 to length, never slot 0 or vacated ones.
  PriorityQueue<P> q([](const P& a, const P& b) { return a->compare(*b); }, 3);
  EXPECT_EQ(q.Dequeue(), nullptr);
  EXPECT_EQ(q.ToString(), "[]");
  auto only = std::make_shared<std::string>("only");
  q.Enqueue(only);
  EXPECT_EQ(q.Peek(), only);
  EXPECT_EQ(q.ToString(), "[only]");
  EXPECT_EQ(q.Clone().Dequeue(), only) << "a clone shares the elements";
  q.Clear();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.Dequeue(), nullptr);
  q.Dispose();
  // The disposed flag is tested before queue.size() - 1, which would wrap around on the emptied
  // storage.
  EXPECT_THROW(q.Enqueue(only), platform::MisuseError);
}

}  // namespace
}  // namespace framework
