#include "framework/kernel/bus/MessageBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace framework {
namespace {

using ::testing::ElementsAre;

struct Ping : IMessageBusEvent {
  int value = 0;
};
struct LoudPing : Ping {};
struct Pong : IMessageBusEvent {};

Ping MakePing(int value) {
  Ping p;
  p.value = value;
  return p;
}

using Trace = std::vector<std::string>;

// A subscriber that writes "name:value" for each call; its hooks let a test act from
// inside a dispatch.
struct Listener {
  Listener(Trace& trace, std::string name) : _trace(&trace), _name(std::move(name)) {}
  void OnPing(const Ping& p) {
    _trace->push_back(_name + ":" + std::to_string(p.value));
    if (onPing) onPing(p);
    if (fail) throw std::runtime_error("handler failed");
  }
  void OnPingToo(const Ping& p) { _trace->push_back(_name + "/too:" + std::to_string(p.value)); }
  void OnPong(const Pong&) { _trace->push_back(_name + ":pong"); }
  void OnAny(const IMessageBusEvent&) { _trace->push_back(_name + ":any"); }
  void OnCount(const Ping&) { ++count; }
  Handler Ping_() { return Handler::Bind(this, &Listener::OnPing); }

  std::function<void(const Ping&)> onPing;
  bool fail = false;
  int count = 0;

