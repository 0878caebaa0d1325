/*
 * Registers the module's component types with the engine's registry, each under a fixed text name.
 * A single function does it all and keeps no state of its own. It has to run before content that
 * uses these names is loaded.
 */
#include "modules/ui/UIModuleComponents.h"

#include "modules/ui/BaseButton.h"
#include "modules/ui/BuyButtons.h"
#include "modules/ui/CinematicUIAnimation.h"
#include "modules/ui/FadeUIAnimation.h"
#include "modules/ui/PageIndicatorScaleAnimation.h"
#include "modules/ui/Paginator.h"
#include "modules/ui/ParallaxEffect.h"
#include "modules/ui/ProgressBars.h"
#include "modules/ui/ResourceWidget.h"
#include "modules/ui/SampleMenus.h"
#include "modules/ui/SampleWidgets.h"
#include "modules/ui/SampleWidgetsHost.h"
#include "modules/ui/SlideUIAnimations.h"
#include "modules/ui/TabButton.h"
#include "modules/ui/ToggleButton.h"
#include "modules/ui/UIInstallers.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace modules::ui {

// The names are plain literals, not derived from the C++ classes. Renaming a class leaves content
// working, while changing a string breaks content that uses it. A new component needs its own line
// here; without one, ComponentText also falls back on the bare type name in log lines.
void RegisterWidgetUIComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<FadeUIAnimation>("Modules.UI.FadeUIAnimation");
  ComponentRegistry::Register<ShowUpUIAnimation>("Modules.UI.ShowUpUIAnimation");
  ComponentRegistry::Register<SlideFromTopUIAnimation>("Modules.UI.SlideFromTopUIAnimation");
  ComponentRegistry::Register<SlideFromTopAndBottomUIAnimation>("Modules.UI.SlideFromTopAndBottomUIAnimation");
  ComponentRegistry::Register<CinematicUIAnimation>("Modules.UI.CinematicUIAnimation");
  // The alias stands for UISystem<IMenuController>. Other instantiations of the template are
  // distinct types and are not covered by this entry.
  ComponentRegistry::Register<UISystemComponent>("Modules.UI.UISystem");
  // With its own entry the installer can sit in a scene, where its UISystem field is filled from
  // content.
  ComponentRegistry::Register<UIModuleInstaller>("Modules.UI.UIModuleInstaller");
  ComponentRegistry::Register<BaseButton>("Modules.UI.BaseButton");
  ComponentRegistry::Register<BuyButton>("Modules.UI.BuyButton");
  ComponentRegistry::Register<BuyButtonRepeatable>("Modules.UI.BuyButtonRepeatable");
  ComponentRegistry::Register<ResourceWidget>("Modules.UI.ResourceWidget");
  ComponentRegistry::Register<ToggleButton>("Modules.UI.ToggleButton");
  ComponentRegistry::Register<TabButtonsGroup>("Modules.UI.TabButtonsGroup");
  ComponentRegistry::Register<ProgressBarWidget>("Modules.UI.ProgressBarWidget");
  ComponentRegistry::Register<ProgressBarLabelWidget>("Modules.UI.ProgressBarLabelWidget");
  ComponentRegistry::Register<PageIndicatorWidget>("Modules.UI.PageIndicatorWidget");
  ComponentRegistry::Register<PageIndicatorWidgetPool>("Modules.UI.PageIndicatorWidgetPool");
  ComponentRegistry::Register<PaginatorWidget>("Modules.UI.PaginatorWidget");
  ComponentRegistry::Register<PageIndicatorScaleAnimation>("Modules.UI.PageIndicatorScaleAnimation");
  ComponentRegistry::Register<ParallaxEffect>("Modules.UI.ParallaxEffect");
  // The sample scene's host and menus.
  ComponentRegistry::Register<SampleWidgetsHost>("Modules.UI.SampleWidgetsHost");
  // The sample types share the "Modules.UI." prefix and are registered unconditionally, so their
  // names are taken in each program that calls this function.
  ComponentRegistry::Register<SampleMenuView>("Modules.UI.SampleMenuView");
  ComponentRegistry::Register<SampleMenuController>("Modules.UI.SampleMenuController");
  ComponentRegistry::Register<SampleTabButton>("Modules.UI.SampleTabButton");
  ComponentRegistry::Register<SampleInfoPopup>("Modules.UI.SampleInfoPopup");
  ComponentRegistry::Register<SampleAlertIndicator>("Modules.UI.SampleAlertIndicator");
}

}  // namespace modules::ui
