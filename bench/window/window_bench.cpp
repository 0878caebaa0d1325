// Drawing a level. BM_LevelFrame: 2,000 collectables and 9 long snakes on a ground plane
// under a HUD, a scene of platform objects only. BM_Level1Frame: level 1 as the game
// builds it from the real content, once its start sequence is over, the whole frame
// (game logic too). Each /headless one steps the frame without a window (visibility
// only); each /window one draws and presents it too (needs a display: under Xvfb it is
// Mesa's software OpenGL), so their ratio is what the picture costs. The "fps" counter is
// frames per second of real time. The CPU halves of the renderer are measured on their own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/Content.h"
#include "app/HostOptions.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Template.h"
#include "platform/system/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/CanvasBatcher.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/WindowHost.h"

namespace {
using namespace platform;
using namespace platform::window;

constexpr int COLLECTABLES = 2000, SNAKES = 9, SEGMENTS = 80;
constexpr float HALF_SIZE = 40;

void BuildLevel(Engine& engine) {
  Random::Seed(7);
  SceneObject& cam = engine.CreateObject("Camera");
  cam.SetTag(Camera::MAIN_CAMERA_TAG);
  cam.GetTransform().SetPosition({0, 45, -35});
  cam.GetTransform().SetEulerAngles({55, 0, 0});
  cam.AddComponent<Camera>();

  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetLocalScale({8, 1, 8});
  auto& plane = ground.AddComponent<MeshRenderer>();
  plane.shape = PrimitiveShape::Plane;
  plane.color = {0.35f, 0.6f, 0.3f, 1};

  for (int i = 0; i < COLLECTABLES; ++i) {
    SceneObject& o = engine.CreateObject("Collectable");
    o.GetTransform().SetPosition({Random::Range(-HALF_SIZE, HALF_SIZE), 0.3f, Random::Range(-HALF_SIZE, HALF_SIZE)});
    o.GetTransform().SetLocalScale(Vec3(0.6f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = i % 3 ? PrimitiveShape::Sphere : PrimitiveShape::Box;
    r.color = Color::Lerp({1, 0.8f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, Random::Range(0.0f, 1.0f));
  }
  for (int s = 0; s < SNAKES; ++s) {
    const float phase = static_cast<float>(s) * 0.7f;
    const Color color = Color::Lerp({0.2f, 0.4f, 1, 1}, {1, 0.3f, 0.8f, 1}, static_cast<float>(s) / SNAKES);
    for (int k = 0; k < SEGMENTS; ++k) {
      SceneObject& o = engine.CreateObject("Segment");
      const float t = static_cast<float>(k) * 0.12f + phase;
      o.GetTransform().SetPosition({std::sin(t) * (10 + 3.0f * s), 0.5f, std::cos(t * 0.8f) * (8 + 3.0f * s)});
      auto& r = o.AddComponent<MeshRenderer>();
      r.shape = PrimitiveShape::Sphere;
      r.color = color;
    }
  }

  SceneObject& hud = engine.CreateObject("HUD");
  hud.AddComponent<ui::Canvas>();
  for (int i = 0; i < 12; ++i) {
    SceneObject& o = engine.CreateObject("Icon", &hud.GetTransform());
    auto& image = o.AddComponent<ui::Image>();
    image.color = {1, 1, 1, 0.8f};
    image.GetRectTransform()->SetLayout(Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), {10.0f + 40 * i, -10}, {32, 32});
  }
  SceneObject& label = engine.CreateObject("Score", &hud.GetTransform());
  auto& text = label.AddComponent<ui::Text>();
  text.SetText("Score 12 345");
  text.SetFontSize(28);
  text.GetRectTransform()->SetLayout(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), {0, -60}, {300, 40});
}

// A window for engine, or for headless runs the window's screen facts; false (the
// benchmark skipped) when a window is wanted and cannot be had.
bool OpenHost(benchmark::State& state, Engine& engine, bool windowed, std::unique_ptr<WindowHost>& host) {
  Log::SetMinimumLevel(LogLevel::Error);
  if (!windowed) {
    Screen::Set(540, 960, 96);
    return true;
  }
  if (!Window::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
  }
  host = std::make_unique<WindowHost>(engine);
  WindowSettings settings;
  settings.vsync = false;
  std::string error;
  if (!host->Open(settings, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void RunFrames(benchmark::State& state, Engine& engine, std::unique_ptr<WindowHost>& host) {
  for (auto _ : state) {
    engine.Frame(1 / 60.0f);
    if (host) host->GetWindow().Swap();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (host) {
    state.counters["instances"] = static_cast<double>(host->Renderer().Stats().sceneInstances);
    state.counters["drawCalls"] = host->Renderer().Stats().drawCalls;
    state.counters["uiTriangles"] = static_cast<double>(host->Renderer().Stats().uiTriangles);
  }
  host.reset();
  Screen::ResetToDefaults();
}

void BM_LevelFrame(benchmark::State& state, bool windowed) {
  Engine engine;
  std::unique_ptr<WindowHost> host;
  if (!OpenHost(state, engine, windowed, host)) return;
  BuildLevel(engine);
  for (int i = 0; i < 3; ++i) engine.Frame(1 / 60.0f);
  RunFrames(state, engine, host);
}
BENCHMARK_CAPTURE(BM_LevelFrame, headless, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelFrame, window, true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Level1Frame(benchmark::State& state, bool windowed) {
  Engine engine;  // the seed and the store are the engine's
  Random::Seed(7);
  Preferences::SetCurrent(std::make_shared<MemoryPreferences>());
  std::unique_ptr<WindowHost> host;
  if (!OpenHost(state, engine, windowed, host)) return;
  app::HostOptions options;
  options.level = 1;
  options.scene = app::HostOptions::LEVEL_SCENE;
  std::string error;
  if (!app::RegisterContent(engine, options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  UseAssetScenes(engine);
  engine.LoadScene(options.scene);
  for (int i = 0; i < 5 * 60; ++i) engine.Frame(1 / 60.0f);  // past the start sequence
  if (!game::GameplaySystem::Instance() ||
      game::GameplaySystem::Instance()->State() != game::GameplaySystem::LevelState::Running) {
    state.SkipWithError("level 1 is not running after its start sequence");
    return;
  }
  RunFrames(state, engine, host);
}
// The same ten seconds of play for both, well inside the level's countdown: left to run
// as long as it likes, the headless one would time the level's end and the menu after it.
BENCHMARK_CAPTURE(BM_Level1Frame, headless, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK_CAPTURE(BM_Level1Frame, window, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

struct NoTextures : ITextureSource {
  TextureInfo Texture(const std::string&) override { return {}; }
};

void BM_SceneCollect(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  Screen::Set(540, 960, 96);
  Engine engine;
  BuildLevel(engine);
  engine.Frame(1 / 60.0f);
  NoTextures textures;
  SceneRenderer scene(textures);
  RenderWorld& world = RenderWorld::Of(engine);
  for (auto _ : state) scene.Collect(world, *world.MainCamera());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.Instances().size()));
  Screen::ResetToDefaults();
}
BENCHMARK(BM_SceneCollect)->Unit(benchmark::kMicrosecond);

void BM_CanvasBuild(benchmark::State& state) {
  Log::SetMinimumLevel(LogLevel::Error);
  Screen::Set(540, 960, 96);
  Engine engine;
  BuildLevel(engine);
  engine.Frame(1 / 60.0f);
  NoTextures textures;
  FontFiles fonts;
  GlyphAtlas glyphs;
  std::string error;
  const bool haveFont = FontLocator::Find(fonts, error) && glyphs.Open(fonts, error);
  CanvasBatcher batcher(textures, haveFont ? &glyphs : nullptr, 1);
  for (auto _ : state) batcher.Build(engine);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batcher.Indices().size() / 3));
  Screen::ResetToDefaults();
}
BENCHMARK(BM_CanvasBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
