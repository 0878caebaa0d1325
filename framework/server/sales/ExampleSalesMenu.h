/*
 * Declares a button that buys one sale and the menu that lists such buttons. The two are linked
 * only by the global message bus: a button posts its completion event without knowing the menu,
 * and the menu subscribes to it. The connections and the life flag tie callbacks to the lifetime
 * of their owner.
 */
#pragma once
// The sample sales screen: a button per registered sale, taken from a pool; a tap buys
// the sale, and the button shows how it went.
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"
#include "framework/kernel/collections/Pool.h"
#include "framework/kernel/ui/Menu.h"
#include "framework/server/sales/SalesSystem.h"
#include "platform/core/Connection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace framework {

// Goes through a cycle: AssociateWith gives it a sale, a tap buys it, Ended shows the result, and
// Clean resets the look before the button returns to the pool.
class SaleButton : public platform::Component, public platform::di::IInjectable {
 public:
  // Posted once a tapped sale's purchase ended, either way.
  struct SaleCompletedEvent : IMessageBusEvent {};

  platform::Ref<platform::ui::Image> background;
  platform::Ref<platform::ui::Text> label;
  std::string normalSprite;
  std::string successSprite;
  std::string errorSprite;
  platform::Ref<platform::ui::Button> button;
  // While this is empty, a tap does nothing.
  std::string SaleId;

  static void Describe(platform::serial::Fields<SaleButton>& f);
  void Inject(platform::di::Container& container) override;

  void AssociateWith(const std::string& saleId);
  void Clean();
  void OnClick();

 protected:
  void OnCreated() override;

 private:
  void Ended(bool success);

  std::shared_ptr<ISalesSystem> _salesSystem;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  platform::Connection _click;
  // Shared with pending purchase callbacks through weak pointers; the destructor sets it to false
  // so that they leave the button alone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  ~SaleButton() override { *_alive = false; }
};

// A named, non-template type, so that the pool can be registered and referred to as a component.
class SaleButtonPool : public Pool<SaleButton> {
 public:
  static void Describe(platform::serial::Fields<SaleButtonPool>& f) { f.Base<Pool<SaleButton>>(); }
};

class ExampleSalesMenu : public Game::UI::Menu {
 public:
  platform::Ref<platform::Transform> container;
  platform::Ref<SaleButtonPool> pool;

  static void Describe(platform::serial::Fields<ExampleSalesMenu>& f);
  void Inject(platform::di::Container& container) override;
  const std::vector<platform::Ref<SaleButton>>& Buttons() const { return _buttons; }

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override;
  // Assigning an empty connection drops the one held for the completion event.
  void UnSubscribeToEventsInternal() override { _completed = {}; }
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override;
  void HideInstantlyInternal() override;
  void PreShow() override;

 private:
  // Passes false so that the button just used is not cleaned and goes on showing its result.
  void OnSaleCompleted(const SaleButton::SaleCompletedEvent&) { Rebuild(false); }
  void Rebuild(bool removeShown);

  std::shared_ptr<SalesWarehouse> _salesWarehouse;
  std::shared_ptr<IMessageBusGlobalSubscriber> _messageBus;
  // The buttons this menu took from the pool and has to give back on the next full rebuild.
  std::vector<platform::Ref<SaleButton>> _buttons;
  platform::Connection _completed;
};

// Makes the sample's components known to content ("ExampleSalesMenu", "SaleButton",
// "SaleButtonPool", "TaskInitNativeInApps"). Again is harmless.
void RegisterSalesComponents();

}  // namespace framework
