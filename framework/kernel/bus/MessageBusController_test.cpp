/*
 * Exercises the controller over a real MessageBus. The listeners append their name and the event
 * code to one shared trace, so a single comparison shows who was called and in what order. The
 * fixture tests cover delivery order, failure on one bus, teardown and scoped global connections;
 * the last test obtains the same pair from a container and checks identity and disposal.
 */
#include "framework/kernel/bus/MessageBusController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kernel/bus/DIMessageBusInstaller.h"
#include "framework/kernel/bus/MessageBus.h"
#include "platform/core/Errors.h"

namespace framework {
namespace {

using ::testing::ElementsAre;

struct SyncError : IMessageBusEvent {
  int code = 0;
};

using Trace = std::vector<std::string>;

struct SyncListener {
  SyncListener(Trace& trace, std::string name) : _trace(&trace), _name(std::move(name)) {}
  void OnSync(const SyncError& e) {
    _trace->push_back(_name + ":" + std::to_string(e.code));
    if (fail) throw std::runtime_error("failed");
  }
  bool fail = false;

 private:
  Trace* _trace;
  std::string _name;
};

SyncError Code(int code) {
  SyncError e;
  e.code = code;
  return e;
}

class ControllerTest : public ::testing::Test {
 protected:
  // Declared before the listeners, which keep a pointer to it; members are built in declaration
  // order and destroyed in reverse.
  Trace trace;
  std::shared_ptr<MessageBus> local = std::make_shared<MessageBus>();
  std::shared_ptr<MessageBusController> controller = std::make_shared<MessageBusController>(local);
  SyncListener global{trace, "global"}, localA{trace, "localA"}, localB{trace, "localB"};
  // Builds a new handler at each call, so the unsubscribing tests rely on handler equality and not
  // on a kept copy.
  Handler Of(SyncListener& l) { return Handler::Bind(&l, &SyncListener::OnSync); }
};

TEST_F(ControllerTest, GlobalSubscribersComeFirstAndThePlainFaceReachesLocalOnes) {
  controller->Subscribe<SyncError>(Of(localA));  // through the controller: the local bus
  local->Subscribe<SyncError>(Of(localB));
  controller->SubscribeToGlobalBus<SyncError>(Of(global));
  EXPECT_TRUE(local->Contains<SyncError>());

  // The global listener subscribed last yet is expected first: the order between buses is fixed by
  // the controller, and subscription order counts only within one bus.
  controller->Notify(Code(1));
  EXPECT_THAT(trace, ElementsAre("global:1", "localA:1", "localB:1"));

  trace.clear();
  IMessageBus& plain = *local;
  plain.Notify(Code(2));  // a SyncError on the plain face never reaches the global subscriber
  EXPECT_THAT(trace, ElementsAre("localA:2", "localB:2"));

  trace.clear();
  controller->UnSubscribe<SyncError>(Of(localA));
  controller->UnSubscribeFromGlobalBus<SyncError>(Of(global));
  controller->Notify(Code(3));
  EXPECT_THAT(trace, ElementsAre("localB:3"));
}

TEST_F(ControllerTest, AHandlerFailingOnTheGlobalBusStaysOnTheLocalBus) {
  // Fails on its first call, which is the global dispatch.
  struct FailsFirst {
    SyncListener* l;
    int calls = 0;
    void On(const SyncError& e) {
      if (++calls == 1) throw std::runtime_error("global only");
      l->OnSync(e);
    }
  } flaky{&localB};
  // The same owner and operation go on both buses, so one call counter spans the two dispatches.
  // Notify 1 makes call 1 on the global bus, which throws and is dropped there, then call 2
  // locally, which records localB:1. Notify 2 finds no global handler and makes call 3 locally.
  controller->SubscribeToGlobalBus<SyncError>(&flaky, &FailsFirst::On);
  controller->Subscribe<SyncError>(&flaky, &FailsFirst::On);
  controller->Subscribe<SyncError>(Of(localA));
  controller->Notify(Code(1));
  controller->Notify(Code(2));
  EXPECT_THAT(trace, ElementsAre("localB:1", "localA:1", "localB:2", "localA:2"));
  EXPECT_EQ(flaky.calls, 3);  // globally once, then dropped there; locally twice
  EXPECT_FALSE(std::static_pointer_cast<MessageBus>(controller->GlobalBus())->Contains<SyncError>());
}

TEST_F(ControllerTest, ClearLocalBusAndDispose) {
  controller->SubscribeToGlobalBus<SyncError>(Of(global));
  controller->Subscribe<SyncError>(Of(localA));
  controller->ClearLocalBus();
  EXPECT_TRUE(local->IsDisposed());
  // Only the local half is gone, so the global listener still receives code 1 and localA receives
  // nothing.
  controller->Notify(Code(1));
  EXPECT_THAT(trace, ElementsAre("global:1"));
  EXPECT_THROW(controller->Subscribe<SyncError>(Of(localA)), platform::MisuseError);

  // Copies the shared pointer, since Dispose resets the controller's own and the bus could not be
  // inspected afterwards.
  auto globalBus = controller->GlobalBus();
  controller->Dispose();
  EXPECT_EQ(controller->GlobalBus(), nullptr);
  EXPECT_EQ(controller->LocalBus(), nullptr);
  EXPECT_TRUE(std::static_pointer_cast<MessageBus>(globalBus)->IsDisposed());
  // With both pointers null these three calls must pass silently; the unchanged trace below shows
  // that code 2 reached nobody.
  controller->Notify(Code(2));
  controller->UnSubscribe<SyncError>(Of(localA));
  controller->UnSubscribeFromGlobalBus<SyncError>(Of(global));
  EXPECT_THROW(controller->SubscribeToGlobalBus<SyncError>(Of(global)), platform::MisuseError);
  EXPECT_THAT(trace, ElementsAre("global:1"));
  EXPECT_THROW(MessageBusController(nullptr), platform::MisuseError);
}

TEST_F(ControllerTest, AGlobalConnectionUnsubscribesWhenItGoes) {
  {
    // The inner scope ends the connection between the two notifications, so only code 1 is
    // recorded.
    platform::Connection s = controller->ConnectToGlobalBus<SyncError>(Of(global));
    controller->Notify(Code(1));
  }
  controller->Notify(Code(2));
  EXPECT_THAT(trace, ElementsAre("global:1"));
}

TEST(DIMessageBusInstallerTest, BothFacesShareOneLocalBusAndAreDisposedWithTheContainer) {
  // Held outside the block so that both buses outlive the container and their disposed state can
  // still be read.
  std::shared_ptr<MessageBus> bus;
  std::shared_ptr<MessageBus> globalBus;
  {
    platform::di::Container container;
    DIMessageBusInstaller installer;
    container.Install(installer);
    container.Initialize();
    bus = container.Resolve<MessageBus>();
    EXPECT_EQ(container.Resolve<IMessageBus>(), bus);
    // The container hands out the interface, so the cast is needed to reach LocalBus and
    // GlobalBus; it gives null if another class was bound.
    auto controller = std::dynamic_pointer_cast<MessageBusController>(container.Resolve<IMessageBusGlobalSubscriber>());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->LocalBus(), bus);
    EXPECT_EQ(container.Resolve<IMessageBusGlobalSubscriber>(), controller);
    globalBus = std::static_pointer_cast<MessageBus>(controller->GlobalBus());

    Trace trace;
    SyncListener l{trace, "l"};
    // Subscribes through the plain face and notifies through the controller, which delivers only
    // if both use the same local bus.
    container.Resolve<IMessageBus>()->Subscribe<SyncError>(&l, &SyncListener::OnSync);
    controller->Notify(Code(5));
    EXPECT_THAT(trace, ElementsAre("l:5"));
  }
  EXPECT_TRUE(bus->IsDisposed());
  EXPECT_TRUE(globalBus->IsDisposed());
}

}  // namespace
}  // namespace framework
