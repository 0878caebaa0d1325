/*
 * Tests when a container makes, initializes, ticks and disposes its services. Services write each
 * hook into a shared Journal, so comparing its lines checks both which hooks ran and their order.
 * Input depends on Audio but is bound before it, which makes creation order differ from binding
 * order. Other cases cover lazy singles, transients, allocation during ticks, failing disposal and
 * use after disposal.
 */
#include "platform/di/Lifecycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/LogCapture.h"

namespace platform::di {
namespace {

using ::testing::ElementsAre;

struct Journal {
  std::vector<std::string> lines;
};

// Records every hook it receives under its name.
class Service : public IInitializable, public ITickable, public ILateTickable, public IDisposable {
 public:
  Service(std::shared_ptr<Journal> journal, std::string name) : _journal(std::move(journal)), _name(std::move(name)) {
    // Logged from the constructor, so the journal shows creation apart from initialization.
    Write("made");
  }
  void Initialize() override { Write("init"); }
  void Tick() override { Write("tick"); }
  void LateTick() override { Write("late"); }
  void Dispose() override { Write("dispose"); }

 protected:
  void Write(const char* what) { _journal->lines.push_back(_name + " " + what); }

 private:
  std::shared_ptr<Journal> _journal;
  std::string _name;
};

struct IAudio {
  virtual ~IAudio() = default;
};
struct IInput {
  virtual ~IInput() = default;
};

struct Audio : Service, IAudio {
  using Dependencies = Deps<Journal>;
  explicit Audio(std::shared_ptr<Journal> journal) : Service(std::move(journal), "audio") {}
};
// Bound before Audio but built after it, since it needs it.
struct Input : Service, IInput {
  using Dependencies = Deps<Journal, IAudio>;
  Input(std::shared_ptr<Journal> journal, std::shared_ptr<IAudio>) : Service(std::move(journal), "input") {}
};
// Lazy and hook-free until someone asks: nothing about it is known before it exists.
struct Hidden {
  // Virtual, so the type is polymorphic and dynamic_cast can find the hooks of a derived object
  // behind a Hidden pointer.
  virtual ~Hidden() = default;
};
struct HiddenService : Hidden, Service {
  explicit HiddenService(std::shared_ptr<Journal> journal) : Service(std::move(journal), "hidden") {}
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Binds the fixture's own journal, so services built by the container write where the tests
  // read.
  LifecycleTest() { container.Bind<Journal>().FromInstance(journal); }

  void BindServices(Container& c) {
    c.Bind<IInput>().To<Input>().AsSingle();
    c.Bind<IAudio>().To<Audio>().AsSingle();
  }

