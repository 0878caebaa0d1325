/*
 * Writes the sample menu's title from its authored text and its model: "Slide from the top" with
 * model 1 reads "Slide from the top #1".
 */
#include "modules/ui/SampleMenus.h"

#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Text.h"

namespace modules::ui {

void SampleMenuView::Describe(platform::serial::Fields<SampleMenuView>& f) {
  f.Base<MenuViewBase>();
  f("_title", &SampleMenuView::_title)("_titleText", &SampleMenuView::_titleText);
}

void SampleMenuView::Refresh() {
  if (platform::ui::Text* title = _title.Get()) title->SetText(_titleText + " #" + std::to_string(_model));
}

void SampleMenuController::Describe(platform::serial::Fields<SampleMenuController>& f) {
  // _shows is not described, so a new controller counts from zero.
  f.Base<MenuController<SampleMenuView, int, ISampleMenuListener>>();
}

}  // namespace modules::ui
