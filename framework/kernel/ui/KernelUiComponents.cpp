/*
 * Ties each of the framework's UI component classes to the name under which content refers to it.
 * The work is one function that fills the platform's component registry, so it has to run before
 * content that uses these names is loaded.
 */
#include "framework/kernel/ui/KernelUiComponents.h"

#include "framework/kernel/ui/ButtonBase.h"
#include "framework/kernel/ui/ButtonToggle.h"
#include "framework/kernel/ui/ColorLibrary.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "framework/kernel/ui/LoadingScreen.h"
#include "framework/kernel/ui/SafeAreaFitter.h"
#include "framework/kernel/ui/TabButton.h"
#include "framework/kernel/ui/TextLocalize.h"
#include "framework/kernel/ui/UISystem.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"

namespace framework {

// The strings are a contract with content, apart from the C++ names: TabButton goes by
// "Game.UI.TabButton", while TextLocalize from the same namespace has no prefix. Renaming a class
// is harmless as long as its string stays. A derived class needs its own entry, as
// DefaultLoadingScreen has beside LoadingScreen.
void RegisterKernelUiComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<FilteredInputModule>("FilteredInputModule");
  ComponentRegistry::Register<Game::UI::UISystem>("Game.UI.UISystem");
  ComponentRegistry::Register<Game::UI::TaskInitializeUi>("TaskInitializeUi");
  ComponentRegistry::Register<Game::UI::DIUIInstaller>("DIUIInstaller");
  ComponentRegistry::Register<DIColorLibraryInstaller>("DIColorLibraryInstaller");
  ComponentRegistry::Register<ButtonBase>("ButtonBase");
  ComponentRegistry::Register<ButtonRepeatable>("ButtonRepeatable");
  ComponentRegistry::Register<ButtonToggle>("ButtonToggle");
  ComponentRegistry::Register<Game::UI::TabButton>("Game.UI.TabButton");
  ComponentRegistry::Register<Game::UI::TabButtonsGroup>("Game.UI.TabButtonsGroup");
  ComponentRegistry::Register<Game::UI::LoadingScreen>("Game.UI.LoadingScreen");
  ComponentRegistry::Register<Game::UI::DefaultLoadingScreen>("DefaultLoadingScreen");
  ComponentRegistry::Register<Game::UI::TextLocalize>("TextLocalize");
  ComponentRegistry::Register<SafeAreaFitter>("SafeAreaFitter");
  ComponentRegistry::Register<iPadCanvasScaler>("iPadCanvasScaler");
}

}  // namespace framework
