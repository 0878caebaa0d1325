/*
 * Runs building operations on the selected building and writes their outcome into labels. A tapped
 * cell hands its building to SetSelectedBuilding, and the build, cancel, collect and boost
 * handlers act on that selection, while the two create handlers take a template id from the
 * dropdown. The operations go to the injected BuildingSystem; labels and list then change only
 * through the refresh calls a handler makes. OnFrame advances the system's time, finishes builds
 * that are due and rewrites the time label. Inject has to come before InitializeInternal, which
 * fills the dropdown, the list and the resources from the injected objects.
 */
#include "framework/meta/templates/CityBuildingMenu.h"

#include <cstdio>
#include <string_view>

#include "framework/kernel/data/IGameStaticModel.h"
#include "framework/kernel/data/UserController.h"
#include "framework/meta/buildings/Building.h"
#include "framework/meta/buildings/BuildingSystem.h"
#include "framework/server/ErrorCodes.h"
#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"

namespace framework {

// ---- BuildingCellView ----

void BuildingCellView::Describe(platform::serial::Fields<BuildingCellView>& f) {
  f.Base<platform::ui::ListScrollerCell>();
  f("text", &BuildingCellView::text);
}

void BuildingCellView::SetData(std::shared_ptr<Building> shown) {
  building = std::move(shown);
  // A null building still sets the text, to "Building " with no id after it, so the cell does not
  // keep the previous building's id.
  if (auto* label = text.Get()) label->SetText("Building " + (building ? building->Id() : std::string()));
}

void BuildingCellView::OnCellViewClick() {
  // OnDisabled drops the callback and SetData accepts null, so a click may find either one missing
  // and then does nothing.
  if (_callback && building) _callback(building);
}

void BuildingCellView::OnPointerClick(platform::ui::PointerEventData& e) {
  if (e.button == platform::ui::InputButton::Left) OnCellViewClick();
}

// A second way to the same click, for bindings that send the handler's name. False tells the
// caller that the name was not handled here.
bool BuildingCellView::OnEvent(const std::string& name, const std::string&) {
  if (name != "OnCellViewClick") return false;
  OnCellViewClick();
  return true;
}

// ---- CityBuildingMenu ----

void CityBuildingMenu::Describe(platform::serial::Fields<CityBuildingMenu>& f) {
  f.Base<Game::UI::Menu>();
  f("buildingsScroller", &CityBuildingMenu::buildingsScroller)(
      "buildingsCellViewTemplate", &CityBuildingMenu::buildingsCellViewTemplate)(
      "templateIdDropdown", &CityBuildingMenu::templateIdDropdown)("timeLeftLabel", &CityBuildingMenu::timeLeftLabel)(
      "statsLabel", &CityBuildingMenu::statsLabel)("resultLabel", &CityBuildingMenu::resultLabel)(
      "resourcesLabel", &CityBuildingMenu::resourcesLabel);
}

void CityBuildingMenu::Inject(platform::di::Container& container) {
  Menu::Inject(container);
  // Each of these pointers may stay null when the container has no such object, so the code below
  // checks them before use.
  _buildings = container.TryResolve<BuildingSystem>();
  _staticModel = container.TryResolve<IGameStaticModel>();
  _user = container.TryResolve<UserController>();
}

bool CityBuildingMenu::OnEvent(const std::string& name, const std::string&) {
  using Handler = void (CityBuildingMenu::*)();
  // The strings must match the names bound in the scene exactly. A new button handler needs a row
  // here, or its event falls through to false.
  static constexpr std::pair<std::string_view, Handler> HANDLERS[] = {
      {"OnCreateButtonClick", &CityBuildingMenu::OnCreateButtonClick},
      {"OnCreateInstantlyButtonClick", &CityBuildingMenu::OnCreateInstantlyButtonClick},
      {"OnBuildButtonClick", &CityBuildingMenu::OnBuildButtonClick},
      {"OnBuildInstantlyButtonClick", &CityBuildingMenu::OnBuildInstantlyButtonClick},
      {"OnCancelButtonClick", &CityBuildingMenu::OnCancelButtonClick},
      {"OnFinishBuildInstantlyButtonClick", &CityBuildingMenu::OnFinishBuildInstantlyButtonClick},
      {"OnCollectResourcesButtonClick", &CityBuildingMenu::OnCollectResourcesButtonClick},
      {"OnBoostProductionButtonClick", &CityBuildingMenu::OnBoostProductionButtonClick},
  };
  for (const auto& [handlerName, handler] : HANDLERS)
    if (name == handlerName) {
      (this->*handler)();
      return true;
    }
  return false;
}

void CityBuildingMenu::InitializeInternal() {
  // Set before ReloadList below, because the reload is answered by this object's data source
  // methods.
  if (auto* list = buildingsScroller.Get()) list->SetDataSource(*this);
  // Drops a selection left from an earlier initialization, in step with the NO_SELECTION text set
  // below.
  selectedBuilding = nullptr;
  // Comes before ReloadList, which reads the system's buildings.
  if (_buildings) _buildings->Init();
  if (auto* dropdown = templateIdDropdown.Get()) {
    // Without the clearing, a second initialization would list the templates twice.
    dropdown->ClearOptions();
    if (_staticModel) dropdown->AddOptions(_staticModel->Buildings());
  }
  ReloadList();
  SetLabel(timeLeftLabel, "");
  SetLabel(resultLabel, "");
  SetLabel(statsLabel, NO_SELECTION);
  RefreshResources();
}

void CityBuildingMenu::SetLabel(const platform::Ref<platform::ui::Text>& label, const std::string& text) {
  if (auto* l = label.Get()) l->SetText(text);
}

void CityBuildingMenu::ReloadList() {
  if (auto* list = buildingsScroller.Get()) list->ReloadData();
}

// Joins "id: amount" pairs in the static model's order: 50 gems and 400 wood give "gems: 50, wood:
// 400". Without a user controller the amounts read 0, and without a static model the label becomes
// empty.
void CityBuildingMenu::RefreshResources() {
  std::string text;
  if (_staticModel)
    for (const std::string& id : _staticModel->Resources()) {
      if (!text.empty()) text += ", ";
      text += id + ": " + std::to_string(_user ? _user->GetResourceAmount(id) : 0);
    }
  SetLabel(resourcesLabel, text);
}

void CityBuildingMenu::RefreshStats() {
  if (!selectedBuilding) {
    SetLabel(statsLabel, NO_SELECTION);
    return;
  }
  SetLabel(statsLabel, selectedBuilding->Id() + ", template: " + selectedBuilding->TemplateId() +
                           ", level: " + std::to_string(selectedBuilding->Level()));
}

// BuildingsNone is the success code. Other codes are shown as plain numbers, so a code of 7 would
// read "ERROR: 7".
void CityBuildingMenu::ShowResult(int32_t code) {
  SetLabel(resultLabel, code == ErrorCodes::BuildingsNone ? std::string("SUCCESS") : "ERROR: " + std::to_string(code));
}

// A missing BuildingSystem is reported with the same text as a missing selection. After true, a
// handler may use both pointers without checking them again.
bool CityBuildingMenu::HasSelection() {
  if (selectedBuilding && _buildings) return true;
  SetLabel(resultLabel, "ERROR: " + std::string(NO_SELECTION));
  return false;
}

void CityBuildingMenu::SetSelectedBuilding(const std::shared_ptr<Building>& building) {
  // Shares ownership, so the building stays alive here even if the system takes it off its list.
  // Null clears the selection.
  selectedBuilding = building;
  RefreshStats();
}

void CityBuildingMenu::OnCreateButtonClick() {
  if (!_buildings) return;
  // Without a dropdown the template id is empty and is still passed on, not stopped here.
  const std::string templateId = templateIdDropdown ? templateIdDropdown->SelectedText() : std::string();
  const int32_t code = _buildings->Create(_buildings->GetNewBuildingId(templateId), templateId, true);
  ShowResult(code);
  // After a refusal only the result label changes; resources and list keep what they showed.
  if (code != ErrorCodes::BuildingsNone) return;
  RefreshResources();
  // A new building changes the number of cells, which the scroller learns only from a reload.
  ReloadList();
}

void CityBuildingMenu::OnCreateInstantlyButtonClick() {
  if (!_buildings) return;
  const std::string templateId = templateIdDropdown ? templateIdDropdown->SelectedText() : std::string();
  // The same steps as OnCreateButtonClick, with only the system call different.
  const int32_t code = _buildings->CreateInstantly(_buildings->GetNewBuildingId(templateId), templateId, true);
  ShowResult(code);
  if (code != ErrorCodes::BuildingsNone) return;
  RefreshResources();
  ReloadList();
}

void CityBuildingMenu::OnBuildButtonClick() {
  if (!HasSelection()) return;
  // Passes the level the building has now, not the one it is to reach.
  const int32_t code = _buildings->Build(selectedBuilding->Id(), selectedBuilding->Level(), true);
  ShowResult(code);
  if (code != ErrorCodes::BuildingsNone) return;
  RefreshResources();
  // The set of buildings stays the same, so the stats are refreshed and the list is not reloaded.
  RefreshStats();
}

void CityBuildingMenu::OnBuildInstantlyButtonClick() {
  if (!HasSelection()) return;
  const int32_t code = _buildings->BuildInstantly(selectedBuilding->Id(), selectedBuilding->Level(), true);
  ShowResult(code);
  if (code != ErrorCodes::BuildingsNone) return;
  RefreshResources();
  RefreshStats();
}

void CityBuildingMenu::OnCancelButtonClick() {
  if (!HasSelection()) return;
  const int32_t code = _buildings->CancelBuild(selectedBuilding->Id());
  ShowResult(code);
  if (code != ErrorCodes::BuildingsNone) return;
  // Level -1 belongs to a building whose first construction was never finished, so cancelling
  // leaves nothing to select. The level can still be read after CancelBuild because
  // selectedBuilding holds its own reference. The selection is cleared before RefreshStats, which
  // then writes NO_SELECTION.
  if (selectedBuilding->Level() < 0) {
    selectedBuilding = nullptr;
    ReloadList();
  }
  RefreshResources();
  RefreshStats();
}

void CityBuildingMenu::OnFinishBuildInstantlyButtonClick() {
  if (!HasSelection()) return;
  const int32_t code = _buildings->FinishBuildInstantly(selectedBuilding->Id(), true);
  ShowResult(code);
  if (code == ErrorCodes::BuildingsNone) RefreshResources();
}

void CityBuildingMenu::OnCollectResourcesButtonClick() {
  if (!HasSelection()) return;
  // This call returns an amount and not a code, so the text is put together here instead of in
  // ShowResult.
  const int32_t amount = _buildings->CollectResources(selectedBuilding->Id());
  SetLabel(resultLabel, "SUCCESS, resources collected: " + std::to_string(amount) +
                            ", resource id: " + selectedBuilding->GetResourceProduced(selectedBuilding->Level()));
  RefreshResources();
}

void CityBuildingMenu::OnBoostProductionButtonClick() {
  if (!HasSelection()) return;
  const int32_t code = _buildings->BoostProduction(selectedBuilding->Id());
  ShowResult(code);
  if (code == ErrorCodes::BuildingsNone) RefreshResources();
}

int CityBuildingMenu::GetNumberOfCells(platform::ui::ListScroller&) {
  return _buildings ? static_cast<int>(_buildings->Buildings().size()) : 0;
}

float CityBuildingMenu::GetCellViewSize(platform::ui::ListScroller&, int) { return CELL_SIZE; }

platform::ui::ListScrollerCell* CityBuildingMenu::GetCellView(platform::ui::ListScroller& scroller, int dataIndex,
                                                              int) {
  if (!buildingsCellViewTemplate || !_buildings) return nullptr;
  auto* cell = scroller.GetCellView<BuildingCellView>(*buildingsCellViewTemplate);
  if (!cell) return nullptr;
  cell->Owner().SetName("Cell " + std::to_string(dataIndex));
  // dataIndex must be below the count from GetNumberOfCells; the subscript is not checked here.
  cell->SetData(_buildings->Buildings()[static_cast<size_t>(dataIndex)]);
  // Set each time a cell is handed out, because a disabled cell has dropped its callback. The
  // lambda holds a plain `this`, so it must not be called once the menu is gone.
  cell->SetCallback([this](const std::shared_ptr<Building>& b) { SetSelectedBuilding(b); });
  return cell;
}

void CityBuildingMenu::OnFrame() {
  if (_buildings) {
    _buildings->UpdateTime();
    // A reference to the system's own list, so the loop reads the size afresh on each pass and the
    // copied pointer keeps the building alive while it is handled.
    const auto& all = _buildings->Buildings();
    for (size_t i = 0; i < all.size(); ++i) {
      const std::shared_ptr<Building> b = all[i];  // finishing may change the list
      if (!b->Data) continue;
      const std::string& id = b->Data->id;
      // A building finished in this pass skips its boost update until the next frame; one still
      // under construction gets it if boosted.
      if (b->IsBuilding() && _buildings->CheckBuildCompletion(id)) {
        ShowResult(_buildings->FinishBuild(id, true));
        if (b == selectedBuilding) RefreshStats();
      } else if (b->IsBoosted()) {
        _buildings->UpdateBoostState(id);
      }
    }
  }
  platform::ui::Text* label = timeLeftLabel.Get();
  if (!label) return;
  if (!selectedBuilding || !selectedBuilding->Data || !_buildings) {
    // The text is compared first, here and at the end, so an unchanged label is not set again each
    // frame.
    if (label->GetText() != NO_SELECTION) label->SetText(NO_SELECTION);
    return;
  }
  const std::string& id = selectedBuilding->Data->id;
  // Times are asked for only while the state lasts and are 0 otherwise: 30 s of building without a
  // boost gives "BUILD TIME LEFT: 30s, BOOST TIME LEFT: 0s".
  const int32_t build =
      selectedBuilding->IsBuilding() ? _buildings->CalculateBuildRemainingTime(id, selectedBuilding->Level()) : 0;
  const int32_t boost = selectedBuilding->IsBoosted() ? _buildings->CalculateRemainingBoostTime(id) : 0;
  // The fixed text takes 38 characters and two 32-bit numbers at most 11 each, so 61 bytes with
  // the terminator fit. A longer format needs this counted again.
  char text[96];
  std::snprintf(text, sizeof text, "BUILD TIME LEFT: %ds, BOOST TIME LEFT: %ds", static_cast<int>(build),
                static_cast<int>(boost));
  if (label->GetText() != text) label->SetText(text);
}

// Empty sequences: the screen appears and goes without an animation of its own.
platform::tween::Sequence CityBuildingMenu::ShowInternal() { return platform::tween::NewSequence(); }
platform::tween::Sequence CityBuildingMenu::HideInternal() { return platform::tween::NewSequence(); }

}  // namespace framework
