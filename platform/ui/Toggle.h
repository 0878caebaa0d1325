#pragma once
// A toggle: a click flips isOn (when interactable) and onValueChanged gets the new value.
// In an active toggle group at most one toggle is on; unless the group allows switching
// off, the one that is on cannot be turned off by itself. `graphic` (the check mark) is
// tinted visible while on and invisible while off.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;
  static void Describe(serial::Fields<Toggle>& f);
  // interactable, isOn (without notifying) and group go through their setters (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, Toggle& c, serial::ReadContext& ctx);
  static void WriteJson(const Toggle& c, serial::Json& out, serial::WriteContext& ctx);

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* Group() const { return _group.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();

  bool _isOn = false;
  Ref<ToggleGroup> _group;
};

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff = false;
  static void Describe(serial::Fields<ToggleGroup>& f);

  bool AnyTogglesOn() const;
  // The enabled toggles of the group that are on.
  void ActiveToggles(std::vector<Toggle*>& out) const;
  void SetAllTogglesOff(bool notify = true);

 protected:
  bool NeedsRectTransform() const override { return false; }

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  void NotifyToggleOn(Toggle& on, bool notify);

  std::vector<Toggle*> _toggles;  // enabled members
};

}  // namespace platform::ui
