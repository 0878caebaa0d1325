/*
 * Runs a row of tabs in which choosing one deselects the rest. A click leads to Select, which
 * starts the button's animation and raises onSelected; the group listens to that event, locks and
 * deselects the other tabs for a while, and reports the chosen index. Initialize of the group has
 * to run first, as it collects the buttons and connects to them. Animation callbacks hold weak
 * references and check them, since a button or group may be gone when they run.
 */
#include "framework/kernel/ui/TabButton.h"

#include "framework/kernel/ui/UIAnimations.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiComponents.h"

namespace framework::Game::UI {

using platform::Ref;
using platform::tween::Sequence;

void TabButton::Describe(platform::serial::Fields<TabButton>& f) {
  f.Base<ButtonBase>();
  f("onSelected", &TabButton::onSelected)("onDeselected", &TabButton::onDeselected)(
      "_nonSelectedArea", &TabButton::_nonSelectedArea)("_selectedArea", &TabButton::_selectedArea)(
      "_resizableArea", &TabButton::_resizableArea)("_nonSelectedWidth", &TabButton::_nonSelectedWidth)(
      "_selectedWidth", &TabButton::_selectedWidth);
}

// Removes earlier listeners too, so anyone interested has to subscribe after this has run.
void TabButton::InitializeInternal() {
  onSelected.RemoveAllListeners();
  onDeselected.RemoveAllListeners();
  _isSelected = false;
}

void TabButton::DisposeInternal() {
  onSelected.RemoveAllListeners();
  onDeselected.RemoveAllListeners();
}

// The state is set before the event, so listeners already see the tab as selected; the animation
// is not awaited. Unlike a click, a direct call isn't held back by a running transition.
void TabButton::Select() {
  _isSelected = true;
  ShowSelected();
  onSelected.Invoke(*this);
}

void TabButton::Deselect() {
  _isSelected = false;
  ShowDeselected();
  onDeselected.Invoke(*this);
}

Sequence TabButton::ShowSelected() { return Show(true); }
Sequence TabButton::ShowDeselected() { return Show(false); }

Sequence TabButton::Show(bool selected) {
  // Brings a running animation to its end first, so that two sequences never work on the same
  // areas.
  if (_sequence.IsActive()) _sequence.Complete(true);
  Ref<TabButton> self(this);
  _sequence = platform::tween::NewSequence();
  _sequence.SetLink(Owner());
  // Set by the sequence itself, so clicks are blocked from the moment it plays and not from this
  // call.
  _sequence.AppendCallback([self] {
    if (TabButton* t = self.Get()) t->_isTransitioning = true;
  });
  platform::ui::CanvasGroup* in = (selected ? _selectedArea : _nonSelectedArea).Get();
  platform::ui::CanvasGroup* out = (selected ? _nonSelectedArea : _selectedArea).Get();
  // The resize starts from the fixed width of the other state, not from the width measured now.
  const float from = selected ? _nonSelectedWidth : _selectedWidth;
  const float to = selected ? _selectedWidth : _nonSelectedWidth;
  // Joined to the step before: all three run together.
  bool first = true;
  // The first step present is appended after the callback, and later ones join it. This holds when
  // an area is missing, whichever step turns out to be first.
  auto add = [&](const Sequence& step) {
    if (first) _sequence.Append(step);
    else _sequence.Join(step);
    first = false;
  };
  if (in) add(UIAnimations::FadeIn(*in, ANIMATION_SECONDS));
  if (out) add(UIAnimations::FadeOut(*out, ANIMATION_SECONDS));
  if (platform::ui::CanvasGroup* area = _resizableArea.Get()) {
    // An area with a layout element is resized through the layout, others directly.
    if (area->GetComponent<platform::ui::LayoutElement>())
      add(UIAnimations::ResizeHorizontalLayout(*area, from, to, ANIMATION_SECONDS));
    else
      add(UIAnimations::ResizeHorizontal(*area, from, to, ANIMATION_SECONDS));
  }
  _sequence.AppendCallback([self] {
    if (TabButton* t = self.Get()) t->_isTransitioning = false;
  });
  return _sequence;
}

void TabButton::OnClickDetected() {
  // A refused click ends here, so ButtonBase doesn't handle it either.
  if (_isTransitioning || !Interactable() || _isSelected) return;
  Select();
  ButtonBase::OnClickDetected();
}

void TabButtonsGroup::Initialize() {
  std::vector<TabButton*> found;
  Owner().GetComponentsInChildren(found, true);
  _buttons.clear();
  for (TabButton* tab : found) _buttons.emplace_back(tab);
  onTabSelected.RemoveAllListeners();
  Ref<TabButtonsGroup> self(this);
  _tabListeners.clear();
  for (TabButton* tab : found) {
    // Comes before AddListener, because a button's initialization clears its onSelected listeners.
    tab->Initialize();
    _tabListeners.push_back(tab->onSelected.AddListener([self](TabButton& selected) {
      if (TabButtonsGroup* g = self.Get()) g->OnTabSelected(selected);
    }));
  }
  // Runs right after onTabSelected was cleared, so listeners added later don't hear of this first
  // selection.
  Select(0);
}

void TabButtonsGroup::Dispose() {
  for (const Ref<TabButton>& tab : _buttons)
    if (TabButton* t = tab.Get()) t->Dispose();
}

void TabButtonsGroup::Select(int index) {
  // An index out of range is ignored, which also covers Select(0) on a group without tabs.
  if (index < 0 || index >= static_cast<int>(_buttons.size())) return;
  if (TabButton* tab = _buttons[static_cast<size_t>(index)].Get()) tab->Select();
}

void TabButtonsGroup::OnTabSelected(TabButton& tab) {
  Ref<TabButtonsGroup> self(this);
  Ref<TabButton> chosen(&tab);
  Sequence s = platform::tween::NewSequence();
  s.SetLink(Owner());
  s.AppendCallback([self, chosen] {
    TabButtonsGroup* g = self.Get();
    if (!g) return;
    for (const Ref<TabButton>& other : g->_buttons) {
      TabButton* t = other.Get();
      // The chosen tab is skipped: it keeps its interactable state and stays selected.
      if (!t || t == chosen.Get()) continue;
      t->SetInteractable(false);
      if (t->IsSelected()) t->Deselect();
    }
  });
  // For this time the other tabs can't be clicked, which keeps a second choice from cutting into
  // the switch.
  s.AppendInterval(LOCK_SECONDS);
  s.AppendCallback([self, chosen] {
    TabButtonsGroup* g = self.Get();
    if (!g) return;
    for (const Ref<TabButton>& other : g->_buttons)
      if (TabButton* t = other.Get(); t && t != chosen.Get()) t->SetInteractable(true);
  });
  // Found within the call, without waiting for the sequence above. A tab that isn't in the list
  // leaves -1, and no event is raised.
  _selectedTabButtonIndex = -1;
  for (size_t i = 0; i < _buttons.size(); ++i)
    if (_buttons[i].Get() == &tab) _selectedTabButtonIndex = static_cast<int32_t>(i);
  if (_selectedTabButtonIndex != -1) onTabSelected.Invoke(_selectedTabButtonIndex);
}

}  // namespace framework::Game::UI
