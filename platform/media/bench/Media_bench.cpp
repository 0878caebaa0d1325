// Per-frame costs of the media layer: stepping running animators (with their reports
// and events), the parameter writes game code makes every frame, and audio sources
// counting down their one-shots.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioLog.h"
#include "platform/media/AudioSource.h"

namespace {

using namespace platform;

// idle and walk lead to each other, so an animator with this controller keeps having work. These
// benchmarks do not set the trigger eat, yet its any-state transition is part of the controller.
std::shared_ptr<const AnimatorController> Controller() {
  AnimatorController c;
  c.parameters = {{.name = "speed", .type = AnimatorParameterType::Float},
                  {.name = "moving", .type = AnimatorParameterType::Bool},
                  {.name = "eat", .type = AnimatorParameterType::Trigger}};
  c.states = {{.name = "idle", .length = 0.5f, .next = "walk", .events = {{0.5f, "step", ""}}},
              {.name = "walk", .length = 0.7f, .next = "idle"},
              {.name = "eat", .length = 0.3f, .next = "idle"}};
  c.anyState = {{.when = AnimatorCondition::Trigger, .parameter = "eat", .to = "eat"}};
  return std::make_shared<const AnimatorController>(std::move(c));
}

// Takes the reports with almost no work of its own, so the timing holds the cost of delivering
// them and not of handling them.
class Listener : public Component, public IAnimatorStateListener {
 public:
  bool OnEvent(const std::string&, const std::string&) override { return true; }
};

void BM_AnimatorsFrame(benchmark::State& state) {
  Engine engine;
  // One controller is shared by the animators, so it is built once and not per object.
  auto controller = Controller();
  for (int64_t i = 0; i < state.range(0); ++i) {
    SceneObject& o = engine.CreateObject("a" + std::to_string(i));
    o.AddComponent<Animator>().SetController(controller);
    o.AddComponent<Listener>();
  }
  // Ten untimed frames keep first-time costs out of the measurement.
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  // Counts animators, not frames: with 100 animators an iteration adds 100 items, so the rates of
  // the three sizes can be compared.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsFrame)->Arg(1)->Arg(100)->Arg(1000);

void BM_AnimatorSetFloat(benchmark::State& state) {
  Engine engine;
  auto& animator = engine.CreateObject("a").AddComponent<Animator>();
  animator.SetController(Controller());
  float v = 0;
  for (auto _ : state) {
    // v grows by 0.01 an iteration, so moving turns true after about 100 of them.
    animator.SetFloat("speed", v += 0.01f);
    animator.SetBool("moving", v > 1);
  }
  benchmark::DoNotOptimize(animator.GetFloat("speed"));
}
BENCHMARK(BM_AnimatorSetFloat);

void BM_AudioOneShotsFrame(benchmark::State& state) {
  Engine engine;
  const AudioClip& clip = AudioClips::Register("bench/Coin", 1000);
  auto& source = engine.CreateObject("fx").AddComponent<AudioSource>();
  engine.Module<AudioLog>().SetCapacity(0);
  // Started before the timed loop, which therefore pays for frames and not for PlayOneShot.
  for (int64_t i = 0; i < state.range(0); ++i) source.PlayOneShot(&clip);
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioOneShotsFrame)->Arg(1)->Arg(32);

}  // namespace
