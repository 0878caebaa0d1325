/*
 * Draws an inventory as slot widgets holding item widgets and turns pointer gestures into calls on
 * the item system. InventoryWidget::RefreshSlots matches the slots to the inventory and hands them
 * their positions and items. A drag lifts an item widget to the dragging layer, and its end picks
 * a slot, a removal target or the way back. Slots change hands only after the item system has
 * returned ItemsNone, so a refusal leaves them as they were. The inventory has to be set before
 * Enable, or the grid comes up empty until Refresh.
 */
#include "framework/meta/templates/InventoryWidgets.h"

#include <string>
#include <utility>

#include "framework/meta/items/Inventory.h"
#include "framework/meta/items/Item.h"
#include "framework/meta/items/ItemSystem.h"
#include "framework/server/ErrorCodes.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/serial/Serial.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace framework {

using platform::ui::InputButton;
using platform::ui::PointerEventData;

namespace {

bool Primary(const PointerEventData& e) { return e.button == InputButton::Left; }

// Instantiates the template under the parent and returns the widget at its root. An unset template
// or a root without a T is logged and gives null, and the useless instance is destroyed, so
// callers have to check the result.
template <class T>
T* Make(const platform::AssetRef<platform::Template>& t, platform::Transform& parent, const char* what) {
  platform::SceneObject* made = t ? platform::Instantiate(*t, &parent) : nullptr;
  T* widget = made ? made->GetComponent<T>() : nullptr;
  if (!widget) {
    platform::Log::Error(std::string("InventoryWidget: the ") + what + " template '" + t.path + "' has no widget");
    if (made) platform::Destroy(*made);
  }
  return widget;
}

}  // namespace

// ---- ItemInfoWidget ----

void ItemInfoWidget::Describe(platform::serial::Fields<ItemInfoWidget>& f) {
  f("nameLabel", &ItemInfoWidget::nameLabel)("typeLabel", &ItemInfoWidget::typeLabel)(
      "categoriesLabel", &ItemInfoWidget::categoriesLabel)("descriptionLabel", &ItemInfoWidget::descriptionLabel);
}

// The labels are written only here, so the item has to be set first, as ShowInfo does. Categories
// A and B read "A, B"; without an item the panel opens with its labels untouched.
void ItemInfoWidget::Enable() {
  Owner().SetActive(true);
  if (!item) return;
  std::string categories;
  for (const ItemCategory* c : item->Categories()) {
    if (!categories.empty()) categories += ", ";
    categories += c->Name();
  }
  if (auto* l = nameLabel.Get()) l->SetText(item->Id());
  if (auto* l = typeLabel.Get()) l->SetText(item->Type().Name());
  if (auto* l = categoriesLabel.Get()) l->SetText(categories);
  if (auto* l = descriptionLabel.Get()) l->SetText(item->DescriptionKey());
}

void ItemInfoWidget::Disable() { Owner().SetActive(false); }

// A press of pointer 0 anywhere closes the panel, on the panel itself too, since the raw events
// are read rather than a handler on this object.
void ItemInfoWidget::OnFrame() {
  for (const platform::PointerEvent& e : platform::InputSystem::Of(Owner().GetEngine()).PointerEventsThisFrame())
    if (e.pointerId == 0 && e.phase == platform::PointerPhase::Down) {
      Disable();
      return;
    }
}

// ---- InventoryItemWidget ----

void InventoryItemWidget::Describe(platform::serial::Fields<InventoryItemWidget>& f) {
  f("icon", &InventoryItemWidget::icon)("quantityLabel", &InventoryItemWidget::quantityLabel);
}

void InventoryItemWidget::SetItem(std::shared_ptr<Item> shown) {
  item = std::move(shown);
  Refresh();
}

void InventoryItemWidget::Refresh() {
  if (auto* label = quantityLabel.Get()) label->SetText(item ? std::to_string(item->Quantity()) : std::string());
}

void InventoryItemWidget::SetSlot(InventorySlotWidget* owner) {
  slot = owner;
  PutBack();
}

// A drag changes the parent while keeping the world placement, so scale and position are both
// reset here. A widget without a slot stays where it is.
void InventoryItemWidget::PutBack() {
  InventorySlotWidget* owner = slot.Get();
  if (!owner) return;
  platform::Transform& t = GetTransform();
  t.SetParent(&owner->GetTransform(), false);
  t.SetLocalScale(platform::Vec3(1));
  t.SetLocalPosition(platform::Vec3(0));
}

void InventoryItemWidget::Enable() { Owner().SetActive(true); }

void InventoryItemWidget::Disable() {
  item = nullptr;
  Owner().SetActive(false);
}

// Also runs when the object is deactivated by other means than Disable. The slot reference is
// kept, and RefreshSlots sets the item and inventory widget again.
void InventoryItemWidget::OnDisabled() {
  item = nullptr;
  inventoryWidget = nullptr;
}

