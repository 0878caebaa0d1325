#pragma once
// The template inventory screen's widgets: an inventory drawn as a grid of slots whose
// items can be dragged to another slot (of this or another inventory), dropped on a
// removal target, or tapped for an information panel. Only the primary pointer button
// drags and taps. The item system decides every move; a refused one puts the item back.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
class Template;
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace platform

namespace framework {

class Inventory;
class InventorySlotWidget;
class InventoryWidget;
class Item;
class ItemSystem;

class ItemInfoWidget : public platform::ui::UIBehaviour {
 public:
  platform::Ref<platform::ui::Text> nameLabel, typeLabel, categoriesLabel, descriptionLabel;
  std::shared_ptr<Item> item;
  static void Describe(platform::serial::Fields<ItemInfoWidget>& f);

  void SetItem(std::shared_ptr<Item> shown) { item = std::move(shown); }
  void Enable();
  void Disable();

 protected:
  void OnFrame() override;
};

// A drop target that removes the dropped item.
class RemoveItemSlotWidget : public platform::ui::UIBehaviour {
 public:
  static void Describe(platform::serial::Fields<RemoveItemSlotWidget>&) {}
};

class InventoryItemWidget : public platform::ui::UIBehaviour,
                            public platform::ui::IPointerDownHandler,
                            public platform::ui::IBeginDragHandler,
                            public platform::ui::IDragHandler,
                            public platform::ui::IEndDragHandler,
                            public platform::ui::IPointerClickHandler {
 public:
  platform::Ref<platform::ui::Image> icon;
  platform::Ref<platform::ui::Text> quantityLabel;
  platform::Ref<InventoryWidget> inventoryWidget;
  std::shared_ptr<Item> item;
  platform::Ref<InventorySlotWidget> slot;
  static void Describe(platform::serial::Fields<InventoryItemWidget>& f);

  void SetItem(std::shared_ptr<Item> shown);
  void Refresh();
  void SetSlot(InventorySlotWidget* owner);
  void SetInventoryWidget(InventoryWidget* widget) { inventoryWidget = widget; }
  // Back under its slot, at scale 1 and local position 0.
  void PutBack();
  void Enable();
  void Disable();
  void Free();

  void OnPointerDown(platform::ui::PointerEventData& e) override;
  void OnBeginDrag(platform::ui::PointerEventData& e) override;
  void OnDrag(platform::ui::PointerEventData& e) override;
  void OnEndDrag(platform::ui::PointerEventData& e) override;
  void OnPointerClick(platform::ui::PointerEventData& e) override;

 protected:
  void OnDisabled() override;

 private:
  void SetCatchesPointer(bool catches);
  void DropOnSlot(InventorySlotWidget& target);
  void DropOnRemoval();

  platform::Vec2 _pressOffset{0};
  platform::Ref<platform::SceneObject> _pressedSlot;
  bool _dragging = false;
};

class InventorySlotWidget : public platform::ui::UIBehaviour {
 public:
  platform::Ref<InventoryItemWidget> itemWidget;
  platform::Ref<InventoryWidget> inventoryWidget;
  int slotId = -1;
  static void Describe(platform::serial::Fields<InventorySlotWidget>& f);

  bool CanStoreItem(const Item* item) const;
  void SetItem(InventoryItemWidget* widget);
  void SwapItems(InventorySlotWidget& other);
  void SetSlotData(InventoryWidget* widget, int position);
  void Enable();
  void Disable();
};

class InventoryWidget : public platform::ui::UIBehaviour {
 public:
  platform::Ref<platform::ui::RectTransform> draggingItemTransform;
  platform::Ref<platform::Transform> slotsContainer;
  platform::AssetRef<platform::Template> slotTemplate;  // an InventorySlotWidget at its root
  platform::AssetRef<platform::Template> itemTemplate;  // an InventoryItemWidget at its root
  platform::Ref<ItemInfoWidget> itemInfoWidget;
  std::vector<platform::Ref<InventorySlotWidget>> slotWidgets;
  std::shared_ptr<Inventory> inventory;
  std::shared_ptr<ItemSystem> itemSystem;
  static void Describe(platform::serial::Fields<InventoryWidget>& f);

  void SetInventory(std::shared_ptr<Inventory> shown) { inventory = std::move(shown); }
  void SetItemSystem(std::shared_ptr<ItemSystem> system) { itemSystem = std::move(system); }
  void Enable();
  void Disable();
  void Refresh() { RefreshSlots(); }
  void ShowInfo(const std::shared_ptr<Item>& item);

 private:
  void RefreshSlots();
  bool _adopted = false;
};

}  // namespace framework
