#include "modules/ui/SampleWidgetsHost.h"

#include "modules/ui/SampleMenus.h"
#include "modules/ui/UIInstallers.h"
#include "modules/ui/UIScrollUtils.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/ui/ScrollRect.h"

namespace modules::ui {

using platform::Log;

SampleWidgetsHost::SampleWidgetsHost() = default;
SampleWidgetsHost::~SampleWidgetsHost() = default;

void SampleWidgetsHost::Describe(platform::serial::Fields<SampleWidgetsHost>& f) {
  f("_installer", &SampleWidgetsHost::_installer)("_menus", &SampleWidgetsHost::_menus)(
      "_showOrder", &SampleWidgetsHost::_showOrder)("_firstShowDelay", &SampleWidgetsHost::_firstShowDelay)(
      "_showInterval", &SampleWidgetsHost::_showInterval)("_longList", &SampleWidgetsHost::_longList)(
      "_longListTarget", &SampleWidgetsHost::_longListTarget)("_shortList", &SampleWidgetsHost::_shortList)(
      "_shortListTarget", &SampleWidgetsHost::_shortListTarget);
}

void SampleWidgetsHost::Lock() {
  ++_locks;
  Log::Info("#UI# Sample input filter locked (" + std::to_string(_locks) + ")");
}

void SampleWidgetsHost::Unlock() {
  if (_locks > 0) --_locks;
  Log::Info("#UI# Sample input filter unlocked (" + std::to_string(_locks) + ")");
}

std::vector<IMenuController*> SampleWidgetsHost::GetMenuControllers() {
  std::vector<IMenuController*> menus;
  for (const platform::Ref<SampleMenuController>& menu : _menus)
    if (SampleMenuController* m = menu.Get()) menus.push_back(m);
  return menus;
}

void SampleWidgetsHost::OnStart() {
  UIModuleInstaller* installer = _installer.Get();
  if (!installer) {
    Log::Error("#UI# SampleWidgetsHost on '" + Owner().Name() + "': no _installer assigned; the sample does not run.");
    return;
  }
  _container = std::make_unique<platform::di::Container>();
  platform::di::Container& c = *_container;
  c.Bind<IFilterInputService>().FromInstance(static_cast<IFilterInputService*>(this));
  c.Bind<IMenuControllerRepository<IMenuController>>().FromInstance(
      static_cast<IMenuControllerRepository<IMenuController>*>(this));
  c.Install(*installer);
  c.Bind<IUISystemBase>()
      .FromMethod([](platform::di::Container& owner) { return owner.Resolve<IUISystem<IMenuController>>(); })
      .AsCached();
  c.Initialize();
  // The slide animations take the stack's container and camera before they measure.
  if (platform::Scene* scene = Owner().GetScene()) {
    platform::di::EngineInjection::Of(Owner().GetEngine()).SetSceneContainer(*scene, &c);
    for (const auto& root : scene->RootObjects()) platform::di::EngineInjection::InjectTree(*root, c);
  }
  _stack = c.Resolve<IUISystem<IMenuController>>();
  _stack->Initialize();
  StartRoutine(ShowInTurn());
}

platform::Routine SampleWidgetsHost::ShowInTurn() {
  co_await platform::WaitSeconds{_firstShowDelay};
  if (platform::ui::ScrollRect* list = _longList.Get(); list && _longListTarget)
    UIScrollUtils::SmoothScrollToCenter(*list, *_longListTarget, 0.5f);
  if (platform::ui::ScrollRect* list = _shortList.Get(); list && _shortListTarget)
    UIScrollUtils::SmoothScrollToCenter(*list, *_shortListTarget, 0.5f);
  for (size_t i = 0; i < _showOrder.size(); ++i) {
    if (i > 0) co_await platform::WaitSeconds{_showInterval};
    if (_stack) _stack->ShowMenu(_showOrder[i]);
  }
}

void SampleWidgetsHost::OnFrame() {
  if (_stack) _stack->Tick(platform::Time::DeltaTime());
}

void SampleWidgetsHost::OnDestroyed() {
  if (_stack) _stack->Dispose();
  _stack.reset();
  if (_container) {
    if (platform::Scene* scene = Owner().GetScene())
      platform::di::EngineInjection::Of(Owner().GetEngine()).SetSceneContainer(*scene, nullptr);
    _container->Dispose();
    _container.reset();
  }
}

}  // namespace modules::ui