void InventoryItemWidget::Free() { platform::Destroy(Owner()); }

// While dragged, the widget lies under the pointer; with raycasts blocked it would itself be the
// hit in OnEndDrag instead of the slot below it.
void InventoryItemWidget::SetCatchesPointer(bool catches) {
  platform::ui::CanvasGroup* group = Owner().GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = &Owner().AddComponent<platform::ui::CanvasGroup>();
  group->blocksRaycasts = catches;
}

void InventoryItemWidget::OnPointerDown(PointerEventData& e) {
  if (!Primary(e)) return;
  // Zeroed first, so that a widget without a rectangle does not drag with the offset of an earlier
  // press.
  _pressOffset = platform::Vec2(0);
  if (auto* rect = GetRectTransform())
    platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, e.PressEventCamera(),
                                                                          _pressOffset);
  platform::Transform* parent = GetTransform().Parent();
  _pressedSlot = parent ? &parent->Owner() : nullptr;
}

void InventoryItemWidget::OnBeginDrag(PointerEventData& e) {
  if (!Primary(e)) return;
  _dragging = true;
  OnDrag(e);
}

void InventoryItemWidget::OnDrag(PointerEventData& e) {
  if (!Primary(e) || !_dragging) return;
  InventoryWidget* owner = inventoryWidget.Get();
  platform::ui::RectTransform* layer = owner ? owner->draggingItemTransform.Get() : nullptr;
  if (!layer) return;
  platform::Transform& t = GetTransform();
  // Only the first drag event changes the parent; as last sibling the widget is drawn over the
  // layer's other children.
  if (t.Parent() != layer) {
    t.SetParent(layer, true);
    t.SetAsLastSibling();
  }
  SetCatchesPointer(false);
  platform::Vec2 local;
  if (platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*layer, e.position, e.PressEventCamera(),
                                                                            local))
    t.SetLocalPosition(platform::Vec3(local - _pressOffset, 0));
}

void InventoryItemWidget::OnEndDrag(PointerEventData& e) {
  if (!Primary(e) || !_dragging) return;
  _dragging = false;
  SetCatchesPointer(true);
  platform::SceneObject* hit = e.pointerCurrentRaycast.Object();
  // The search goes up through the parents, so a hit on the item already in a slot counts as a hit
  // on that slot.
  InventorySlotWidget* target = hit ? hit->GetComponentInParent<InventorySlotWidget>() : nullptr;
  if (target && target->CanStoreItem(item.get()))
    DropOnSlot(*target);
  else if (hit && hit->GetComponentInParent<RemoveItemSlotWidget>())
    DropOnRemoval();
  else
    PutBack();
}

void InventoryItemWidget::DropOnSlot(InventorySlotWidget& target) {
  InventorySlotWidget* source = slot.Get();
  InventoryWidget* from = source ? source->inventoryWidget.Get() : nullptr;
  InventoryWidget* to = target.inventoryWidget.Get();
  InventoryItemWidget* occupant = target.itemWidget.Get();
  // Nothing to move when the item is dropped on its own slot or on a widget showing the same item,
  // and no call is possible without both inventories and the source's item system.
  if (!source || !from || !to || !from->inventory || !to->inventory || !from->itemSystem || &target == source ||
      (occupant && occupant->item == item)) {
    PutBack();
    return;
  }
  const int32_t code =
      from->itemSystem->MoveOrSwap(from->inventory->Id(), source->slotId, to->inventory->Id(), target.slotId);
  if (code != ErrorCodes::ItemsNone) {
    platform::Log::Info("errorCode: " + std::to_string(code));
    PutBack();
    return;
  }
  if (occupant) {
    source->SwapItems(target);
  } else {
    // The target takes the widget before the source lets go; SetItem(nullptr) only clears the
    // source's reference and leaves the widget alone.
    target.SetItem(this);
    source->SetItem(nullptr);
  }
}

void InventoryItemWidget::DropOnRemoval() {
  InventorySlotWidget* source = slot.Get();
  InventoryWidget* from = source ? source->inventoryWidget.Get() : nullptr;
  if (!source || !from || !from->inventory || !from->itemSystem || !item) {
    PutBack();
    return;
  }
  // The whole stack goes: an item of quantity 5 in slot 2 asks for 5 to be removed from slot 2.
  const int32_t code = from->itemSystem->Remove(from->inventory->Id(), source->slotId, item->Quantity());
  // A refused removal keeps the item, so the widget goes back rather than vanishing.
  if (code != ErrorCodes::ItemsNone) {
    platform::Log::Info("errorCode: " + std::to_string(code));
    PutBack();
    return;
  }
  source->SetItem(nullptr);
  Free();
}

void InventoryItemWidget::OnPointerClick(PointerEventData& e) {
  // The release that ends a drag must not open the information panel as well.
  if (!Primary(e) || e.dragging) return;
  if (InventoryWidget* owner = inventoryWidget.Get()) owner->ShowInfo(item);
}

