/*
 * Fills a scrolling list with level rows and enters a scene when one is tapped. InitializeInternal
 * builds the rows once and names the menu as the list's data source; the list then asks it for
 * count, size and cells. GetCellView takes a cell from the list and binds it to its row, and the
 * cell passes a tap to the kernel.
 */
#include "framework/meta/templates/LevelMenu.h"

#include <string>

#include "framework/kernel/boot/Kernel.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"

namespace framework {

void LevelCellView::Describe(platform::serial::Fields<LevelCellView>& f) {
  f.Base<platform::ui::ListScrollerCell>();
  f("label", &LevelCellView::label);
}

void LevelCellView::Inject(platform::di::Container& container) {
  // Without a registered kernel the reference stays empty; GetCellView may fill it later, and
  // until then a click does nothing.
  if (auto found = container.TryResolve<Kernel>()) kernel = found.get();
}

// Cells are reused for other rows, so the label is always rewritten, and a null row blanks it.
void LevelCellView::Show(std::shared_ptr<Core::LevelData> row) {
  Model = std::move(row);
  if (platform::ui::Text* text = label.Get()) text->SetText(Model ? Model->text : std::string());
}

void LevelCellView::OnCellViewClick() {
  if (Kernel* k = kernel.Get()) k->EnterScene(LEVEL_SCENE_ID, nullptr);
}

void LevelCellView::OnPointerClick(platform::ui::PointerEventData& e) {
  if (e.button == platform::ui::InputButton::Left) OnCellViewClick();
}

// A second way to the click, by event name; other names return false and have no effect here.
bool LevelCellView::OnEvent(const std::string& name, const std::string&) {
  if (name != "OnCellViewClick") return false;
  OnCellViewClick();
  return true;
}

void LevelMenu::Describe(platform::serial::Fields<LevelMenu>& f) {
  f.Base<Game::UI::Menu>();
  f("scroller", &LevelMenu::scroller)("cellTemplate", &LevelMenu::cellTemplate);
}

void LevelMenu::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  if (auto kernel = container.TryResolve<Kernel>()) _kernel = kernel.get();
}

void LevelMenu::InitializeInternal() {
  // A second run would append another 1,000 rows to the list.
  if (_built) return;
  _built = true;
  platform::ui::ListScroller* list = scroller.Get();
  if (list) list->SetDataSource(*this);
  _rows.reserve(ROWS);
  for (int i = 0; i < ROWS; ++i) {
    auto row = std::make_shared<Core::LevelData>();
    row->text = "Level " + std::to_string(i);
    _rows.push_back(std::move(row));
  }
  // Reloaded only now, since GetNumberOfCells reports the size of the rows built above.
  if (list) list->ReloadData();
}

int LevelMenu::GetNumberOfCells(platform::ui::ListScroller&) { return static_cast<int>(_rows.size()); }

float LevelMenu::GetCellViewSize(platform::ui::ListScroller&, int) { return ROW_SIZE; }

platform::ui::ListScrollerCell* LevelMenu::GetCellView(platform::ui::ListScroller& list, int dataIndex, int) {
  if (!cellTemplate) return nullptr;
  auto* cell = list.GetCellView<LevelCellView>(*cellTemplate);
  if (!cell) return nullptr;
  if (!cell->kernel.Get()) cell->kernel = _kernel;
  // The index is not checked: it has to be from 0 to 999, in line with the count given to the
  // list.
  cell->Show(_rows[static_cast<size_t>(dataIndex)]);
  return cell;
}

}  // namespace framework