 private:
  Trace* _trace;
  std::string _name;
};

class MessageBusTest : public ::testing::Test {
 protected:
  Trace trace;
  MessageBus bus;
  Listener a{trace, "a"}, b{trace, "b"}, c{trace, "c"};
};

TEST_F(MessageBusTest, TheTypeNamedAtTheCallIsTheExactKey) {
  bus.Notify(MakePing(0));  // nobody subscribed: nothing, no failure
  EXPECT_EQ(bus.Count(), 0u);

  bus.Subscribe<Ping>(&a, &Listener::OnPing);
  bus.Subscribe<Pong>(&b, &Listener::OnPong);
  bus.Subscribe<Pong>(Handler::Bind(&c, &Listener::OnAny));  // an any-event handler under one key
  EXPECT_TRUE(bus.Contains<Ping>());
  EXPECT_FALSE(bus.Contains<LoudPing>());
  EXPECT_EQ(bus.Count(), 2u);  // types, not handlers

  LoudPing loud;
  loud.value = 7;
  bus.Notify(loud);                              // derived key: the Ping handler is not called
  bus.Notify(static_cast<const Ping&>(loud));    // static type decides, not the object's type
  bus.Notify(Pong{});
  EXPECT_THAT(trace, ElementsAre("a:7", "b:pong", "c:any"));

  // A handler of one event type under another key is misuse.
  EXPECT_THROW(bus.Subscribe<Pong>(&a, &Listener::OnPing), platform::MisuseError);
  EXPECT_THROW(bus.Subscribe<Ping>(Handler{}), platform::MisuseError);
}

TEST_F(MessageBusTest, HandlersAreEqualByOwnerAndOperation) {
  EXPECT_EQ(Handler::Bind(&a, &Listener::OnPing), Handler::Bind(&a, &Listener::OnPing));
  EXPECT_NE(Handler::Bind(&a, &Listener::OnPing), Handler::Bind(&b, &Listener::OnPing));
  EXPECT_NE(Handler::Bind(&a, &Listener::OnPing), Handler::Bind(&a, &Listener::OnPingToo));

  bus.Subscribe<Ping>(&a, &Listener::OnPing);
  bus.Subscribe<Ping>(&a, &Listener::OnPingToo);
  bus.UnSubscribe<Ping>(&a, &Listener::OnPing);  // a re-created handler removes the first
  bus.UnSubscribe<Ping>(&b, &Listener::OnPing);  // not subscribed: nothing
  bus.UnSubscribe<Pong>(&a, &Listener::OnPong);  // type without list: nothing
  bus.Notify(MakePing(1));
  EXPECT_THAT(trace, ElementsAre("a/too:1"));
}

TEST_F(MessageBusTest, TwiceSubscribedIsCalledTwiceAndUnsubscribeRemovesTheLaterEntry) {
  bus.Subscribe<Ping>(a.Ping_());
  bus.Subscribe<Ping>(b.Ping_());
  bus.Subscribe<Ping>(a.Ping_());
  bus.Notify(MakePing(1));
  EXPECT_THAT(trace, ElementsAre("a:1", "b:1", "a:1"));

  trace.clear();
  bus.UnSubscribe<Ping>(a.Ping_());  // the later a goes, so a still comes before b
  bus.Notify(MakePing(2));
  EXPECT_THAT(trace, ElementsAre("a:2", "b:2"));

  bus.UnSubscribe<Ping>(a.Ping_());
  bus.UnSubscribe<Ping>(b.Ping_());
  EXPECT_FALSE(bus.Contains<Ping>());
  EXPECT_EQ(bus.Count(), 0u);
}

TEST_F(MessageBusTest, DispatchRunsOverTheListAsItWasWhenItBegan) {
  bus.Subscribe<Ping>(a.Ping_());
  bus.Subscribe<Ping>(b.Ping_());
  a.onPing = [&](const Ping& p) {
    if (p.value != 1) return;
    bus.UnSubscribe<Ping>(b.Ping_());  // b is still called this time
    bus.Subscribe<Ping>(c.Ping_());    // c only from the next Notify
  };
  bus.Notify(MakePing(1));
  EXPECT_THAT(trace, ElementsAre("a:1", "b:1"));
  trace.clear();
  bus.Notify(MakePing(2));
  EXPECT_THAT(trace, ElementsAre("a:2", "c:2"));
}

TEST_F(MessageBusTest, NestedNotifyHasItsOwnSnapshot) {
  bus.Subscribe<Ping>(a.Ping_());
  bus.Subscribe<Ping>(b.Ping_());
  a.onPing = [&](const Ping& p) {
    if (p.value < 3) bus.Notify(MakePing(p.value + 1));
  };
  bus.Notify(MakePing(1));
  EXPECT_THAT(trace, ElementsAre("a:1", "a:2", "a:3", "b:3", "b:2", "b:1"));
}

TEST_F(MessageBusTest, AFailingHandlerIsRemovedAndTheDispatchGoesOn) {
  bus.Subscribe<Ping>(a.Ping_());
  bus.Subscribe<Ping>(b.Ping_());
  bus.Subscribe<Ping>(a.Ping_());
  bus.Subscribe<Ping>(c.Ping_());
  a.fail = true;
  EXPECT_NO_THROW(bus.Notify(MakePing(1)));
  // Both entries of a were in the snapshot: both calls fail, both entries go.
  EXPECT_THAT(trace, ElementsAre("a:1", "b:1", "a:1", "c:1"));
  trace.clear();
  bus.Notify(MakePing(2));
  EXPECT_THAT(trace, ElementsAre("b:2", "c:2"));

  // A handler that fails for any reason, not only std::exception.
  b.onPing = [](const Ping&) { throw 42; };
  c.fail = true;
  bus.Notify(MakePing(3));
  EXPECT_FALSE(bus.Contains<Ping>());
}

TEST_F(MessageBusTest, ClearKeepsTheBusUsableDisposeEndsIt) {
  bus.Subscribe<Ping>(a.Ping_());
  bus.Subscribe<Pong>(&a, &Listener::OnPong);
  bus.Clear();
  EXPECT_EQ(bus.Count(), 0u);
  bus.Subscribe<Ping>(b.Ping_());
  bus.Notify(MakePing(1));
  EXPECT_THAT(trace, ElementsAre("b:1"));

  bus.Dispose();
  EXPECT_TRUE(bus.IsDisposed());
  EXPECT_EQ(bus.Count(), 0u);
  bus.UnSubscribe<Ping>(b.Ping_());  // ignored
  bus.Notify(MakePing(2));           // nothing
  EXPECT_THROW(bus.Subscribe<Ping>(b.Ping_()), platform::MisuseError);
  bus.Dispose();  // twice is fine (the container and the controller both dispose it)
  EXPECT_THAT(trace, ElementsAre("b:1"));
}

TEST_F(MessageBusTest, SteadyNotifyAllocatesNothing) {
  bus.Subscribe<Ping>(&a, &Listener::OnCount);
  bus.Subscribe<Ping>(&b, &Listener::OnCount);
  bus.Subscribe<Pong>(&b, &Listener::OnPong);
  bus.Notify(MakePing(0));  // the first dispatch sizes its snapshot buffer
  platform::testing::AllocationCounter counter;
  for (int i = 0; i < 8; ++i) bus.Notify(MakePing(0));
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(a.count + b.count, 18);
}

// ---- subscriptions that end with their owner ----

class Watcher : public platform::Component {
 public:
  int calls = 0;
  void OnPing(const Ping&) { ++calls; }
};

class OwnedSubscriptions : public platform::testing::EngineTest {};

TEST_F(OwnedSubscriptions, AComponentOwnerThatDiesIsSkippedAndDropped) {
  MessageBus bus;
  Watcher& stays = Make("stays").AddComponent<Watcher>();
  platform::SceneObject& goesObject = Make("goes");
  Watcher& goes = goesObject.AddComponent<Watcher>();
  bus.Subscribe<Ping>(&goes, &Watcher::OnPing);
  bus.Subscribe<Ping>(&stays, &Watcher::OnPing);
  bus.Notify(Ping{});
  EXPECT_EQ(goes.calls, 1);

  engine.DestroyNow(goesObject);
  bus.Notify(Ping{});  // not called (it would touch freed memory), and dropped
  EXPECT_EQ(stays.calls, 2);
  bus.UnSubscribe<Ping>(&stays, &Watcher::OnPing);
  EXPECT_FALSE(bus.Contains<Ping>());
}

TEST(BusConnectionTest, UnsubscribesWhenItGoesAndSurvivesTheBus) {
  Trace trace;
  Listener a{trace, "a"};
  auto bus = std::make_shared<MessageBus>();
  {
    platform::Connection s = bus->Connect<Ping>(a.Ping_());
    platform::Connection moved = std::move(s);  // the moved-from one unsubscribes nothing
    s = platform::Connection();
    EXPECT_FALSE(s.Active());
    EXPECT_TRUE(moved.Active());
    bus->Notify(MakePing(1));
    EXPECT_TRUE(bus->Contains<Ping>());
  }
  EXPECT_FALSE(bus->Contains<Ping>());
  EXPECT_THAT(trace, ElementsAre("a:1"));

  // Another subscription of the same handler is left alone; a dead bus is not touched.
  bus->Subscribe<Ping>(a.Ping_());
  platform::Connection scoped = bus->Connect<Ping>(a.Ping_());
  scoped.Dispose();
  bus->Notify(MakePing(2));
  EXPECT_THAT(trace, ElementsAre("a:1", "a:2"));
  scoped = bus->Connect<Ping>(a.Ping_());
  bus.reset();
  EXPECT_FALSE(scoped.Active());
  scoped.Dispose();
}

}  // namespace
}  // namespace framework
