/*
 * Checks when the engine's new components are injected and which container serves them. NeedsClock
 * notes the time it sees in OnCreated, so the recorded number shows both whether injection came
 * first and which clock was bound.
 */
#include "platform/di/EngineInjection.h"

#include <gtest/gtest.h>

#include "platform/di/Context.h"
#include "platform/di/Injectable.h"
#include "platform/testing/EngineFixture.h"

namespace platform::di {
namespace {

struct IClockService {
  virtual ~IClockService() = default;
  virtual int Now() = 0;
};
struct FixedClock : IClockService {
  int Now() override { return 42; }
};

class NeedsClock : public Component, public IInjectable {
 public:
  void Inject(Container& c) override { clock = c.Resolve<IClockService>(); }
  std::shared_ptr<IClockService> clock;
  int seenAtCreation = -1;

 protected:
  // Stays -1 when no clock was injected before this hook.
  void OnCreated() override { seenAtCreation = clock ? clock->Now() : -1; }
};

class Injection : public testing::EngineTest {
 protected:
  void TearDown() override { ProjectContext::Reset(); }
};

TEST_F(Injection, BatchComponentsAreInjectedBeforeCreationHooks) {
  MethodInstaller installer([](Container& c) { c.Bind<IClockService>().To<FixedClock>().AsSingle(); });
  ProjectContext::Create({&installer});
  // The first use of the module has to come before LoadScene, since its constructor adds the
  // creation hook.
  EngineInjection::Of(engine);
  engine.RegisterScene("S", [](Scene& s) { s.CreateObject("o").AddComponent<NeedsClock>(); });
  engine.LoadScene("S");
  NeedsClock* n = engine.FindObjectOfType<NeedsClock>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->seenAtCreation, 42);
}

TEST_F(Injection, SceneContainerWinsOverTheProjectOne) {
  struct OtherClock : IClockService {
    int Now() override { return 7; }
  };
  MethodInstaller project([](Container& c) { c.Bind<IClockService>().To<FixedClock>().AsSingle(); });
  ProjectContext::Create({&project});
  MethodInstaller sceneInstaller([](Container& c) { c.Bind<IClockService>().To<OtherClock>().AsSingle(); });
  SceneContext sceneContext({&sceneInstaller});
  auto& injection = EngineInjection::Of(engine);
  engine.RegisterScene("S", [&](Scene& s) {
    // Registered while the scene is being built, before the batch hook looks up the container.
    injection.SetSceneContainer(s, &sceneContext.GetContainer());
    s.CreateObject("o").AddComponent<NeedsClock>();
  });
  engine.LoadScene("S");
  // 7 comes from the scene's clock; the project's would give 42.
  EXPECT_EQ(engine.FindObjectOfType<NeedsClock>()->seenAtCreation, 7);
  // The scene goes before the local sceneContext does, and OnSceneUnloaded drops the registered
  // pointer.
  engine.UnloadSceneAsync("S");
  Step(2);
}

}  // namespace
}  // namespace platform::di
