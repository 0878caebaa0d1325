#pragma once
// Tabs: a TabButton is selected whenever a press on it ends (also by the pointer leaving
// or a drag handed over), cross-fading its selected and unselected looks while its
// resizable area grows; a TabButtonsGroup keeps exactly one of its tabs selected and
// tells the index of the one chosen.
#include <vector>

#include "framework/kernel/ui/ButtonBase.h"
#include "platform/core/Connection.h"

namespace framework::Game::UI {

class TabButton : public ButtonBase {
 public:
  using Event = platform::ui::UiEvent<TabButton&>;
  static constexpr float ANIMATION_SECONDS = 0.2f;

  Event onSelected;
  Event onDeselected;
  platform::Ref<platform::ui::CanvasGroup> _nonSelectedArea;
  platform::Ref<platform::ui::CanvasGroup> _selectedArea;
  platform::Ref<platform::ui::CanvasGroup> _resizableArea;
  float _nonSelectedWidth = 0;
  float _selectedWidth = 0;

  static void Describe(platform::serial::Fields<TabButton>& f);

  void Select();
  void Deselect();
  platform::tween::Sequence ShowSelected();
  platform::tween::Sequence ShowDeselected();
  bool IsSelected() const { return _isSelected; }
  bool IsTransitioning() const { return _isTransitioning; }

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  void OnClickDetected() override;

 private:
  platform::tween::Sequence Show(bool selected);

  platform::tween::Sequence _sequence;
  bool _isSelected = false;
  bool _isTransitioning = false;
};

class TabButtonsGroup : public platform::Component {
 public:
  using Event = platform::ui::UiEvent<int32_t>;
  static constexpr float LOCK_SECONDS = 0.2f;

  Event onTabSelected;

  void Initialize();
  void Dispose();
  // Ignored outside 0 .. tab count - 1.
  void Select(int index);
  int32_t SelectedTabButtonIndex() const { return _selectedTabButtonIndex; }
  const std::vector<platform::Ref<TabButton>>& Buttons() const { return _buttons; }

 private:
  void OnTabSelected(TabButton& tab);

  std::vector<platform::Ref<TabButton>> _buttons;
  std::vector<platform::Connection> _tabListeners;  // one per tab, ended at each new start
  int32_t _selectedTabButtonIndex = -1;
};

}  // namespace framework::Game::UI
