#include "modules/ui/UIModuleComponents.h"

#include "modules/ui/CinematicUIAnimation.h"
#include "modules/ui/FadeUIAnimation.h"
#include "modules/ui/SampleMenus.h"
#include "modules/ui/SampleWidgetsHost.h"
#include "modules/ui/SlideUIAnimations.h"
#include "modules/ui/UIInstallers.h"
#include "platform/engine/ComponentRegistry.h"

namespace modules::ui {

void RegisterWidgetUIComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<FadeUIAnimation>("Modules.UI.FadeUIAnimation");
  ComponentRegistry::Register<ShowUpUIAnimation>("Modules.UI.ShowUpUIAnimation");
  ComponentRegistry::Register<SlideFromTopUIAnimation>("Modules.UI.SlideFromTopUIAnimation");
  ComponentRegistry::Register<SlideFromTopAndBottomUIAnimation>("Modules.UI.SlideFromTopAndBottomUIAnimation");
  ComponentRegistry::Register<CinematicUIAnimation>("Modules.UI.CinematicUIAnimation");
  ComponentRegistry::Register<UISystemComponent>("Modules.UI.UISystem");
  ComponentRegistry::Register<UIModuleInstaller>("Modules.UI.UIModuleInstaller");
  // The sample scene's host and menus.
  ComponentRegistry::Register<SampleWidgetsHost>("Modules.UI.SampleWidgetsHost");
  ComponentRegistry::Register<SampleMenuView>("Modules.UI.SampleMenuView");
  ComponentRegistry::Register<SampleMenuController>("Modules.UI.SampleMenuController");
}

}  // namespace modules::ui
