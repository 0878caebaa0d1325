/*
 * Declares a menu that owns no item logic: it holds two widget references and the services needed
 * to fill them. Its work happens in InitializeInternal and OnDisabled, and the remaining hooks are
 * empty or return an empty sequence.
 */
#pragma once
// The template inventory screen: the player's "PLAYERBASE" inventory and "EQUIPMENT"
// inventory side by side, items dragged between them through the item system.
#include <memory>

#include "framework/kernel/ui/Menu.h"
#include "platform/engine/Ref.h"

namespace framework {

class IGameDynamicModel;
class Inventory;
class InventoryWidget;
class ItemSystem;
template <class T>
class IWarehouse;

class InventoryMenu : public Game::UI::Menu {
 public:
  // Template ids, not record ids: the player's own record, with an id of its own, is found through
  // them.
  static constexpr const char* PLAYER_BASE = "PLAYERBASE";
  static constexpr const char* EQUIPMENT = "EQUIPMENT";

  // Either widget may be unassigned; the menu then skips it and still serves the other.
  platform::Ref<InventoryWidget> inventoryWidget;
  platform::Ref<InventoryWidget> equipmentWidget;
  static void Describe(platform::serial::Fields<InventoryMenu>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override {}
  void HideInstantlyInternal() override {}
  void OnDisabled() override;

 private:
  void ShowInventory(InventoryWidget* widget, const char* templateId);

  // Filled by Inject and null when the container has no such service, so they are tested before
  // use.
  std::shared_ptr<ItemSystem> _itemSystem;
  std::shared_ptr<IWarehouse<Inventory>> _inventories;
  std::shared_ptr<IGameDynamicModel> _dynamicModel;
};

}  // namespace framework
