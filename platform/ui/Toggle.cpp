/*
 * Switches toggles on and off and lets a toggle that goes on switch off the others in its group.
 * Toggles are registered with their group while they are enabled, and each change of _isOn passes
 * through Toggle::Set, which applies the group's rules only while both the group and the toggle
 * are active.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/PointerEventData.h"

namespace platform::ui {

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == _group.Get()) return;
  if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
  _group.Reset(group);
  if (group && IsActiveAndEnabled()) {
    group->Register(*this);
    if (_isOn) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (_isOn == on) return;
  // Stored before the group is asked: AnyTogglesOn must not count this toggle when it goes off,
  // and must count it while NotifyToggleOn switches off the others.
  _isOn = on;
  ToggleGroup* g = _group.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // Going off as the last one on, with allowSwitchOff false, puts the toggle back on.
    if (_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      _isOn = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  UpdateGraphic();
  // A refused switch-off leaves the value as it was and reports nothing.
  if (notify && _isOn == on) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.Get()) {
    Color t = g->Tint();
    t.a = _isOn ? 1.0f : 0.0f;
    g->SetTint(t);
  }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::OnEnabled() {
  Selectable::OnEnabled();
  if (ToggleGroup* g = _group.Get()) g->Register(*this);
  UpdateGraphic();
}

void Toggle::OnDisabled() {
  Selectable::OnDisabled();
  if (ToggleGroup* g = _group.Get()) g->Unregister(*this);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
  for (Toggle* t : _toggles)
    if (t->IsOn()) out.push_back(t);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Lifted for the loop only; otherwise the last toggle still on would refuse to go off.
  const bool allow = allowSwitchOff;
  allowSwitchOff = true;
  for (size_t i = 0; i < _toggles.size(); ++i) _toggles[i]->Set(false, notify);
  allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& t) {
  // SetGroup and OnEnabled can both add the same toggle, so duplicates are skipped.
  if (std::find(_toggles.begin(), _toggles.end(), &t) == _toggles.end()) _toggles.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(_toggles, &t); }

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  for (size_t i = 0; i < _toggles.size(); ++i)
    if (_toggles[i] != &on) _toggles[i]->Set(false, notify);
}

}  // namespace platform::ui
