#pragma once
// A menu as the module's stack sees it: a controller that owns a view. Show and hide
// build their sequence at once and change state as it plays.
#include <string>
#include <string_view>

#include "platform/tween/Tween.h"

namespace modules::ui {

// Marker of every view listener; concrete listeners add their own operations.
class IMenuViewEventsListener {
 public:
  virtual ~IMenuViewEventsListener() = default;
};

// Marker offered for menu models; nothing requires it.
class IMenuModel {
 public:
  virtual ~IMenuModel() = default;
};

class IMenuView {
 public:
  virtual ~IMenuView() = default;
  virtual int SortingOrder() const = 0;
  // Shown, also while a hide runs.
  virtual bool IsVisible() const = 0;
  virtual bool IsTransitioning() const = 0;
  virtual bool IsShowing() const = 0;
  virtual bool IsHiding() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual platform::tween::Sequence Show() = 0;
  virtual platform::tween::Sequence Hide() = 0;
  virtual void HideInstantly() = 0;
  virtual void Tick(float deltaTime) = 0;
  virtual void SetActive(bool value) = 0;
  virtual void ChangeSortOrder(std::string_view uiSortOrderLayer, int sortOrder) = 0;
};

class IMenuController {
 public:
  virtual ~IMenuController() = default;
  virtual const std::string& Id() const = 0;
  // None when content left the view unset.
  virtual IMenuView* View() const = 0;
  virtual bool AllowCloseByBackButton() const = 0;
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
  virtual platform::tween::Sequence ShowMenu() = 0;
  virtual void ShowMenuInstantly() = 0;
  virtual platform::tween::Sequence HideMenu() = 0;
  virtual void HideMenuInstantly() = 0;
  virtual void GainFocus() = 0;
  virtual void LoseFocus() = 0;
  virtual void Tick(float deltaTime) = 0;
  virtual void SetViewActive(bool active) = 0;
  virtual void ChangeSortOrder(std::string_view uiSortOrderLayer, int sortOrder) = 0;
};

}  // namespace modules::ui
