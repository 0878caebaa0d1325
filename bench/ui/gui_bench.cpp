// The immediate-mode GUI's pass: the developer overlay with its "TestUI" menu open (every
// widget kind, a collapsible with both pickers open), one frame each.
#include <benchmark/benchmark.h>

#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorRegister.h"
#include "framework/meta/editor/TestUIGameEditorMenus.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/system/Application.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GuiSystem.h"
#include "platform/ui/InputModule.h"

namespace {

// Sets up an engine with an event system, the developer overlay and its menu register, opens the
// "TestUI" menu by name, and then times whole engine frames. Developer mode, the screen and the
// menu's open flags are set through statics or a shared instance rather than the local engine. A
// few untimed frames run first, so the opening of the menu is not measured.
void BM_GuiPassWithTestUIOpen(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
  platform::Screen::Set(1080, 1920, 326);
  platform::Application::SetDeveloperMode(true);
  platform::Engine engine;
  platform::SceneObject& es = engine.CreateObject("EventSystem");
  es.AddComponent<platform::ui::EventSystem>();
  es.AddComponent<platform::ui::PointerInputModule>();
  auto& editor = engine.CreateObject("GameEditor").AddComponent<framework::GameEditor>();
  engine.CreateObject("Register").AddComponent<framework::GameEditorRegister>();
  engine.Frame(1.0f / 60);
  editor.StartNewMenuStack("TestUI");
  auto& menu = framework::TestUIGameEditorMenu::instance();
  menu.collapsibleOpen = menu.pickedIndexOpen = menu.pickedTextOpen = true;
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  // Read after the loop, so it reports how many widgets the measured GUI held.
  state.counters["widgets"] = static_cast<double>(platform::ui::GuiSystem::Of(engine).WidgetCount());
  // The setting is not tied to this engine, so it is switched off for benchmarks that run later in
  // the same process.
  platform::Application::SetDeveloperMode(false);
}
BENCHMARK(BM_GuiPassWithTestUIOpen);

}  // namespace
