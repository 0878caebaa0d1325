#pragma once
// Test helpers of the framework's screens: a menu that writes its hooks into a journal
// and whose show and hide take SHOW_SECONDS, and a fixture that builds screens as a
// root object with a rect, a canvas, a canvas group and the menu.
#include <string>

#include "framework/kernel/ui/Menu.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestFixture.h"

namespace framework::Game::UI::testing {

class RecordingMenu : public Menu {
 public:
  static constexpr float SHOW_SECONDS = 0.2f;

  RecordingMenu(platform::testing::Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}
  int ticks = 0;

 protected:
  void InitializeInternal() override { Write("Initialize"); }
  void DisposeInternal() override { Write("Dispose"); }
  void SubscribeToEventsInternal() override { Write("Subscribe"); }
  void UnSubscribeToEventsInternal() override { Write("UnSubscribe"); }
  platform::tween::Sequence ShowInternal() override { return Timed("ShowAnimation"); }
  platform::tween::Sequence HideInternal() override { return Timed("HideAnimation"); }
  void ShowInstantlyInternal() override { Write("ShowInstantly"); }
  void HideInstantlyInternal() override { Write("HideInstantly"); }
  void PreShow() override { Write("PreShow"); }
  void PostShow() override { Write("PostShow"); }
  void PreHide() override { Write("PreHide"); }
  void PostHide() override { Write("PostHide"); }
  void TickInternal(float) override { ++ticks; }
  void GainFocusInternal() override { Write("GainFocus"); }
  void LoseFocusInternal() override { Write("LoseFocus"); }

 private:
  platform::tween::Sequence Timed(const std::string& what) {
    platform::tween::Sequence s = platform::tween::NewSequence();
    s.AppendCallback([this, what] { Write(what); });
    s.AppendInterval(SHOW_SECONDS);
    return s;
  }
  void Write(const std::string& what) { _journal->push_back(_label + "." + what); }
  platform::testing::Journal* _journal;
  std::string _label;
};

class MenuTest : public platform::ui::testing::UiTest {
 protected:
  // A full-screen screen under `parent` (a canvas of its own when none is given).
  template <class M = RecordingMenu, class... Args>
  M& MakeMenu(const std::string& name, platform::SceneObject* parent, Args&&... args) {
    platform::SceneObject& root = parent ? MakeFill(name, *parent) : MakeCanvas(name);
    if (parent) root.AddComponent<platform::ui::Canvas>();
    root.AddComponent<platform::ui::CanvasGroup>();
    return root.AddComponent<M>(std::forward<Args>(args)...);
  }
  RecordingMenu& MakeRecordingMenu(const std::string& name, platform::SceneObject* parent = nullptr) {
    return MakeMenu<RecordingMenu>(name, parent, journal, name);
  }
  // Steps until no tween is left running, at most `seconds`.
  void Settle(float seconds = 2.0f) { StepSeconds(seconds); }
};

}  // namespace framework::Game::UI::testing
