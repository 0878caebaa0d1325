/*
 * Registers the template game's components under the names by which content refers to them. It has
 * no state of its own: one function makes one call per type, and the includes supply the class
 * definitions those calls need.
 */
#include "framework/meta/templates/TemplateComponents.h"

#include "framework/meta/templates/CityBuildingMenu.h"
#include "framework/meta/templates/ExampleGachaMenu.h"
#include "framework/meta/templates/ExampleGameplay.h"
#include "framework/meta/templates/ExampleNavigationMenu.h"
#include "framework/meta/templates/ExampleUISystem.h"
#include "framework/meta/templates/GachaPrizeViews.h"
#include "framework/meta/templates/InventoryMenu.h"
#include "framework/meta/templates/InventoryWidgets.h"
#include "framework/meta/templates/LevelMenu.h"
#include "framework/meta/templates/SnapshotCamera.h"
#include "framework/meta/templates/TemplateMenus.h"
#include "framework/meta/templates/TemplateScreens.h"
#include "framework/meta/templates/TestNotificationGenerator.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {

// A new component of these templates needs its header above and a line here. The names are plain
// strings, so renaming a class does not change its key, and changing a key cuts off content that
// still uses the old one.
void RegisterTemplateComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<IconGachaView>("IconGachaView");
  ComponentRegistry::Register<CharacterGachaView>("CharacterGachaView");
  ComponentRegistry::Register<ExampleGachaMenu>("ExampleGachaMenu");
  ComponentRegistry::Register<CityBuildingMenu>("CityBuildingMenu");
  ComponentRegistry::Register<BuildingCellView>("BuildingCellView");
  ComponentRegistry::Register<InventoryMenu>("InventoryMenu");
  ComponentRegistry::Register<InventoryWidget>("InventoryWidget");
  ComponentRegistry::Register<InventorySlotWidget>("InventorySlotWidget");
  ComponentRegistry::Register<InventoryItemWidget>("InventoryItemWidget");
  ComponentRegistry::Register<ItemInfoWidget>("ItemInfoWidget");
  ComponentRegistry::Register<RemoveItemSlotWidget>("RemoveItemSlotWidget");
  ComponentRegistry::Register<SnapshotCamera>("SnapshotCamera");
  ComponentRegistry::Register<TestNotificationGenerator>("TestNotificationGenerator");
  ComponentRegistry::Register<TemplateScreens>("TemplateScreens");
  ComponentRegistry::Register<ExampleGameplaySystem>("ExampleGameplaySystem");
  // The key has the same spelling as the class, and content has to match it letter for letter.
  ComponentRegistry::Register<TaskStartExmapleGameplay>("TaskStartExmapleGameplay");
  ComponentRegistry::Register<ExampleUISystem>("ExampleUISystem");
  ComponentRegistry::Register<ExampleNavigationMenu>("ExampleNavigationMenu");
  ComponentRegistry::Register<ExampleMainMenu>("ExampleMainMenu");
  // The one key that differs from the bare class name: it carries the Core prefix with a dot in
  // place of the C++ "::".
  ComponentRegistry::Register<Core::MainMenu>("Core.MainMenu");
  ComponentRegistry::Register<LevelMenu>("LevelMenu");
  // Registered apart from LevelMenu because the cell sits at the root of its own template, which
  // the menu only refers to.
  ComponentRegistry::Register<LevelCellView>("LevelCellView");
  ComponentRegistry::Register<SettingsMenu>("SettingsMenu");
  ComponentRegistry::Register<UINotificationController>("UINotificationController");
  ComponentRegistry::Register<GameTemplateMenu>("GameTemplateMenu");
}

}  // namespace framework
