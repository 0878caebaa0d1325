#pragma once
// Tabs on the module's button (apart from the framework's own tabs). A TabButton's looks
// for the selected and the unselected state are a pair of tweens from a subclass; a
// click raises onSelected. A TabButtonsGroup finds the tabs below it (inactive ones too),
// numbers them and keeps one selected: a click on another tab raises onTabSelected at
// once, animates the switch, and makes that tab current when the switch ends; clicks on
// the current tab or during a switch are dropped.
#include <vector>

#include "modules/ui/BaseButton.h"
#include "modules/ui/BaseWidget.h"
#include "platform/core/Connection.h"

namespace modules::ui {

class TabButton : public BaseButton {
 public:
  platform::ui::UiEvent<TabButton*> onSelected;

  bool IsSelected() const { return _isSelected; }
  int Index() const { return _index; }
  void SetIndex(int index) { _index = index; }
  // An empty sequence when already selected.
  platform::tween::Sequence Select();
  platform::tween::Sequence Unselect();
  void SelectInstantly();
  void UnselectInstantly();
  // For the group: the state flag alone.
  void SetSelected(bool selected) { _isSelected = selected; }

  virtual platform::tween::Sequence SelectInternal() = 0;
  virtual platform::tween::Sequence UnselectInternal() = 0;

 protected:
  void InitializeInternal() override;
  // Leaves the button's own disposal out: only the tab's listeners go.
  void DisposeInternal() override;

 private:
  bool _isSelected = false;
  int _index = 0;
  platform::Connection _clickListener;
};

class TabButtonsGroup : public BaseWidget<> {
 public:
  platform::ui::UiEvent<int> onTabSelected;

  static void Describe(platform::serial::Fields<TabButtonsGroup>& f);

  TabButton* CurrentTabButton() const { return _currentTabButton.Get(); }
  const std::vector<platform::Ref<TabButton>>& TabButtons() const { return _tabButtons; }
  // No animation, no event; an index out of range is ignored.
  void SelectInstantly(int index);
  bool IsSwitching() const { return _sequence.IsActive(); }

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;

 private:
  void OnTabButtonSelected(TabButton* tab);

  platform::Ref<TabButton> _currentTabButton;
  platform::tween::Sequence _sequence;
  int _tabButtonsCount = 0;
  std::vector<platform::Ref<TabButton>> _tabButtons;
  std::vector<platform::Connection> _tabListeners;  // one per tab, ended at each new start
};

}  // namespace modules::ui
