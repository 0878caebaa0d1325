/*
 * Runs the registration calls of the platform, framework, modules and game in turn, then applies
 * the options that must be in place before the first scene: developer mode, input replay and a
 * direct level start. RunHost calls RegisterContent once the engine exists and before it loads a
 * scene. The direct level start depends on that order, because it only adds a listener here and
 * does its work when the next scene has loaded. On failure the reason goes into error and the
 * result is false, which RunHost prints and turns into exit code 2.
 */
#include "app/Content.h"

#include <memory>

#include "framework/kernel/assets/DIBundleInstaller.h"
#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/data/DataComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/kernel/util/UtilComponents.h"
#include "game/GameComponents.h"
#include "game/gameplay/bridge/BridgeComponents.h"
#include "game/gameplay/shell/GameSystem.h"
#include "modules/guidance/camera/CameraComponents.h"
#include "modules/guidance/commands/TxtCommandsInstallers.h"
#include "modules/guidance/dialog/DialogCommands.h"
#include "modules/guidance/pointers/PointersInstallers.h"
#include "modules/guidance/tutorial/TutorialModuleInstallers.h"
#include "modules/guidance/tutorial/TutorialTasks.h"
#include "modules/ui/UIModuleComponents.h"
#include "platform/core/Log.h"
#include "platform/engine/Template.h"
#include "platform/input/InputScript.h"
#include "platform/media/MediaComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/system/Application.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace app {

namespace {
// The game-wide systems normally come with the menu scene. To start a level directly the
// host places them beside the first scene and sets the shell's AutoPlay switch; the shell
// starts the level when it starts, before the first frame's update.
void AutoPlayLevel(platform::Engine& engine, int level) {
  // The listener ends its own connection at its first call; the engine ends it otherwise.
  auto listener = std::make_shared<platform::Connection>();
  *listener = engine.AddSceneLoadedListener([level, listener](platform::Scene&, platform::LoadSceneMode) {
    // The connection exists only once AddSceneLoadedListener has returned, so the lambda reaches
    // it through the shared pointer. Ending it before anything is placed keeps a later scene load
    // from placing a second shell, on the error path below too.
    listener->Dispose();
    platform::SceneObject* shellRoot = platform::Instantiate("Snake - Shell");
    game::GameSystem* shell = game::GameSystem::Instance();
    if (!shellRoot || !shell) {
      platform::Log::Error("--level: the shell template 'Snake - Shell' could not be placed");
      return;
    }
    shell->AutoPlay = true;
    shell->AutoPlayLevel = level;
  });
}
}  // namespace

bool RegisterContent(platform::Engine& engine, const HostOptions& options, std::string& error) {
  platform::RegisterRenderComponents();
  platform::ui::RegisterUiComponents();
  platform::RegisterPhysicsComponents();
  platform::RegisterMediaComponents();
  framework::RegisterKernelComponents();
  framework::RegisterAssetComponents();
  framework::RegisterDataComponents();
  framework::RegisterUtilComponents();
  framework::RegisterKernelUiComponents();
  modules::ui::RegisterWidgetUIComponents();
  modules::guidance::RegisterCameraComponents();
  modules::guidance::RegisterPointerComponents();
  modules::Core::Tutorial::RegisterTutorialComponents();
  modules::guidance::RegisterTxtCommandComponents();
  modules::guidance::RegisterDialogComponents();
  modules::Morvane::Tutorial::RegisterTutorialModuleComponents();
  game::RegisterBridgeComponents();
  game::RegisterGameComponents();
  platform::Application::SetDeveloperMode(options.developer);
  if (!options.inputFile.empty()) {
    std::string why;
    // Load leaves its reason in why; the option's name is put in front so the user sees which
    // argument to correct.
    auto script = platform::InputScript::Load(options.inputFile, why);
    if (!script) {
      error = "--input: " + why;
      return false;
    }
    platform::InputScriptPlayer::Of(engine).Play(std::move(*script));
  }
  // Tests that a level was given, not its number. RunHost checks that the level's template exists
  // after this call and before it loads the scene.
  if (options.level) AutoPlayLevel(engine, *options.level);
  return true;
}

}  // namespace app
