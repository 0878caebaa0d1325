/*
 * Checks the ticking list through whole engine frames: steady playback allocates nothing, idle
 * components stay off the list, and objects destroyed by a report in mid-walk drop out of it.
 * Looping supplies an endless two-state controller, and Receiver turns a state exit into the
 * destruction of chosen objects.
 */
#include "platform/media/MediaModule.h"

#include <gtest/gtest.h>

#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

std::shared_ptr<const AnimatorController> Looping() {
  AnimatorController c;
  c.parameters = {{.name = "speed", .type = AnimatorParameterType::Float}};
  c.states = {{.name = "a", .length = 0.2f, .next = "b", .events = {{0.5f, "step", ""}}},
              {.name = "b", .length = 0.3f, .next = "a"}};
  return std::make_shared<const AnimatorController>(std::move(c));
}

// Answers the animation events, and destroys other objects when told to.
class Receiver : public Component, public IAnimatorStateListener {
 public:
  std::vector<Ref<SceneObject>> victims;
  int events = 0;
  bool OnEvent(const std::string&, const std::string&) override {
    ++events;
    return true;
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&) override {
    for (auto& v : victims)
      if (v) v->GetEngine().DestroyNow(*v);
    // Emptied so that later state exits destroy nothing more.
    victims.clear();
  }
};

class MediaModuleTest : public testing::EngineTest {};

TEST_F(MediaModuleTest, SteadyFramesAllocateNothing) {
  const AudioClip& loop = AudioClips::Register("test/Loop", 1);
  for (int i = 0; i < 20; ++i) {
    SceneObject& o = Make("o" + std::to_string(i));
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(Looping());
    o.AddComponent<Receiver>();
    o.AddComponent<ParticleSystem>();
    auto& source = o.AddComponent<AudioSource>();
    source.clip = &loop;
    source.loop = true;
    source.Play();
  }
  // The first 60 frames let buffers reach their working size, so the counter sees only steady
  // frames.
  Step(60);
  testing::AllocationCounter counter;
  Step(120);
  EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(MediaModuleTest, IdleComponentsAreOffTheListAndDestroyedOnesLeaveIt) {
  auto& module = engine.Module<MediaModule>();
  SceneObject& fx = Make("fx");
  auto& ps = fx.AddComponent<ParticleSystem>();
  // The system plays by default once added, so it must be stopped and cleared to leave the list.
  ps.Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
  Make("sound").AddComponent<AudioSource>();
  EXPECT_EQ(module.TickingCount(), 0u);

  // Animators whose reports destroy others, in the middle of the walk.
  std::vector<Receiver*> receivers;
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = Make("a" + std::to_string(i));
    o.AddComponent<Animator>().SetController(Looping());
    receivers.push_back(&o.AddComponent<Receiver>());
  }
  EXPECT_EQ(module.TickingCount(), 4u);
  // Object 0 has to report before object 2 destroys it: of four, 1 and 3 go first, then 0, which
  // leaves one on the list.
  receivers[0]->victims = {&receivers[1]->Owner(), &receivers[3]->Owner()};
  receivers[2]->victims = {&receivers[0]->Owner()};
  StepSeconds(1);
  EXPECT_EQ(module.TickingCount(), 1u);
  // Object 2 must keep animating after the removals around it.
  EXPECT_GT(receivers[2]->events, 1);
}

}  // namespace
}  // namespace platform
