#pragma once
// Makes the widget module's components creatable from content, under "Modules.UI."
// names ("Modules.UI.FadeUIAnimation", "Modules.UI.UISystem", ...).
namespace modules::ui {

void RegisterWidgetUIComponents();

}  // namespace modules::ui
