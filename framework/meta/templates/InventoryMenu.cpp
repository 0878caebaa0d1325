/*
 * Fills two inventory widgets with the player's inventories when the menu is initialized. Inject
 * must come first, because the lookup goes through the injected dynamic model and warehouse. The
 * menu itself handles no dragging: it gives the widgets an inventory and the item system, enables
 * them, and disables them when it is disabled. Showing and hiding have no animation.
 */
#include "framework/meta/templates/InventoryMenu.h"

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/ItemSystem.h"
#include "framework/meta/templates/InventoryWidgets.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace framework {

void InventoryMenu::Describe(platform::serial::Fields<InventoryMenu>& f) {
  f.Base<Game::UI::Menu>();
  f("inventoryWidget", &InventoryMenu::inventoryWidget)("equipmentWidget", &InventoryMenu::equipmentWidget);
}

void InventoryMenu::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  // A service that is already set is kept, so injecting again only fills the gaps.
  if (!_itemSystem) _itemSystem = container.TryResolve<ItemSystem>();
  if (!_inventories) _inventories = container.TryResolve<IWarehouse<Inventory>>();
  if (!_dynamicModel) _dynamicModel = container.TryResolve<IGameDynamicModel>();
}

void InventoryMenu::InitializeInternal() {
  ShowInventory(inventoryWidget.Get(), PLAYER_BASE);
  ShowInventory(equipmentWidget.Get(), EQUIPMENT);
}

// Looks up in two steps: the template id finds the player's record, and the record's id finds the
// live Inventory in the warehouse. If either step or either service is missing, the error is
// logged and the widget gets a null inventory.
void InventoryMenu::ShowInventory(InventoryWidget* widget, const char* templateId) {
  if (!widget) return;
  std::shared_ptr<Inventory> inventory;
  if (_dynamicModel && _inventories)
    if (auto record = _dynamicModel->GetInventoryByTemplateId(templateId)) inventory = _inventories->Find(record->id);
  if (!inventory) platform::Log::Error(std::string("InventoryMenu: the player has no inventory ") + templateId);
  widget->SetInventory(std::move(inventory));
  widget->SetItemSystem(_itemSystem);
  // Comes last, so that the widget has its inventory and item system by the time it is enabled.
  widget->Enable();
}

void InventoryMenu::OnDisabled() {
  if (InventoryWidget* w = inventoryWidget.Get()) w->Disable();
  if (InventoryWidget* w = equipmentWidget.Get()) w->Disable();
}

// An empty sequence stands for "no animation", since the hook has to return one.
platform::tween::Sequence InventoryMenu::ShowInternal() { return platform::tween::NewSequence(); }
platform::tween::Sequence InventoryMenu::HideInternal() { return platform::tween::NewSequence(); }

}  // namespace framework
