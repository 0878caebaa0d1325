/*
 * Gives the overlay its layout settings and registers the overlay's components by name. The
 * overlay picks the settings up when it is injected, and it falls back to defaults of its own if
 * nothing was bound.
 */
#include "framework/meta/editor/DIGameEditorInstaller.h"

#include "framework/meta/editor/GameEditor.h"
#include "framework/meta/editor/GameEditorRegister.h"
#include "framework/meta/editor/GameEditorSettings.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {

void DIGameEditorInstaller::InstallBindings(platform::di::Container& container) {
  // An existing binding wins, so a second installer does not replace the settings already in use.
  if (!GameEditor::IsAvailable() || container.HasBinding<GameEditorSettings>()) return;
  auto loaded = platform::Resources::Load<GameEditorSettings>(GameEditorSettings::ASSET);
  if (!loaded) platform::Log::Warning("DIGameEditorInstaller: no settings asset; the overlay uses its defaults");
  // Binds a copy, because the overlay switches its settings to the mobile layout on injection and
  // that must not alter the loaded asset.
  container.Bind<GameEditorSettings>().FromInstance(loaded ? std::make_shared<GameEditorSettings>(*loaded)
                                                          : std::make_shared<GameEditorSettings>());
}

void RegisterGameEditorComponents() {
  platform::ComponentRegistry::Register<GameEditor>("GameEditor");
  platform::ComponentRegistry::Register<GameEditorRegister>("GameEditorRegister");
  platform::ComponentRegistry::Register<DIGameEditorInstaller>("DIGameEditorInstaller");
}

}  // namespace framework
