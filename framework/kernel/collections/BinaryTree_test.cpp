#include "framework/kernel/collections/BinaryTree.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

namespace framework {
namespace {

template <class T>
std::vector<T> InOrder(const BinaryTree<T>& tree) {
  std::vector<T> out;
  std::vector<const BinaryNode<T>*> stack;
  const BinaryNode<T>* node = tree.Root();
  while (node || !stack.empty()) {
    for (; node; node = node->left.get()) stack.push_back(node);
    node = stack.back();
    stack.pop_back();
    out.push_back(node->data);
    node = node->right.get();
  }
  return out;
}

BinaryTree<int> Tree(std::initializer_list<int> values) {
  BinaryTree<int> tree;
  for (int v : values) tree.Insert(v);
  return tree;
}

TEST(BinaryTree, KeepsItsElementsInOrder) {
  BinaryTree<int> tree = Tree({5, 3, 8, 1, 4});
  EXPECT_EQ(tree.FindMin(), 1);
  EXPECT_EQ(tree.FindMax(), 8);
  EXPECT_EQ(tree.Count(), 5);
  EXPECT_EQ(InOrder(tree), (std::vector<int>{1, 3, 4, 5, 8}));
  EXPECT_EQ(tree.Find(4), 4);
  EXPECT_EQ(tree.Find(6), 0) << "absent: the default value";
}

TEST(BinaryTree, RemovalsKeepTheOrderAndTheCount) {
  struct Case {
    std::vector<int> removed;
    std::vector<int> left;
  };
  const Case cases[] = {
      {{3}, {1, 4, 5, 8}},        // two children: the successor takes the place
      {{3, 1}, {4, 5, 8}},        // then a leaf
      {{5}, {1, 3, 4, 8}},        // the root
      {{8, 5}, {1, 3, 4}},        // a root of one child
      {{1, 3, 4, 5, 8}, {}},      // everything
  };
  for (const Case& c : cases) {
    BinaryTree<int> tree = Tree({5, 3, 8, 1, 4});
    for (int v : c.removed) tree.Remove(v);
    EXPECT_EQ(InOrder(tree), c.left);
    EXPECT_EQ(tree.Count(), static_cast<int32_t>(c.left.size()));
    EXPECT_EQ(tree.IsEmpty(), c.left.empty());
  }
  BinaryTree<int> tree = Tree({5, 3, 8, 1, 4});
  tree.Remove(3);
  EXPECT_EQ(tree.Root()->left->data, 4) << "4 stands in 3's place";
  tree.RemoveMin();
  EXPECT_EQ(InOrder(tree), (std::vector<int>{4, 5, 8}));
}

TEST(BinaryTree, DuplicatesAndAbsentElementsFailWithTheirMessage) {
  BinaryTree<int> tree = Tree({5});
  try {
    tree.Insert(5);
    FAIL() << "no error";
  } catch (const DuplicateItemException& e) {
    EXPECT_STREQ(e.what(), "Duplicated item 5");
  }
  EXPECT_EQ(tree.Count(), 1);
  try {
    tree.Remove(7);
    FAIL() << "no error";
  } catch (const ItemNotFoundException& e) {
    EXPECT_STREQ(e.what(), "Not found7");
  }
  EXPECT_EQ(tree.Count(), 1);
  tree.Clear();
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_THROW(tree.RemoveMin(), ItemNotFoundException);
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.FindMin(), 0);
  EXPECT_EQ(BinaryTree<int>::ElementAt(nullptr), 0);
}

// An element that orders itself by one of its fields.
struct Score {
  int points;
  std::string name;
  int CompareTo(const Score& other) const { return points - other.points; }
};

TEST(BinaryTree, UsesTheElementsOwnComparison) {
  BinaryTree<Score> tree;
  tree.Insert({30, "b"});
  tree.Insert({10, "a"});
  tree.Insert({50, "c"});
  EXPECT_EQ(tree.FindMin().name, "a");
  EXPECT_EQ(tree.Find({50, ""}).name, "c");
  EXPECT_THROW(tree.Insert({10, "other"}), DuplicateItemException) << "equal by its comparison";
}

// Runs `work` on a thread whose stack is `bytes` long, so a walk that recursed once per
// node of a long chain would overflow it.
template <class Work>
void RunOnSmallStack(size_t bytes, Work work) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread;
  const auto run = [](void* w) -> void* {
    (*static_cast<Work*>(w))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(BinaryTree, ASortedChainOfManyElementsNeitherOverflowsNorLeaks) {
  // A chain of 10,000 nodes on a 128 KiB stack: one frame of 16 bytes or more per node would not fit.
  constexpr int N = 10000;  // inserting a sorted run is quadratic
  int max = 0, min = 0, count = 0;
  RunOnSmallStack(128 * 1024, [&] {
    BinaryTree<int> tree;
    for (int i = 0; i < N; ++i) tree.Insert(i);
    max = tree.FindMax();
    tree.Remove(0);
    tree.RemoveMin();
    min = tree.FindMin();
    count = tree.Count();
  });  // the tree is destroyed on the small stack too
  EXPECT_EQ(max, N - 1);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(count, N - 2);
}

}  // namespace
}  // namespace framework
