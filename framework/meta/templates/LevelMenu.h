#pragma once
// The template game's level list: 1,000 rows "Level 0" to "Level 999", 100 units each,
// drawn by pooled cells; a tap on a row enters the kernel's scene 2.
#include <memory>
#include <vector>

#include "framework/kernel/ui/Menu.h"
#include "framework/meta/templates/TemplateMenus.h"
#include "framework/meta/warehouses/SmallModels.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListScroller.h"

namespace platform {
class Template;
namespace ui {
class Text;
}
}  // namespace platform

namespace framework {

class Kernel;

// A row of the list. It is a list cell rather than a View (both are components), with a
// View's Show and Model.
class LevelCellView : public platform::ui::ListScrollerCell,
                      public platform::ui::IPointerClickHandler,
                      public platform::di::IInjectable {
 public:
  static constexpr int32_t LEVEL_SCENE_ID = 2;

  platform::Ref<platform::ui::Text> label;
  platform::Ref<Kernel> kernel;  // injected, else handed over by its list
  std::shared_ptr<Core::LevelData> Model;
  static void Describe(platform::serial::Fields<LevelCellView>& f);
  void Inject(platform::di::Container& container) override;

  void Show(std::shared_ptr<Core::LevelData> row);
  void OnCellViewClick();
  void OnPointerClick(platform::ui::PointerEventData& e) override;
  bool OnEvent(const std::string& name, const std::string& argument) override;
};

class LevelMenu : public InstantMenu, public platform::ui::IListScrollerDataSource {
 public:
  static constexpr int ROWS = 1000;
  static constexpr float ROW_SIZE = 100;

  platform::Ref<platform::ui::ListScroller> scroller;
  platform::AssetRef<platform::Template> cellTemplate;  // a LevelCellView at its root
  static void Describe(platform::serial::Fields<LevelMenu>& f);
  void Inject(platform::di::Container& container) override;

  const std::vector<std::shared_ptr<Core::LevelData>>& Rows() const { return _rows; }

  int GetNumberOfCells(platform::ui::ListScroller& list) override;
  float GetCellViewSize(platform::ui::ListScroller& list, int dataIndex) override;
  platform::ui::ListScrollerCell* GetCellView(platform::ui::ListScroller& list, int dataIndex, int cellIndex) override;

 protected:
  void InitializeInternal() override;

 private:
  bool _built = false;
  std::vector<std::shared_ptr<Core::LevelData>> _rows;
  platform::Ref<Kernel> _kernel;
};

}  // namespace framework
