/*
 * Running a menu controller's sequence here leaves a readable trace of both sides. The controller
 * hands the view itself as listener and a numbered model, and the view records what it had when it
 * redrew. Controller and view each have their own journal pointer; given the same journal, their
 * entries interleave in call order.
 */
#pragma once
// Menus for the module's tests: a view and a controller that write their hooks into a
// journal as "<object>.<Hook>", with an int model counting the shows.
#include <string>

#include "modules/ui/MenuController.h"
#include "modules/ui/MenuView.h"
#include "platform/testing/Recorder.h"

namespace modules::ui::testing {

class ITestMenuListener : public IMenuViewEventsListener {
 public:
  virtual void OnTestEvent() {}
};

class TestMenuView : public MenuView<int, ITestMenuListener> {
 public:
  platform::testing::Journal* journal = nullptr;
  // Models count from 1 and an unset model is 0, so -1 means Refresh never ran.
  int refreshedModel = -1;
  // The base ticks only a visible view, so ticks while hidden are not counted.
  int ticks = 0;

  ITestMenuListener* Listener() const { return _listener.Get(); }
  int Model() const { return _model; }
  float Elapsed() const { return VisibleElapsedTime(); }
  void Refresh() override {
    refreshedModel = _model;
    Write("Refresh");
  }

 protected:
  void SubscribeToEventsInternal() override { Write("Subscribe"); }
  void UnSubscribeToEventsInternal() override { Write("Unsubscribe"); }
  void PreShow() override { Write("PreShow"); }
  void PostShow() override { Write("PostShow"); }
  void PreHide() override { Write("PreHide"); }
  void PostHide() override { Write("PostHide"); }
  void TickInternal(float) override { ++ticks; }

 private:
  void Write(const std::string& what) {
    if (journal) journal->push_back(Owner().Name() + "." + what);
  }
};

class TestMenuController : public MenuController<TestMenuView, int, ITestMenuListener>, public ITestMenuListener {
 public:
  platform::testing::Journal* journal = nullptr;
  int shows = 0;

  ITestMenuListener* Listener() override { return this; }

 protected:
  // Called as the show sequence plays, so building one without playing it does not count.
  int CreateModel() override { return ++shows; }
  void PreShow() override { Write("Controller.PreShow"); }
  void PostShow() override { Write("Controller.PostShow"); }
  void PreHide() override { Write("Controller.PreHide"); }
  void PostHide() override { Write("Controller.PostHide"); }

 private:
  void Write(const std::string& what) {
    if (journal) journal->push_back(Owner().Name() + "." + what);
  }
};

}  // namespace modules::ui::testing
