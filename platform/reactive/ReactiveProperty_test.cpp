// Observable values: subscribe, notify, dispose, and population keeping subscribers.
#include "platform/reactive/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace platform {
namespace {

// The callback runs inside Subscribe itself, which is why 2000 is already recorded before any
// SetValue. SetValue compares before it stores; SetValueAndForceNotify skips the comparison, hence
// the second 1900.
TEST(ReactiveProperty, SubscribeFiresAtOnceThenOnEachChange) {
  ReactiveProperty<int> coins(2000);
  std::vector<int> seen;
  Connection s = coins.Subscribe([&](const int& v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<int>{2000});
  coins.SetValue(2100);
  coins.SetValue(2100);  // equal: no notification
  coins.SetValue(1900);
  EXPECT_EQ(seen, (std::vector<int>{2000, 2100, 1900}));
  coins.SetValueAndForceNotify(1900);
  EXPECT_EQ(seen, (std::vector<int>{2000, 2100, 1900, 1900}));
  EXPECT_EQ(coins.Value(), 1900);
}

// Covers both ways of ending a subscription: the handle leaving its scope and an explicit Dispose.
// No notification is running at either point, so Disconnect can erase the entry at once.
TEST(ReactiveProperty, DisposeAndDestructionUnsubscribe) {
  ReactiveProperty<std::string> nick("a");
  int calls = 0;
  {
    Connection scoped = nick.Subscribe([&](const std::string&) { ++calls; });
    EXPECT_EQ(nick.SubscriberCount(), 1u);
  }
  EXPECT_EQ(nick.SubscriberCount(), 0u);
  Connection s = nick.Subscribe([&](const std::string&) { ++calls; });
  EXPECT_TRUE(s.Active());
  s.Dispose();
  EXPECT_FALSE(s.Active());
  s.Dispose();  // twice is fine
  nick.SetValue("b");
  EXPECT_EQ(calls, 2);  // the two immediate calls only
}

TEST(ReactiveProperty, SubscriptionsAreMoveOnlyHandles) {
  ReactiveProperty<int> p;
  int calls = 0;
  Connection a = p.Subscribe([&](const int&) { ++calls; });
  Connection b = std::move(a);
  EXPECT_FALSE(a.Active());  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
  EXPECT_TRUE(b.Active());
  Connection c = p.Subscribe([&](const int&) { calls += 100; });
  b = std::move(c);  // the one b held is disposed
  EXPECT_EQ(p.SubscriberCount(), 1u);
  p.SetValue(1);
  // One from a's immediate call, 100 from c's, and 100 from SetValue. Had the assignment to b left
  // the first subscription alive, the sum would be 202.
  EXPECT_EQ(calls, 1 + 100 + 100);
}

TEST(ReactiveProperty, ASubscriptionOutlivingItsPropertyIsHarmless) {
  // Declared outside the block so that the handle is still held after the property's destructor
  // has run.
  Connection s;
  {
    ReactiveProperty<int> p(1);
    s = p.Subscribe([](const int&) {});
    EXPECT_TRUE(s.Active());
  }
  EXPECT_FALSE(s.Active());
  s.Dispose();
}

TEST(ReactiveProperty, UnsubscribingFromInsideACallbackIsSafe) {
  ReactiveProperty<int> p;
  std::vector<std::string> log;
  // Declared before the callbacks that capture them by reference. The first immediate call comes
  // with 0, before first has been assigned, so disposal waits for v == 1.
  Connection first, second, third;
  first = p.Subscribe([&](const int& v) {
    log.push_back("first " + std::to_string(v));
    if (v == 1) {
      // Only marks the entry inactive, since erasing it now would destroy the callback while it is
      // running. The loop in Notify skips inactive entries, and they are erased when the outermost
      // notification ends.
      first.Dispose();   // itself
      second.Dispose();  // one not called yet
    }
  });
  second = p.Subscribe([&](const int& v) { log.push_back("second " + std::to_string(v)); });
  third = p.Subscribe([&](const int& v) { log.push_back("third " + std::to_string(v)); });
  log.clear();
  p.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third 1"}));
  p.SetValue(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third 1", "third 2"}));
  EXPECT_EQ(p.SubscriberCount(), 1u);
}

TEST(ReactiveProperty, SubscribingFromInsideACallbackIsSafe) {
  ReactiveProperty<int> p;
  std::vector<std::string> log;
  // Keeps the new handles alive; a handle dropped inside the loop would end its subscription
  // straight away.
  std::vector<Connection> added;
  Connection outer = p.Subscribe([&](const int& v) {
    log.push_back("outer " + std::to_string(v));
    if (v == 1)
      for (int i = 0; i < 20; ++i)  // enough to move the subscriber list
        added.push_back(p.Subscribe([&, i](const int& w) { log.push_back("inner" + std::to_string(i) + " " + std::to_string(w)); }));
  });
  log.clear();
  p.SetValue(1);
  // Notify fixes its entry count before the loop, so the 20 newcomers hear 1 only from Subscribe:
  // 1 + 20 = 21 calls, not 41. The entries are held by pointer, so growing the list does not move
  // the callback that is running.
  ASSERT_EQ(log.size(), 21u);  // the outer call, then each new subscriber's immediate call
  EXPECT_EQ(log[0], "outer 1");
  EXPECT_EQ(log[1], "inner0 1");
  log.clear();
  // The outer callback adds subscribers only at 1, so this round is again one outer call plus 20
  // inner ones.
  p.SetValue(2);
  EXPECT_EQ(log.size(), 21u);
  EXPECT_EQ(log[20], "inner19 2");
}

TEST(ReactiveProperty, AChangeFromInsideACallbackEndsWithEveryoneHearingTheLastValue) {
  ReactiveProperty<int> p;
  std::vector<int> a, b;
  Connection sa = p.Subscribe([&](const int& v) {
    a.push_back(v);
    // The nested SetValue raises the version and tells both subscribers 2 before it returns. The
    // outer Notify then sees that its version is stale and stops; if it went on, b would hear 2 a
    // second time.
    if (v == 1) p.SetValue(2);
  });
  Connection sb = p.Subscribe([&](const int& v) { b.push_back(v); });
  p.SetValue(1);
  EXPECT_EQ(a, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b, (std::vector<int>{0, 2}));  // 1 was superseded before b heard it
  EXPECT_EQ(p.Value(), 2);
}

TEST(ReactiveProperty, DestroyingThePropertyFromInsideACallbackIsSafe) {
  auto p = std::make_unique<ReactiveProperty<int>>();
  int later = 0;
  Connection s1 = p->Subscribe([&](const int& v) {
    // Destroys the property in the middle of its own Notify, which keeps the subscriber list alive
    // through a local shared_ptr and stops once owner is null, so s2 is not called. v refers into
    // the property and must not be read after the reset.
    if (v == 1) p.reset();
  });
  Connection s2 = p->Subscribe([&](const int&) { ++later; });
  p->SetValue(1);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(later, 1);  // only its immediate call
  EXPECT_FALSE(s2.Active());
}

TEST(ReactiveProperty, CopyingCopiesTheValueAndAssignmentNotifiesTheTarget) {
  ReactiveProperty<int> a(5);
  std::vector<int> seen;
  Connection s = a.Subscribe([&](const int& v) { seen.push_back(v); });
  ReactiveProperty<int> copy(a);
  EXPECT_EQ(copy.Value(), 5);
  EXPECT_EQ(copy.SubscriberCount(), 0u);
  // Assignment goes through SetValue, so a keeps its own subscriber list and its subscriber hears
  // 8.
  a = ReactiveProperty<int>(8);
  EXPECT_EQ(seen, (std::vector<int>{5, 8}));
  EXPECT_EQ(a.SubscriberCount(), 1u);

  // The move constructor also points the list's owner at the new object; Notify reads the value
  // through owner, so without that the subscriber would be handed the value left in a.
  ReactiveProperty<int> moved(std::move(a));  // subscribers travel with a moved property
  moved.SetValue(9);
  EXPECT_EQ(seen, (std::vector<int>{5, 8, 9}));
  EXPECT_TRUE(s.Active());
}

// Record shared by the serialization tests below. nick starts as "guest" rather than the string
// default, so a field that was kept can be told from one that was reset.
struct UserModel {
  std::string id_user;
  ReactiveProperty<std::string> nick{std::string("guest")};
  ReactiveProperty<int> elo;
  ReactiveProperty<std::vector<int>> history;
  static void Describe(serial::Fields<UserModel>& f) {
    f("id_user", &UserModel::id_user);
    f("nick", &UserModel::nick);
    f("elo", &UserModel::elo);
    f("history", &UserModel::history);
  }
};

// The properties appear as a bare string, number and array with no wrapper object, in the order
// Describe lists them.
TEST(ReactiveProperty, WrittenAsItsPlainValue) {
  UserModel u;
  u.elo.SetValue(1200);
  u.history.SetValue({1, 2});
  EXPECT_EQ(serial::WriteText(u), R"({"id_user":"","nick":"guest","elo":1200,"history":[1,2]})");
}

TEST(ReactiveProperty, PopulationSetsTheExistingPropertyAndKeepsSubscribers) {
  UserModel u;
  std::vector<int> elos;
  std::vector<std::string> nicks;
  Connection se = u.elo.Subscribe([&](const int& v) { elos.push_back(v); });
  Connection sn = u.nick.Subscribe([&](const std::string& v) { nicks.push_back(v); });

  // Each population below runs on the same record, so the recorded lists carry over from step to
  // step and show exactly which fields notified.
  serial::Result r = serial::PopulateText(u, R"({"id_user":"u1","elo":1500})");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(elos, (std::vector<int>{0, 1500}));
  EXPECT_EQ(nicks, std::vector<std::string>{"guest"});  // absent: kept, no notification

  ASSERT_TRUE(serial::PopulateText(u, R"({"elo":1500,"nick":"Ann"})").ok());
  EXPECT_EQ(elos, (std::vector<int>{0, 1500}));  // unchanged value: no notification
  EXPECT_EQ(nicks, (std::vector<std::string>{"guest", "Ann"}));

  // A failed field and a reset one in the same text: Read works on a copy and calls SetValue only
  // on success, so elo keeps 1500, and its error does not prevent the change to nick.
  serial::Result bad = serial::PopulateText(u, R"({"elo":"high","nick":null})");
  EXPECT_EQ(bad.error(), "elo: expected number");
  EXPECT_EQ(u.elo.Value(), 1500);
  EXPECT_EQ(u.nick.Value(), "");  // a null sets the default value through SetValue
  EXPECT_EQ(nicks.back(), "");
  EXPECT_EQ(u.elo.SubscriberCount(), 1u);
  EXPECT_EQ(u.nick.SubscriberCount(), 1u);
}

TEST(ReactiveProperty, ARecordReplacedByAssignmentKeepsItsSubscribers) {
  UserModel u;
  std::vector<int> elos;
  Connection s = u.elo.Subscribe([&](const int& v) { elos.push_back(v); });
  // Wraps the record so that the null applies to a nested record and not to the whole document.
  struct Holder {
    UserModel User;
    static void Describe(serial::Fields<Holder>& f) { f("user", &Holder::User); }
  };
  Holder h;
  // The offset of 1000 tells this subscriber's calls from those of the one on u, which hears only
  // its immediate 0 because u is never changed.
  Connection sh = h.User.elo.Subscribe([&](const int& v) { elos.push_back(v + 1000); });
  h.User.elo.SetValue(5);
  ASSERT_TRUE(serial::PopulateText(h, R"({"user":null})").ok());  // reset to a default record
  EXPECT_EQ(h.User.elo.Value(), 0);
  // In order: 0 from u's immediate call, 0 + 1000 from h's, 5 + 1000 after SetValue, and 0 + 1000
  // when the reset puts elo back to its default.
  EXPECT_EQ(elos, (std::vector<int>{0, 1000, 1005, 1000}));
  EXPECT_TRUE(sh.Active());
}

}  // namespace
}  // namespace platform
