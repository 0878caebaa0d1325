#pragma once
// The base of every framework screen and popup. First cut: visibility with show and hide
// hooks; the tweened animations, focus and back button come with the rest of the menus.
// A show ends in ShowFinished, which a derived screen may delay until its animation ends.
#include "platform/engine/Component.h"

namespace framework::Game::UI {

class Menu : public platform::Component {
 public:
  void Show();
  void Hide();
  void HideInstantly();
  bool IsVisible() const { return _visible; }

 protected:
  // Base: the show ends at once.
  virtual void ShowInternal() { ShowFinished(); }
  virtual void HideInternal() {}
  virtual void HideInstantlyInternal() {}
  virtual void PreShow() {}
  // Called when the show animation ended.
  virtual void ShowFinished() {}

 private:
  bool _visible = false;
};

}  // namespace framework::Game::UI
