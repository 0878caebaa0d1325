/*
 * Runs the sample in a fixed order: OnStart fills a container, injects the scene from it, starts
 * the menu stack, sets up the widgets and launches the routine that shows the menus. From then on
 * OnFrame advances the stack and the moving widgets. A click on a buy button reaches Buy, which
 * changes the wallet and then refreshes prices, progress bar and badge. The wallet is a single
 * object held here and bound in the container, so injected widgets see each purchase. OnDestroyed
 * takes the stack down before the container it was resolved from.
 */
#include "modules/ui/SampleWidgetsHost.h"

#include "modules/ui/BuyButtons.h"
#include "modules/ui/ParallaxEffect.h"
#include "modules/ui/ProgressBars.h"
#include "modules/ui/SampleMenus.h"
#include "modules/ui/SampleWidgets.h"
#include "modules/ui/TabButton.h"
#include "modules/ui/ToggleButton.h"
#include "modules/ui/UIInstallers.h"
#include "modules/ui/UIScrollUtils.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace modules::ui {

using platform::Log;

namespace {
// Length given to a clip that Play has to register because none exists under the name.
constexpr float SOUND_LENGTH = 0.1f;
void Note(const std::string& what) { Log::Info("#UI# Sample " + what); }
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// container, and unique_ptr needs the complete type to delete it.
SampleWidgetsHost::SampleWidgetsHost() = default;
SampleWidgetsHost::~SampleWidgetsHost() = default;

void SampleWidgetsHost::Describe(platform::serial::Fields<SampleWidgetsHost>& f) {
  f("_installer", &SampleWidgetsHost::_installer)("_menus", &SampleWidgetsHost::_menus)(
      "_showOrder", &SampleWidgetsHost::_showOrder)("_firstShowDelay", &SampleWidgetsHost::_firstShowDelay)(
      "_showInterval", &SampleWidgetsHost::_showInterval)("_longList", &SampleWidgetsHost::_longList)(
      "_longListTarget", &SampleWidgetsHost::_longListTarget)("_shortList", &SampleWidgetsHost::_shortList)(
      "_shortListTarget", &SampleWidgetsHost::_shortListTarget)("_coins", &SampleWidgetsHost::_coins)(
      "_spendingGoal", &SampleWidgetsHost::_spendingGoal)("_buyButtons", &SampleWidgetsHost::_buyButtons)(
      "_toggle", &SampleWidgetsHost::_toggle)("_popup", &SampleWidgetsHost::_popup)("_tabs", &SampleWidgetsHost::_tabs)(
      "_progress", &SampleWidgetsHost::_progress)("_paginator", &SampleWidgetsHost::_paginator)(
      "_pagedRow", &SampleWidgetsHost::_pagedRow)("_pages", &SampleWidgetsHost::_pages)(
      "_nextPageButton", &SampleWidgetsHost::_nextPageButton)("_badge", &SampleWidgetsHost::_badge)(
      "_parallax", &SampleWidgetsHost::_parallax)("_audio", &SampleWidgetsHost::_audio);
}

// ---- ports ----

void SampleWidgetsHost::Lock() {
  ++_locks;
  Note("input filter locked (" + std::to_string(_locks) + ")");
}

void SampleWidgetsHost::Unlock() {
  // The count stops at zero, so a surplus Unlock cannot cancel a later Lock. After two locks and
  // one unlock it is 1, and the back key is still refused.
  if (_locks > 0) --_locks;
  Note("input filter unlocked (" + std::to_string(_locks) + ")");
}

std::vector<IMenuController*> SampleWidgetsHost::GetMenuControllers() {
  std::vector<IMenuController*> menus;
  for (const platform::Ref<SampleMenuController>& menu : _menus)
    if (SampleMenuController* m = menu.Get()) menus.push_back(m);
  return menus;
}

void SampleWidgetsHost::Play(std::string_view soundName) {
  platform::AudioSource* audio = _audio.Get();
  if (!audio) return;
  const platform::AudioClip* clip = platform::AudioClips::Find(soundName);
  // An unknown name gets a clip registered on the spot, so the source is handed a clip either way.
  audio->PlayOneShot(clip ? clip : &platform::AudioClips::Register(soundName, SOUND_LENGTH));
}

std::string SampleWidgetsHost::ToResourceValue(double amount, std::string_view) {
  // The resource id is ignored, so all resources are formatted alike, with no decimals.
  return platform::Culture::Current().FormatNumber(amount, 0);
}

void SampleWidgetsHost::OnPageChanged(int newPageIndex, std::optional<int> prevPageIndex) {
  Note("page " + std::to_string(newPageIndex) +
       (prevPageIndex ? " (from " + std::to_string(*prevPageIndex) + ")" : std::string()));
  platform::ui::ScrollRect* row = _pagedRow.Get();
  // An index outside _pages is still logged but scrolls nothing.
  if (row && newPageIndex >= 0 && static_cast<size_t>(newPageIndex) < _pages.size())
    if (platform::ui::RectTransform* page = _pages[static_cast<size_t>(newPageIndex)].Get())
      UIScrollUtils::SmoothScrollToCenter(*row, *page, 0.3f);
}

// ---- life ----

void SampleWidgetsHost::OnStart() {
  UIModuleInstaller* installer = _installer.Get();
  // Returning here leaves the stack and the container empty, which is why OnFrame and OnDestroyed
  // test them before use.
  if (!installer) {
    Log::Error("#UI# SampleWidgetsHost on '" + Owner().Name() + "': no _installer assigned; the sample does not run.");
    return;
  }
  _wallet = std::make_shared<SampleWallet>();
  _wallet->coins = _coins;
  _container = std::make_unique<platform::di::Container>();
  platform::di::Container& c = *_container;
  // One object serves all four ports. They are bound before the installer runs and before
  // Initialize, so the module's own bindings can rely on them.
  c.Bind<IFilterInputService, IMenuControllerRepository<IMenuController>, ISoundService, INumberFormatService>()
      .FromInstance(this);
  c.Bind<SampleWallet>().FromInstance(_wallet);
  c.Install(*installer);
  // Offers the menu stack under its base type as well. The lookup waits until somebody asks for
  // the base, and the result is then cached.
  c.Bind<IUISystemBase>()
      .FromMethod([](platform::di::Container& owner) { return owner.Resolve<IUISystem<IMenuController>>(); })
      .AsCached();
  c.Initialize();
  // The slide animations take the stack's container and camera before they measure; the
  // buttons their sound, the costs their formatting, the badge its wallet.
  if (platform::Scene* scene = Owner().GetScene()) {
    // The engine receives the bare address of a container owned here, so OnDestroyed has to clear
    // it again.
    platform::di::EngineInjection::Of(Owner().GetEngine()).SetSceneContainer(*scene, &c);
    for (const auto& root : scene->RootObjects()) platform::di::EngineInjection::InjectTree(*root, c);
  }
  _stack = c.Resolve<IUISystem<IMenuController>>();
  _stack->Initialize();
  SetUpWidgets();
  // Comes last because the routine uses the prices made by SetUpWidgets and the stack resolved
  // above.
  StartRoutine(ShowInTurn());
}

// Each widget is optional and skipped when its reference is empty. The listeners' connections are
// stored in _connections, since they must last as long as the host.
void SampleWidgetsHost::SetUpWidgets() {
  for (size_t i = 0; i < _buyButtons.size(); ++i) {
    BuyButton* button = _buyButtons[i].Get();
    if (!button) continue;
    const bool repeats = dynamic_cast<BuyButtonRepeatable*>(button) != nullptr;
    // A repeatable button costs 5 a time; the others are priced by their place in the list, so
    // index 0 costs 10 and index 2 costs 30.
    const int price = repeats ? 5 : 10 * static_cast<int>(i + 1);
    auto cost = std::make_shared<TestResourceModel>();
    cost->id = "coins";
    cost->icon = "coin";
    cost->amount = price;
    // The same cost object goes into the button's model below, so RefreshPrices can change
    // hasEnough in place without setting the data again.
    _prices.push_back(cost);
    auto model = std::make_shared<TestBuyButtonModel>();
    model->resourcesCost.push_back(cost);
    button->Initialize();
    // The handlers hold a reference they check on each call, not a bare pointer, because the
    // button may be destroyed before the host.
    const platform::Ref<BuyButton> ref(button);
    _connections.push_back(button->onClick.AddListener([this, ref, price] {
      if (BuyButton* b = ref.Get()) Buy(*b, price);
    }));
    button->SetNoResourcesAction([ref] {
      if (BuyButton* b = ref.Get()) Note("has not enough coins for " + b->Owner().Name());
    });
    button->SetData(model);
  }
  if (ToggleButton* toggle = _toggle.Get()) {
    toggle->Initialize();
    toggle->Refresh();
    // Added after the first Refresh, so only later changes reach the popup and the log.
    _connections.push_back(toggle->OnValueChanged.AddListener([this](bool on) {
      Note(std::string("toggle ") + (on ? "on" : "off"));
      SampleInfoPopup* popup = _popup.Get();
      ToggleButton* t = _toggle.Get();
      if (!popup || !t) return;
      if (on) {
        // Counts only switches to on: the first shows 1, and off then on again shows 2.
        popup->SetData(++_toggles);
        popup->Show(t->GetTransform(), platform::Vec2(0, 140));
      } else {
        popup->Hide();
      }
    }));
  }
  if (SampleInfoPopup* popup = _popup.Get()) {
    popup->Initialize();
    popup->HideInstantly();
  }
  if (TabButtonsGroup* tabs = _tabs.Get()) {
    tabs->Initialize();
    tabs->SelectInstantly(0);
    // Added after the first tab is chosen, so that initial choice is not logged.
    _connections.push_back(
        tabs->onTabSelected.AddListener([](int index) { Note("tab " + std::to_string(index) + " selected"); }));
  }
  if (ProgressBarLabelWidget* progress = _progress.Get()) {
    // The host keeps this model so that Buy can write the new amount into it and have the bar
    // animate there.
    _spent = std::make_shared<TestProgressBarLabelWidgetModel>();
    _spent->maxAmount = _spendingGoal;
    progress->Initialize();
    progress->SetData(_spent);
    progress->Refresh();
  }
  if (PaginatorWidget* paginator = _paginator.Get()) {
    // The listener is set before Select(0), so a page change reported by that call already reaches
    // OnPageChanged.
    paginator->SetListener(this);
    paginator->Initialize();
    paginator->ShowPageIndicators(static_cast<int>(_pages.size()));
    paginator->Select(0);
  }
  if (BaseButton* next = _nextPageButton.Get()) {
    next->Initialize();
    _connections.push_back(next->onClick.AddListener([this] {
      if (PaginatorWidget* paginator = _paginator.Get()) paginator->SelectNextPage();
    }));
  }
  if (SampleAlertIndicator* badge = _badge.Get()) {
    badge->Initialize();
    badge->Refresh();
  }
  if (ParallaxEffect* parallax = _parallax.Get()) parallax->Initialize();
}

void SampleWidgetsHost::Buy(BuyButton& button, int price) {
  // Coins and spent move by the same amount: starting from 500 coins, a purchase at 10 leaves 490
  // and puts the bar at 10.
  _wallet->coins -= price;
  _wallet->spent += price;
  if (auto* repeatable = dynamic_cast<BuyButtonRepeatable*>(&button)) {
    Note("repeat buy " + std::to_string(repeatable->ClicksCount()) + " at " +
         platform::Invariant::FormatFixed(platform::Time::TimeSinceStart(), 3) + " s (coins " +
         std::to_string(_wallet->coins) + ")");
  } else {
    Note("bought " + button.Owner().Name() + " for " + std::to_string(price) + " (coins " +
         std::to_string(_wallet->coins) + ")");
  }
  // All prices are checked again, not just this button's, because one purchase can put another out
  // of reach.
  RefreshPrices();
  if (ProgressBarLabelWidget* progress = _progress.Get(); progress && _spent) {
    _spent->currentAmount = _wallet->spent;
    progress->RefreshAnimated(0.3f);
  }
  if (SampleAlertIndicator* badge = _badge.Get()) badge->Refresh();
}

void SampleWidgetsHost::RefreshPrices() {
  for (size_t i = 0; i < _buyButtons.size() && i < _prices.size(); ++i) {
    // Having exactly the price is enough: with 20 coins left, a cost of 20 is still affordable and
    // one of 30 is not.
    _prices[i]->hasEnough = _wallet->coins >= _prices[i]->amount;
    if (BuyButton* button = _buyButtons[i].Get()) button->Refresh();
  }
}

platform::Routine SampleWidgetsHost::ShowInTurn() {
  // Done ahead of the first delay, so the buttons do not wait for the menus to show whether they
  // can be afforded.
  RefreshPrices();
  co_await platform::WaitSeconds{_firstShowDelay};
  // Neither scroll is awaited, so both lists are still moving when the first menu is shown.
  if (platform::ui::ScrollRect* list = _longList.Get(); list && _longListTarget)
    UIScrollUtils::SmoothScrollToCenter(*list, *_longListTarget, 0.5f);
  if (platform::ui::ScrollRect* list = _shortList.Get(); list && _shortListTarget)
    UIScrollUtils::SmoothScrollToCenter(*list, *_shortListTarget, 0.5f);
  for (size_t i = 0; i < _showOrder.size(); ++i) {
    // The wait stands between menus only: with the default timings they are asked for at about 0.2
    // s, 1.2 s, 2.2 s and so on.
    if (i > 0) co_await platform::WaitSeconds{_showInterval};
    if (_stack) _stack->ShowMenu(_showOrder[i]);
  }
}

void SampleWidgetsHost::OnFrame() {
  // Read once, so the stack and the widgets advance by the same time in a frame.
  const float dt = platform::Time::DeltaTime();
  if (_stack) _stack->Tick(dt);
  if (TabButtonsGroup* tabs = _tabs.Get()) tabs->Tick(dt);
  if (PaginatorWidget* paginator = _paginator.Get()) paginator->Tick(dt);
  if (SampleInfoPopup* popup = _popup.Get()) popup->Tick(dt);
  if (ParallaxEffect* parallax = _parallax.Get()) parallax->Tick(dt);
}

void SampleWidgetsHost::OnDestroyed() {
  // The stack goes first, while the container and the services bound in it still exist.
  if (_stack) _stack->Dispose();
  _stack.reset();
  if (_container) {
    // Withdraws the address given out in OnStart before the container is destroyed; otherwise the
    // engine would keep a dangling pointer.
    if (platform::Scene* scene = Owner().GetScene())
      platform::di::EngineInjection::Of(Owner().GetEngine()).SetSceneContainer(*scene, nullptr);
    _container->Dispose();
    _container.reset();
  }
}

}  // namespace modules::ui
