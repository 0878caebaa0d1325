/*
 * Fills the sample menu with pooled buttons and carries a tap through to its shown result. PreShow
 * builds the list from the sales registry; OnClick starts the purchase, and both of its outcomes
 * meet in Ended, which marks the button and posts an event. The menu hears that event and builds
 * again without taking the shown buttons back. Injection must come first, since these steps use
 * the services it resolves.
 */
#include "framework/server/sales/ExampleSalesMenu.h"

#include "framework/kernel/ui/UIAnimations.h"
#include "framework/server/sales/TaskInitNativeInApps.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/ui/CanvasGroup.h"

namespace framework {

void SaleButton::Describe(platform::serial::Fields<SaleButton>& f) {
  f("background", &SaleButton::background);
  f("label", &SaleButton::label);
  f("normalSprite", &SaleButton::normalSprite);
  f("successSprite", &SaleButton::successSprite);
  f("errorSprite", &SaleButton::errorSprite);
  f("button", &SaleButton::button);
  f("SaleId", &SaleButton::SaleId);
}

void SaleButton::Inject(platform::di::Container& container) {
  _salesSystem = container.TryResolve<ISalesSystem>();
  _messageBus = container.TryResolve<IMessageBusGlobalSubscriber>();
}

void SaleButton::OnCreated() {
  if (platform::ui::Button* b = button.Get()) _click = b->onClick.AddListener([this] { OnClick(); });
}

// Enables the button again because Ended disables it; the sprite is left to Clean.
void SaleButton::AssociateWith(const std::string& saleId) {
  SaleId = saleId;
  if (platform::ui::Text* text = label.Get()) text->SetText(saleId);
  if (platform::ui::Button* b = button.Get()) b->SetInteractable(true);
}

// Undoes what Ended did to the button and background, so a reused button does not show an earlier
// result.
void SaleButton::Clean() {
  if (platform::ui::Button* b = button.Get()) b->SetInteractable(true);
  if (platform::ui::Image* image = background.Get()) image->sprite = normalSprite;
}

void SaleButton::OnClick() {
  if (SaleId.empty() || !_salesSystem) return;
  // The purchase may end after this button is destroyed, when `this` would dangle. The callbacks
  // therefore hold a weak reference to the flag and touch the button only while the flag exists
  // and is true.
  std::weak_ptr<bool> alive = _alive;
  _salesSystem->Purchase(
      SaleId,
      [this, alive](CallPurchaseSale&) {
        if (auto a = alive.lock(); a && *a) Ended(true);
      },
      [this, alive] {
        if (auto a = alive.lock(); a && *a) Ended(false);
      });
}

// The button stays disabled after success and failure alike, until Clean or AssociateWith enables
// it.
void SaleButton::Ended(bool success) {
  if (platform::ui::Button* b = button.Get()) b->SetInteractable(false);
  if (platform::ui::Image* image = background.Get()) image->sprite = success ? successSprite : errorSprite;
  if (_messageBus) _messageBus->Notify(SaleCompletedEvent{});
}

void ExampleSalesMenu::Describe(platform::serial::Fields<ExampleSalesMenu>& f) {
  f.Base<Game::UI::Menu>();
  f("container", &ExampleSalesMenu::container);
  f("pool", &ExampleSalesMenu::pool);
}

void ExampleSalesMenu::Inject(platform::di::Container& c) {
  Menu::Inject(c);
  _salesWarehouse = c.TryResolve<SalesWarehouse>();
  _messageBus = c.TryResolve<IMessageBusGlobalSubscriber>();
}

void ExampleSalesMenu::InitializeInternal() {
  if (SaleButtonPool* p = pool.Get()) p->Initialize();
}

void ExampleSalesMenu::SubscribeToEventsInternal() {
  if (_messageBus)
    _completed = _messageBus->ConnectToGlobalBus<SaleButton::SaleCompletedEvent>(this, &ExampleSalesMenu::OnSaleCompleted);
}

void ExampleSalesMenu::PreShow() { Rebuild(true); }

// With removeShown, the shown buttons go back to the pool before new ones are taken, so they can
// be used again at once. Without it they stay in the list and new ones are added after them.
void ExampleSalesMenu::Rebuild(bool removeShown) {
  if (removeShown) {
    for (const auto& shown : _buttons) {
      SaleButton* b = shown.Get();
      if (!b) continue;
      // Cleaned before it is freed, while this menu still holds it.
      b->Clean();
      if (SaleButtonPool* p = pool.Get()) p->Free(b);
    }
    _buttons.clear();
  }
  SaleButtonPool* p = pool.Get();
  // Checked only after the old buttons were returned, so without a registry the menu ends up empty
  // rather than out of date.
  if (!p || !_salesWarehouse) return;
  for (const auto& sale : _salesWarehouse->All()) {
    SaleButton* b = p->Provide();
    if (!b) continue;
    // A pooled button may still have the scale of its earlier use.
    b->Owner().GetTransform().SetLocalScale(platform::Vec3(1));
    b->AssociateWith(sale->Id());
    if (platform::Transform* parent = container.Get()) b->Owner().GetTransform().SetParent(parent, false);
    _buttons.emplace_back(b);
  }
}

platform::tween::Sequence ExampleSalesMenu::ShowInternal() {
  return Game::UI::UIAnimations::AppearVertical(*GetCanvasGroup(), -200, 0, 0.2f);
}

// Mirrors ShowInternal: the same two positions in reverse order, over the same duration.
platform::tween::Sequence ExampleSalesMenu::HideInternal() {
  return Game::UI::UIAnimations::DisappearVertical(*GetCanvasGroup(), 0, -200, 0.2f);
}

void ExampleSalesMenu::ShowInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
}

void ExampleSalesMenu::HideInstantlyInternal() {
  if (platform::ui::CanvasGroup* group = GetCanvasGroup()) group->alpha = 0;
}

void RegisterSalesComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<ExampleSalesMenu>("ExampleSalesMenu");
  ComponentRegistry::Register<SaleButton>("SaleButton");
  ComponentRegistry::Register<SaleButtonPool>("SaleButtonPool");
  ComponentRegistry::Register<TaskInitNativeInApps>("TaskInitNativeInApps");
}

}  // namespace framework