// ---- InventorySlotWidget ----

void InventorySlotWidget::Describe(platform::serial::Fields<InventorySlotWidget>&) {}

bool InventorySlotWidget::CanStoreItem(const Item* item) const {
  InventoryWidget* owner = inventoryWidget.Get();
  return owner && owner->inventory && owner->inventory->IsValidSlot(slotId, item);
}

// Takes over the widget's inventory widget too, so after a move between inventories its drags and
// taps use the new one's layer and panel. A widget held before is neither freed nor moved; that is
// up to the caller.
void InventorySlotWidget::SetItem(InventoryItemWidget* widget) {
  itemWidget = widget;
  if (!widget) return;
  widget->SetInventoryWidget(inventoryWidget.Get());
  widget->SetSlot(this);
}

void InventorySlotWidget::SwapItems(InventorySlotWidget& other) {
  // Both references are read before either SetItem, which overwrites them. One of them may be
  // null, leaving the other slot empty.
  InventoryItemWidget* mine = itemWidget.Get();
  InventoryItemWidget* theirs = other.itemWidget.Get();
  SetItem(theirs);
  other.SetItem(mine);
}

void InventorySlotWidget::SetSlotData(InventoryWidget* widget, int position) {
  inventoryWidget = widget;
  slotId = position;
  if (InventoryItemWidget* w = itemWidget.Get()) w->SetInventoryWidget(widget);
}

void InventorySlotWidget::Enable() { Owner().SetActive(true); }

void InventorySlotWidget::Disable() {
  Owner().SetActive(false);
  inventoryWidget = nullptr;
  slotId = -1;
  itemWidget = nullptr;
}

// ---- InventoryWidget ----

void InventoryWidget::Describe(platform::serial::Fields<InventoryWidget>& f) {
  f("draggingItemTransform", &InventoryWidget::draggingItemTransform)("slotsContainer", &InventoryWidget::slotsContainer)(
      "slotTemplate", &InventoryWidget::slotTemplate)("itemTemplate", &InventoryWidget::itemTemplate)(
      "itemInfoWidget", &InventoryWidget::itemInfoWidget);
}

void InventoryWidget::Enable() {
  Owner().SetActive(true);
  // Slots already placed in the container are adopted once; a second pass would list them twice.
  // With 4 placed and an inventory of 6, RefreshSlots makes 2 more; with 3, it destroys the last.
  if (!_adopted) {
    _adopted = true;
    if (platform::Transform* container = slotsContainer.Get())
      for (const auto& child : container->Owner().Children())
        if (auto* s = child->GetComponent<InventorySlotWidget>()) slotWidgets.emplace_back(s);
  }
  if (ItemInfoWidget* info = itemInfoWidget.Get()) info->Disable();
  RefreshSlots();
}

void InventoryWidget::Disable() { Owner().SetActive(false); }

void InventoryWidget::ShowInfo(const std::shared_ptr<Item>& item) {
  ItemInfoWidget* info = itemInfoWidget.Get();
  if (!info) return;
  info->SetItem(item);
  info->Enable();
}

void InventoryWidget::RefreshSlots() {
  const int size = inventory ? inventory->Size() : 0;
  // Surplus slots go from the end, so lower positions keep their widgets. The item widget is freed
  // by itself because during a drag it hangs under the dragging layer, not under its slot.
  while (static_cast<int>(slotWidgets.size()) > size) {
    if (InventorySlotWidget* s = slotWidgets.back().Get()) {
      if (InventoryItemWidget* w = s->itemWidget.Get()) w->Free();
      s->GetTransform().SetParent(nullptr);
      platform::Destroy(s->Owner());
    }
    slotWidgets.pop_back();
  }
  platform::Transform* container = slotsContainer.Get();
  while (container && static_cast<int>(slotWidgets.size()) < size) {
    InventorySlotWidget* s = Make<InventorySlotWidget>(slotTemplate, *container, "slot");
    // Without this exit a bad slot template would keep the loop running forever, as the count
    // would not grow.
    if (!s) break;
    s->GetTransform().SetLocalScale(platform::Vec3(1));
    slotWidgets.emplace_back(s);
  }
  for (int i = 0; i < size && i < static_cast<int>(slotWidgets.size()); ++i) {
    InventorySlotWidget* s = slotWidgets[static_cast<size_t>(i)].Get();
    if (!s) continue;
    // Has to come before SetItem below, which passes the slot's inventory widget on to the item
    // widget.
    s->SetSlotData(this, i);
    InventoryItemWidget* w = s->itemWidget.Get();
    if (std::shared_ptr<Item> item = inventory->GetItemBySlotPosition(i)) {
      if (!w) w = Make<InventoryItemWidget>(itemTemplate, s->GetTransform(), "item");
      if (w) w->SetItem(std::move(item));
    } else if (w) {
      w->Free();
      w = nullptr;
    }
    s->SetItem(w);
    s->Enable();
  }
}

}  // namespace framework