  // Declared before container, so the container is destroyed first and its disposing services find
  // the journal still there.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  Container container;
};

TEST_F(LifecycleTest, InitializesAfterEveryInstallerInBindingOrderAndDisposesInReverseCreation) {
  MethodInstaller first([&](Container& c) {
    BindServices(c);
    c.Resolve<IInput>();  // made while installing, still initialized only afterwards
    journal->lines.push_back("first installed");
  });
  MethodInstaller second([&](Container&) { journal->lines.push_back("second installed"); });
  container.Install({&first, &second});
  container.Initialize();
  container.Tick();
  container.LateTick();
  container.Dispose();
  container.Dispose();  // once only
  // Resolving Input makes Audio first, as its dependency. Initialization and ticks follow binding
  // order, so input comes before audio there. Disposal reverses creation, so input goes before the
  // audio it depends on.
  EXPECT_THAT(journal->lines,
              ElementsAre("audio made", "input made", "first installed", "second installed",  //
                          "input init", "audio init",                                        //
                          "input tick", "audio tick", "input late", "audio late",            //
                          "input dispose", "audio dispose"));
}

TEST_F(LifecycleTest, MakesServicesAtInitializeEvenWhenLazy) {
  BindServices(container);
  // The bound type Hidden shows no lifecycle interface, so Initialize has no reason to make this
  // single.
  container.Bind<Hidden>().FromMethod([this](Container&) -> std::shared_ptr<Hidden> {
    return std::make_shared<HiddenService>(journal);
  }).AsSingle();
  container.Initialize();
  EXPECT_THAT(journal->lines, ElementsAre("audio made", "input made", "input init", "audio init"));

  // Its hooks are found once it is made; made after Initialize, it is initialized at once.
  journal->lines.clear();
  container.Resolve<Hidden>();
  container.Tick();
  // The hidden service was initialized last, so it ticks after input and audio.
  EXPECT_THAT(journal->lines, ElementsAre("hidden made", "hidden init", "input tick", "audio tick", "hidden tick"));
}

TEST_F(LifecycleTest, NonLazyMakesAPlainSingleAtInitialize) {
  int made = 0;
  container.Bind<IAudio>().FromMethod([&made](Container&) {
    ++made;
    return std::make_shared<IAudio>();
  }).AsSingle().NonLazy();
  container.Bind<IInput>().FromMethod([&made](Container&) {
    ++made;
    return std::make_shared<IInput>();
  }).AsSingle();
  container.Initialize();
  // Only the NonLazy binding was made; IInput shows no lifecycle interface and stays lazy.
  EXPECT_EQ(made, 1);
  // Initialize may run only once per container.
  EXPECT_THROW(container.Initialize(), MisuseError);
}

TEST_F(LifecycleTest, TransientsAndFactoryProductsGetNoHooks) {
  // Without AsSingle the binding is transient, so the container keeps no hold on the product and
  // calls none of its hooks.
  container.Bind<IAudio>().To<Audio>();
  container.Initialize();
  container.Resolve<IAudio>();
  container.Tick();
  container.Dispose();
  EXPECT_THAT(journal->lines, ElementsAre("audio made"));
}

TEST_F(LifecycleTest, TickAllocatesNothing) {
  struct Counter : ITickable, ILateTickable {
    void Tick() override { ++ticks; }
    void LateTick() override { ++ticks; }
    int ticks = 0;
  };
  container.Bind<Counter>().AsSingle();
  container.Initialize();
  // A first tick before counting starts, so that one-time setup would not be counted.
  container.Tick();
  platform::testing::AllocationCounter allocations;
  for (int frame = 0; frame < 100; ++frame) {
    container.Tick();
    container.LateTick();
  }
  // Read before the Resolve below, which is not part of what is measured.
  EXPECT_EQ(allocations.Count(), 0u);
  // One tick before the count, then 100 frames with two calls each: 1 + 100 * 2 = 201.
  EXPECT_EQ(container.Resolve<Counter>()->ticks, 201);
}

TEST_F(LifecycleTest, DestructorDisposesAndAFailingDisposeStopsNoOther) {
  // Its bound type shows IDisposable, so Initialize makes it without a Resolve.
  struct Failing : IDisposable {
    void Dispose() override { throw std::runtime_error("broken"); }
  };
  platform::testing::LogCapture log;
  {
    Container c;
    c.Bind<Journal>().FromInstance(journal);
    BindServices(c);
    c.Bind<Failing>().AsSingle();
    c.Initialize();
    // Leaves only what the destructor causes when the block ends.
    journal->lines.clear();
  }
  EXPECT_THAT(journal->lines, ElementsAre("input dispose", "audio dispose"));
  // The exception does not leave the destructor; its message ends up in the error log.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken")) << log.Dump();
}

TEST_F(LifecycleTest, ADisposedContainerRefusesWork) {
  BindServices(container);
  container.Initialize();
  container.Dispose();
  journal->lines.clear();
  // Ticking after disposal is quietly ignored, while Resolve and Bind throw.
  container.Tick();
  EXPECT_TRUE(journal->lines.empty());
  EXPECT_THROW(container.Resolve<IAudio>(), MisuseError);
  EXPECT_THROW(container.Bind<Hidden>(), MisuseError);
}

}  // namespace
}  // namespace platform::di
