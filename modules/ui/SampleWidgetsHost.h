#pragma once
// The host of the sample scene "Modules - Widgets": what the module leaves to a host. It
// makes the scene's container, installs the module, binds IUISystemBase to the module's
// menu stack for the slide animations, implements both ports (an input filter that logs
// its locks, and the scene's menus), injects the scene, then runs the stack: Initialize
// at start, Tick each frame, Dispose at the end. It shows the listed menus in turn and
// centres a row of each list.
#include <memory>
#include <string>
#include <vector>

#include "modules/ui/UIPorts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform::di {
class Container;
}
namespace platform::ui {
class RectTransform;
class ScrollRect;
}  // namespace platform::ui

namespace modules::ui {

class IMenuController;
class SampleMenuController;
class UIModuleInstaller;
template <class MENU_CONTROLLER>
class IUISystem;

class SampleWidgetsHost : public platform::Component,
                          public IFilterInputService,
                          public IMenuControllerRepository<IMenuController> {
 public:
  platform::Ref<UIModuleInstaller> _installer;
  std::vector<platform::Ref<SampleMenuController>> _menus;
  std::vector<std::string> _showOrder;
  float _firstShowDelay = 0.2f;
  float _showInterval = 1.0f;
  platform::Ref<platform::ui::ScrollRect> _longList;
  platform::Ref<platform::ui::RectTransform> _longListTarget;
  platform::Ref<platform::ui::ScrollRect> _shortList;
  platform::Ref<platform::ui::RectTransform> _shortListTarget;

  SampleWidgetsHost();
  ~SampleWidgetsHost() override;
  static void Describe(platform::serial::Fields<SampleWidgetsHost>& f);

  IUISystem<IMenuController>* Stack() const { return _stack.get(); }

  // IFilterInputService: counts nested locks; the back key acts only while unlocked.
  void Unlock() override;
  void Lock() override;
  bool IsFilterEnabled() override { return _locks > 0; }
  std::string GetClickableObject() override { return {}; }
  bool IsBackButtonAllowed() override { return _locks == 0; }

  // IMenuControllerRepository: the listed menus, in order.
  std::vector<IMenuController*> GetMenuControllers() override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  platform::Routine ShowInTurn();

  std::unique_ptr<platform::di::Container> _container;
  std::shared_ptr<IUISystem<IMenuController>> _stack;
  int _locks = 0;
};

}  // namespace modules::ui
