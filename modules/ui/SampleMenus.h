#pragma once
// The sample scene's menus: a view whose title counts the times it was shown (its model)
// and a controller that is its own listener.
#include <string>

#include "modules/ui/MenuController.h"
#include "modules/ui/MenuView.h"

namespace platform::ui {
class Text;
}

namespace modules::ui {

class ISampleMenuListener : public IMenuViewEventsListener {};

class SampleMenuView : public MenuView<int, ISampleMenuListener> {
 public:
  platform::Ref<platform::ui::Text> _title;
  std::string _titleText;

  static void Describe(platform::serial::Fields<SampleMenuView>& f);
  void Refresh() override;
};

class SampleMenuController : public MenuController<SampleMenuView, int, ISampleMenuListener>,
                             public ISampleMenuListener {
 public:
  static void Describe(platform::serial::Fields<SampleMenuController>& f);
  ISampleMenuListener* Listener() override { return this; }

 protected:
  int CreateModel() override { return ++_shows; }

 private:
  int _shows = 0;
};

}  // namespace modules::ui
