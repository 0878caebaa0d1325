#pragma once
// A plain binary search tree of distinct elements, without rebalancing: its shape follows
// the order of insertion (sorted input gives a chain), so every operation walks one path
// as long as the tree is high. The walks are loops, not recursion, so a chain of any
// length neither overflows the stack on use nor on destruction.
//
// Order: the element's own CompareTo(other) when it has one (negative: before, zero:
// equal, positive: after), else its <=> operator. Absent results are the element type's
// default value, so a stored default (0, null) cannot be told from absence.
#include <compare>
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/kernel/collections/CollectionErrors.h"

namespace framework {

template <class T>
struct BinaryNode {
  std::unique_ptr<BinaryNode> left;   // smaller elements
  std::unique_ptr<BinaryNode> right;  // larger elements
  T data;
};

namespace detail {
template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
  { a.CompareTo(b) } -> std::convertible_to<int>;
};

template <class T>
int Compare(const T& a, const T& b) {
  if constexpr (HasCompareTo<T>) {
    return a.CompareTo(b);
  } else {
    const auto c = a <=> b;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
}
}  // namespace detail

template <class T>
class BinaryTree {
 public:
  using Node = BinaryNode<T>;

  BinaryTree() = default;
  BinaryTree(const BinaryTree&) = delete;
  BinaryTree& operator=(const BinaryTree&) = delete;
  BinaryTree(BinaryTree&& other) noexcept : _root(std::move(other._root)), _nodeCount(std::exchange(other._nodeCount, 0)) {}
  BinaryTree& operator=(BinaryTree&& other) noexcept {
    if (this != &other) {
      Clear();
      _root = std::move(other._root);
      _nodeCount = std::exchange(other._nodeCount, 0);
    }
    return *this;
  }
  ~BinaryTree() { Clear(); }

  bool IsEmpty() const { return _root == nullptr; }
  int32_t NodeCount() const { return _nodeCount; }
  int32_t Count() const { return _nodeCount; }
  const Node* Root() const { return _root.get(); }

  // Throws DuplicateItemException when an equal element is present (nothing changes).
  void Insert(const T& data) {
    std::unique_ptr<Node>* link = &_root;
    while (*link) {
      const int c = detail::Compare(data, (*link)->data);
      if (c == 0) throw DuplicateItemException("Duplicated item " + detail::ElementText(data));
      link = c < 0 ? &(*link)->left : &(*link)->right;
    }
    *link = std::make_unique<Node>(Node{nullptr, nullptr, data});
    ++_nodeCount;
  }

  // Throws ItemNotFoundException when no equal element is present (nothing changes).
  void Remove(const T& data) {
    std::unique_ptr<Node>* link = &_root;
    while (*link) {
      const int c = detail::Compare(data, (*link)->data);
      if (c == 0) break;
      link = c < 0 ? &(*link)->left : &(*link)->right;
    }
    if (!*link) throw ItemNotFoundException("Not found" + detail::ElementText(data));
    Node& node = **link;
    if (node.left && node.right) {
      // The smallest element of the right subtree takes the node's place.
      std::unique_ptr<Node>* min = &node.right;
      while ((*min)->left) min = &(*min)->left;
      node.data = std::move((*min)->data);
      *min = std::move((*min)->right);
    } else {
      *link = std::move(node.left ? node.left : node.right);
    }
    --_nodeCount;
  }

  // Throws ItemNotFoundException on an empty tree.
  void RemoveMin() {
    if (!_root) throw ItemNotFoundException("The tree is empty");
    std::unique_ptr<Node>* link = &_root;
    while ((*link)->left) link = &(*link)->left;
    *link = std::move((*link)->right);
    --_nodeCount;
  }

  T Find(const T& data) const {
    const Node* node = _root.get();
    while (node) {
      const int c = detail::Compare(data, node->data);
      if (c == 0) return node->data;
      node = c < 0 ? node->left.get() : node->right.get();
    }
    return T{};
  }
  T FindMin() const {
    const Node* node = _root.get();
    if (!node) return T{};
    while (node->left) node = node->left.get();
    return node->data;
  }
  T FindMax() const {
    const Node* node = _root.get();
    if (!node) return T{};
    while (node->right) node = node->right.get();
    return node->data;
  }
  static T ElementAt(const Node* node) { return node ? node->data : T{}; }

  // Frees the nodes one by one, so a long chain does not recurse.
  void Clear() {
    while (_root) {
      if (_root->left) {
        // Rotate right until the root has no left child, then drop the root.
        std::unique_ptr<Node> left = std::move(_root->left);
        _root->left = std::move(left->right);
        left->right = std::move(_root);
        _root = std::move(left);
      } else {
        _root = std::move(_root->right);
      }
    }
    _nodeCount = 0;
  }

 private:
  std::unique_ptr<Node> _root;
  int32_t _nodeCount = 0;
};

}  // namespace framework
