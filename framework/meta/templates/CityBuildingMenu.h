/*
 * Pairs a list cell, which holds one building and a callback, with the screen that owns the
 * selection. The screen is the scroller's data source, so the scroller asks it for the count, size
 * and view of cells, and a click returns through the callback to SetSelectedBuilding. Widget
 * references are filled from outside and may be unset; the services arrive through Inject.
 */
#pragma once
// The template city screen: a test bench for every building operation over a scrolling
// list of the player's buildings. Its buttons are bound in the scene to the On… handlers.
#include <functional>
#include <memory>
#include <string>

#include "framework/kernel/ui/Menu.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListScroller.h"

namespace platform {
class Template;
namespace ui {
class Dropdown;
class Text;
}  // namespace ui
}  // namespace platform

namespace framework {

// Declarations are enough for these four, since the classes below hold them through shared
// pointers.
class Building;
class BuildingSystem;
class IGameStaticModel;
class UserController;

// Clicks arrive either as pointer events or as a named event, and both end in OnCellViewClick.
class BuildingCellView : public platform::ui::ListScrollerCell, public platform::ui::IPointerClickHandler {
 public:
  platform::Ref<platform::ui::Text> text;
  // Null until SetData is called; a click is ignored while it is null.
  std::shared_ptr<Building> building;
  static void Describe(platform::serial::Fields<BuildingCellView>& f);

  void SetData(std::shared_ptr<Building> shown);
  void SetCallback(std::function<void(const std::shared_ptr<Building>&)> callback) { _callback = std::move(callback); }
  void OnCellViewClick();
  void OnPointerClick(platform::ui::PointerEventData& e) override;
  bool OnEvent(const std::string& name, const std::string& argument) override;

 protected:
  // A disabled cell can no longer change the menu's selection. Whoever uses it again has to call
  // SetCallback anew.
  void OnDisabled() override { _callback = nullptr; }

 private:
  std::function<void(const std::shared_ptr<Building>&)> _callback;
};

class CityBuildingMenu : public Game::UI::Menu, public platform::ui::IListScrollerDataSource {
 public:
  // Also compared with the time label's text in OnFrame, and shown after "ERROR: " when an
  // operation lacks a selection.
  static constexpr const char* NO_SELECTION = "NO BUILDING SELECTED";
  static constexpr float CELL_SIZE = 200;

  platform::Ref<platform::ui::ListScroller> buildingsScroller;
  platform::AssetRef<platform::Template> buildingsCellViewTemplate;  // a BuildingCellView at its root
  platform::Ref<platform::ui::Dropdown> templateIdDropdown;
  platform::Ref<platform::ui::Text> timeLeftLabel, statsLabel, resultLabel, resourcesLabel;
  // Null means that nothing is selected. Change it through SetSelectedBuilding to keep the stats
  // label in step.
  std::shared_ptr<Building> selectedBuilding;
  static void Describe(platform::serial::Fields<CityBuildingMenu>& f);
  void Inject(platform::di::Container& container) override;
  bool OnEvent(const std::string& name, const std::string& argument) override;

  void SetSelectedBuilding(const std::shared_ptr<Building>& building);

  void OnCreateButtonClick();
  void OnCreateInstantlyButtonClick();
  void OnBuildButtonClick();
  void OnBuildInstantlyButtonClick();
  void OnCancelButtonClick();
  void OnFinishBuildInstantlyButtonClick();
  void OnCollectResourcesButtonClick();
  void OnBoostProductionButtonClick();

  // The count and the cells both come from the system's current list, so a change to that list
  // needs ReloadList before the scroller shows it.
  int GetNumberOfCells(platform::ui::ListScroller& scroller) override;
  float GetCellViewSize(platform::ui::ListScroller& scroller, int dataIndex) override;
  platform::ui::ListScrollerCell* GetCellView(platform::ui::ListScroller& scroller, int dataIndex,
                                              int cellIndex) override;

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override {}
  void HideInstantlyInternal() override {}
  void OnFrame() override;

 private:
  void ReloadList();
  void RefreshResources();
  void RefreshStats();
  void ShowResult(int32_t code);
  // Does nothing when the label reference is unset.
  void SetLabel(const platform::Ref<platform::ui::Text>& label, const std::string& text);
  // Without a selection: the error in the result label, and false.
  bool HasSelection();

  std::shared_ptr<BuildingSystem> _buildings;
  std::shared_ptr<IGameStaticModel> _staticModel;
  std::shared_ptr<UserController> _user;
};

}  // namespace framework
