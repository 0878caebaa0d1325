/*
 * Builds a small scene in which scripts run against real services, so that tests can check what a
 * script does to the camera, taps and hands. The fixture's constructor makes the hands and the
 * engine, wires the installers, fills the container and only then injects and initializes. Tests
 * start a script with Run, move time on with Tick, and read the outcome from the recorder, the
 * filter and the completion count.
 */
#pragma once
// Test helpers of the text commands: the engine over the real camera, select and pointer
// services (both hands built as a scene builds them), a recorder of what it completes,
// and frames that tick the camera service as its host does.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modules/guidance/camera/CameraService.h"
#include "modules/guidance/camera/CameraTestKit.h"
#include "modules/guidance/camera/SelectService.h"
#include "modules/guidance/commands/TxtCommandEngine.h"
#include "modules/guidance/commands/TxtCommandsInstallers.h"
#include "modules/guidance/pointers/PointersInstallers.h"
#include "modules/guidance/pointers/PointersTestKit.h"
#include "modules/guidance/pointers/ScreenPointer.h"
#include "modules/guidance/pointers/WorldPointer.h"
#include "platform/di/Container.h"
#include "platform/media/Animator.h"

namespace modules::guidance::testing {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

struct NoSelections : ISelectServiceEventsListener {
  void OnSceneObjectSelected(SceneObject&) override {}
};

// Writes down each completed command as "line" and each script end as "end:<id>".
struct Recorder : ITxtEngineEventListener {
  std::vector<std::string> log;
  void OnCommandCompleted(TxtCommandBase& command, int, const std::string&) override {
    // The number counts from the top of the macros text: with macros of 2 lines, a command on the
    // script's first line is logged as "3".
    log.push_back(std::to_string(command.LineNumber));
  }
  void OnTxtFileCompleted(const std::string& id) override { log.push_back("end:" + id); }
};

// The engine over the real camera, select and pointer services, as a scene installs them.
class TxtCommandsTest : public CameraTest {
 protected:
  TxtCommandsTest() : cameraService(std::make_shared<CameraService>(&drag, &Zoom())) {
    canvas = &MakeCanvas("Tutorial");
    SceneObject& hand = Make("Hand", canvas);
    hand.AddComponent<platform::ui::RectTransform>().SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100));
    hand.AddComponent<platform::Animator>().SetController(HandController());
    ScreenPointer& screen = hand.AddComponent<ScreenPointer>();
    screen._pointer = hand.GetComponent<platform::Animator>();
    screen._canvas = canvas->GetComponent<platform::ui::Canvas>();
    SceneObject& worldHand = Make("WorldHand");
    worldHand.AddComponent<platform::Animator>().SetController(HandController());
    WorldPointer& world = worldHand.AddComponent<WorldPointer>();
    world._animator = worldHand.GetComponent<platform::Animator>();

    SceneObject& host = Make("Commands");
    engineComponent = &host.AddComponent<TxtCommandEngine>();
    PointersModuleInstaller& pointers = host.AddComponent<PointersModuleInstaller>();
    // The installers' references are filled in before Install is called, because that is when the
    // command installer reads its engine.
    pointers._screenPointer = &screen;
    pointers._worldPointer = &world;
    TxtCommandsModuleInstaller& commands = host.AddComponent<TxtCommandsModuleInstaller>();
    commands._engine = engineComponent;

    container.Bind<ICameraService>().FromInstance(std::static_pointer_cast<ICameraService>(cameraService));
    container.Bind<ISelectServiceEventsListener>().FromInstance(std::make_shared<NoSelections>());
    container.Bind<ISelectService>().To<SelectService>().AsSingle();
    // Bound ahead of the engine's injection, which looks the listener up once and keeps the
    // result; bound later, the recorder would stay empty.
    container.Bind<ITxtEngineEventListener>().FromInstance(recorder);
    container.Install(pointers);
    container.Install(commands);
    world.Inject(container);
    // Creates the engine's text processor and takes the select adapter from the container, so it
    // follows both installs. Launch throws if this step is left out.
    container.Inject(*engineComponent);
    cameraService->Initialize();
    select = container.Resolve<ISelectService>();
    select->Initialize();
    events = container.Resolve<ITxtEventService>();
  }
  ~TxtCommandsTest() override {
    // Undone in the reverse order of initialization. The body runs before members and the base
    // class are destroyed, so the camera service can still use the drag and zoom objects it was
    // given.
    select->Dispose();
    cameraService->Dispose();
  }

  std::vector<TxtParseError> Run(const std::string& script, const std::string& id = "test") {
    // The callback also fires for a script with parse errors, but not for a run cut short by
    // another Run, since the new launch replaces it.
    return engineComponent->Launch(script, [this] { ++completions; }, id);
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      cameraService->Tick(DT);
    }
  }
  // Rounds to the nearest whole frame: a time worth 2.6 frames ticks 3, and one worth 0.4 ticks
  // none.
  void TickSeconds(float seconds) { Tick(static_cast<int>(std::lround(seconds / DT))); }
  const std::string& Filter() const { return select->ObjectNameFilter(); }
  // Works only while the script runs, as the engine empties its list at the end; at() then throws.
  // A command of another type throws std::bad_cast.
  template <class T>
  T& Command(size_t index) {
    return dynamic_cast<T&>(*engineComponent->Commands().at(index));
  }

  std::shared_ptr<CameraService> cameraService;
  platform::di::Container container;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<ISelectService> select;
  std::shared_ptr<ITxtEventService> events;
  SceneObject* canvas = nullptr;
  TxtCommandEngine* engineComponent = nullptr;
  int completions = 0;
};

}  // namespace modules::guidance::testing
