/*
 * Plays the select and unselect tweens of tabs and runs the switch from one tab to another in a
 * group. A click travels from the button's onClick to the tab's onSelected and on to the group,
 * which builds one sequence for both tabs. The callbacks hold Refs and check them, since a tab or
 * group may be gone by the time they run.
 */
#include "modules/ui/TabButton.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiComponents.h"

namespace modules::ui {

namespace tween = platform::tween;

// ---- TabButton ----

tween::Sequence TabButton::Select() {
  if (_isSelected) return tween::NewSequence();
  _isSelected = true;
  return SelectInternal();
}

// Unlike Select it has no early return, so the tween is built even for a tab that is already
// unselected.
tween::Sequence TabButton::Unselect() {
  _isSelected = false;
  return UnselectInternal();
}

void TabButton::SelectInstantly() {
  _isSelected = true;
  // Uses the same tween as the animated path and completes it on the spot, so both end in the same
  // looks.
  SelectInternal().Complete(true);
}

void TabButton::UnselectInstantly() {
  _isSelected = false;
  UnselectInternal().Complete(true);
}

void TabButton::InitializeInternal() {
  BaseButton::InitializeInternal();
  onSelected.RemoveAllListeners();
  _clickListener.Dispose();
  const platform::Ref<TabButton> self(this);
  // Runs on a valid click, not on the press.
  _clickListener = onClick.AddListener([self] {
    if (TabButton* t = self.Get()) t->onSelected.Invoke(t);
  });
}

void TabButton::DisposeInternal() {
  onSelected.RemoveAllListeners();
  _clickListener.Dispose();
}

// ---- TabButtonsGroup ----

void TabButtonsGroup::Describe(platform::serial::Fields<TabButtonsGroup>& f) {
  f("onTabSelected", &TabButtonsGroup::onTabSelected);
}

void TabButtonsGroup::InitializeInternal() {
  onTabSelected.RemoveAllListeners();
  std::vector<TabButton*> found;
  Owner().GetComponentsInChildren(found, true);
  _tabButtons.assign(found.begin(), found.end());
  _tabButtonsCount = static_cast<int>(_tabButtons.size());
  const platform::Ref<TabButtonsGroup> self(this);
  _tabListeners.clear();
  for (int i = 0; i < _tabButtonsCount; ++i) {
    TabButton* tab = _tabButtons[static_cast<size_t>(i)].Get();
    // Must come before AddListener below: the tab's initialisation removes all onSelected
    // listeners and would take the group's with it.
    tab->Initialize();
    // The position in the list is the number that onTabSelected reports and SelectInstantly
    // accepts.
    tab->SetIndex(i);
    _tabListeners.push_back(tab->onSelected.AddListener([self](TabButton* clicked) {
      if (TabButtonsGroup* group = self.Get()) group->OnTabButtonSelected(clicked);
    }));
  }
}

void TabButtonsGroup::DisposeInternal() {
  onTabSelected.RemoveAllListeners();
  for (const platform::Ref<TabButton>& ref : _tabButtons)
    if (TabButton* tab = ref.Get()) tab->Dispose();
}

void TabButtonsGroup::SelectInstantly(int index) {
  // With three tabs 0 to 2 pass; with none, every index is ignored.
  if (index < 0 || index > _tabButtonsCount - 1) return;
  // The target is unselected too, then selected again below.
  for (const platform::Ref<TabButton>& ref : _tabButtons)
    if (TabButton* tab = ref.Get()) tab->UnselectInstantly();
  if (TabButton* tab = _tabButtons[static_cast<size_t>(index)].Get()) {
    _currentTabButton.Reset(tab);
    tab->SelectInstantly();
  }
}

void TabButtonsGroup::OnTabButtonSelected(TabButton* tab) {
  if (!tab || tab == _currentTabButton.Get()) return;
  if (_sequence.IsActive()) return;  // a switch is playing: the click is dropped
  const platform::Ref<TabButton> next(tab);
  const platform::Ref<TabButtonsGroup> self(this);
  _sequence = tween::NewSequence();
  if (TabButton* current = _currentTabButton.Get()) {
    // The flag changes now, but _currentTabButton keeps the old tab until the callback at the end
    // of the sequence.
    current->SetSelected(false);
    _sequence.Append(current->UnselectInternal());
    // Joined, so the new tab's tween runs alongside the old tab's and not after it.
    _sequence.Join(tab->Select());
  } else {
    // No tab selected yet (the host selects one first, as a rule): the clicked tab is
    // selected alone.
    _sequence.Append(tab->Select());
  }
  _sequence.AppendCallback([self, next] {
    if (TabButtonsGroup* group = self.Get()) group->_currentTabButton = next;
  });
  _sequence.SetLink(Owner());
  onTabSelected.Invoke(tab->Index());
}

}  // namespace modules::ui
