// Listener lists and their connections: order, ending by the connection or its owner, and
// changes made from inside a call.
#include "platform/core/ListenerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// An owner that keeps its connection as a member, the way components do.
struct Owner {
  std::vector<std::string>* heard;
  std::string name;
  Connection connection;
  Owner(ListenerList<int>& list, std::vector<std::string>& heardBy, std::string ownerName)
      : heard(&heardBy), name(std::move(ownerName)) {
    connection = list.Add([this](int v) { heard->push_back(name + std::to_string(v)); });
  }
};

TEST(ListenerList, CallsInOrderUntilTheOwnerOfAConnectionIsDestroyed) {
  ListenerList<int> list;
  std::vector<std::string> heard;
  Owner a(list, heard, "a");
  auto b = std::make_unique<Owner>(list, heard, "b");
  list.Invoke(1);
  EXPECT_TRUE(b->connection.Active());
  b.reset();
  list.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_EQ(list.Count(), 1u);

  Connection moved = std::move(a.connection);  // the moved-from one ends nothing
  list.Invoke(3);
  moved.Dispose();
  moved.Dispose();
  list.Invoke(4);
  EXPECT_EQ(heard.back(), "a3");
  EXPECT_TRUE(list.Empty());
  EXPECT_THROW((void)list.Add(nullptr), MisuseError);
}

TEST(ListenerList, ChangesFromInsideACallTakeEffectAsTheyShould) {
  ListenerList<> list;
  std::vector<int> calls;
  Connection second;
  Connection late;
  Connection first = list.Add([&] {
    calls.push_back(1);
    second.Dispose();  // not called again, not even in this round
    if (!late.Active()) late = list.Add([&] { calls.push_back(3); });  // from the next round on
  });
  second = list.Add([&] { calls.push_back(2); });
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(ListenerList, AListenerMayDestroyTheListAndConnectionsOutliveIt) {
  auto list = std::make_unique<ListenerList<>>();
  int after = 0;
  Connection killer = list->Add([&] { list.reset(); });
  Connection later = list->Add([&] { ++after; });
  list->Invoke();
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(after, 0) << "a destroyed list calls nobody further";
  EXPECT_FALSE(later.Active());
  later.Dispose();  // its source is gone: harmless
}

TEST(ListenerList, AListenerOwningAnotherConnectionOfItsListEndsItAsItGoes) {
  ListenerList<> list;
  auto other = std::make_shared<Connection>();
  int calls = 0;
  *other = list.Add([&] { ++calls; });
  Connection owner = list.Add([other] {});
  other.reset();
  list.Invoke();
  owner.Dispose();  // the dying listener drops the last hold on the other connection
  list.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(list.Empty());
}

TEST(ConnectionList, ItemsOtherThanCallbacksAreWalkedTheSameWay) {
  ConnectionList<int*> list;
  int x = 1, y = 2;
  std::optional<Connection> cx(list.Add(&x));
  Connection cy = list.Add(&y);
  int sum = 0;
  list.ForEach([&](int* v) { sum += *v; });
  cx.reset();
  list.ForEach([&](int* v) { sum += *v * 10; });
  EXPECT_EQ(sum, 23);
  list.Clear();
  EXPECT_FALSE(cy.Active());
}

}  // namespace
}  // namespace platform
