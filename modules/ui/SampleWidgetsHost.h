#pragma once
// The host of the sample scene "Modules - Widgets": what the module leaves to a host. It
// makes the scene's container, installs the module, binds IUISystemBase to the module's
// menu stack for the slide animations, implements the module's ports (an input filter
// that logs its locks, the scene's menus, click sounds through platform audio, numbers in
// the current culture, the paged row's listener), injects the scene, then runs it all:
// the stack (Initialize, Tick each frame, Dispose), the menus shown in turn, and the
// widgets — buy buttons spending the sample's coins, a toggle with an info popup, tabs,
// a progress bar of the coins spent, a paged row with its paginator, an alert badge and
// a scrolling background. Each change is written to the log with the "#UI# Sample" tag.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/ui/BuyButtonModels.h"
#include "modules/ui/ISoundService.h"
#include "modules/ui/Paginator.h"
#include "modules/ui/UIPorts.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class AudioSource;
}
namespace platform::di {
class Container;
}
namespace platform::ui {
class RectTransform;
class ScrollRect;
}  // namespace platform::ui

namespace modules::ui {

class BaseButton;
class BuyButton;
class IMenuController;
class ParallaxEffect;
class ProgressBarLabelWidget;
class SampleAlertIndicator;
class SampleInfoPopup;
class SampleMenuController;
class TabButtonsGroup;
class ToggleButton;
class UIModuleInstaller;
struct SampleWallet;
struct TestProgressBarLabelWidgetModel;
template <class MENU_CONTROLLER>
class IUISystem;

class SampleWidgetsHost : public platform::Component,
                          public IFilterInputService,
                          public IMenuControllerRepository<IMenuController>,
                          public ISoundService,
                          public INumberFormatService,
                          public IPageIndicatorEventsListener {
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
  // The widgets.
  int _coins = 500;
  int _spendingGoal = 300;
  std::vector<platform::Ref<BuyButton>> _buyButtons;
  platform::Ref<ToggleButton> _toggle;
  platform::Ref<SampleInfoPopup> _popup;
  platform::Ref<TabButtonsGroup> _tabs;
  platform::Ref<ProgressBarLabelWidget> _progress;
  platform::Ref<PaginatorWidget> _paginator;
  platform::Ref<platform::ui::ScrollRect> _pagedRow;
  std::vector<platform::Ref<platform::ui::RectTransform>> _pages;
  platform::Ref<BaseButton> _nextPageButton;
  platform::Ref<SampleAlertIndicator> _badge;
  platform::Ref<ParallaxEffect> _parallax;
  platform::Ref<platform::AudioSource> _audio;

  SampleWidgetsHost();
  ~SampleWidgetsHost() override;
  static void Describe(platform::serial::Fields<SampleWidgetsHost>& f);

  IUISystem<IMenuController>* Stack() const { return _stack.get(); }
  const SampleWallet& Wallet() const { return *_wallet; }

  // IFilterInputService: counts nested locks; the back key acts only while unlocked.
  void Unlock() override;
  void Lock() override;
  bool IsFilterEnabled() override { return _locks > 0; }
  std::string GetClickableObject() override { return {}; }
  bool IsBackButtonAllowed() override { return _locks == 0; }
  // IMenuControllerRepository: the listed menus, in order.
  std::vector<IMenuController*> GetMenuControllers() override;
  // ISoundService: one-shots on the host's audio source.
  void Play(std::string_view soundName) override;
  void PlayDefaultClick() override { Play(DEFAULT_CLICK); }
  // INumberFormatService: whole numbers grouped in the current culture.
  std::string ToResourceValue(double amount, std::string_view resourceId) override;
  // IPageIndicatorEventsListener: scrolls the row to the new page.
  void OnPageChanged(int newPageIndex, std::optional<int> prevPageIndex) override;

  static constexpr const char* DEFAULT_CLICK = "ui/click";

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  platform::Routine ShowInTurn();
  void SetUpWidgets();
  void Buy(BuyButton& button, int price);
  void RefreshPrices();

  std::unique_ptr<platform::di::Container> _container;
  std::shared_ptr<IUISystem<IMenuController>> _stack;
  std::shared_ptr<SampleWallet> _wallet;
  std::vector<std::shared_ptr<TestResourceModel>> _prices;
  std::shared_ptr<TestProgressBarLabelWidgetModel> _spent;
  int _locks = 0;
  int _toggles = 0;
  std::vector<platform::Connection> _connections;  // the widgets' events, ended with the host
};

}  // namespace modules::ui
