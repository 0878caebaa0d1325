/*
 * Connects a developer panel to the player's record, the lives and the menu. On creation the panel
 * checks whether it is allowed and otherwise destroys its own object; on start it hooks up the
 * three fixed buttons and makes the level buttons from a template. Reset and level clicks change
 * the record through PlayerRecordService, and a level click then has GameSystem start play from
 * it. References that are not set and services that do not exist are skipped.
 */
#include "game/meta/menus/AlterMenu.h"

#include <charconv>
#include <optional>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/LevelRunner.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr float INFINITE_LIVES_SECONDS = 900;

// The whole text has to be the number: "4b" parses as 4 but stops before the b, so it gives
// nothing, as do an empty text and a value too large for an int. A minus sign is accepted, so
// callers check the range themselves.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void AlterMenu::Describe(platform::serial::Fields<AlterMenu>& f) {
  f("_mainMenu", &AlterMenu::_mainMenu);
  f("_resetButton", &AlterMenu::_resetButton);
  f("_infiniteLivesButton", &AlterMenu::_infiniteLivesButton);
  f("_levelsButton", &AlterMenu::_levelsButton);
  f("_levelButton", &AlterMenu::_levelButton, platform::serial::KeepWhenNull);
  f("_levelsContainer", &AlterMenu::_levelsContainer);
}

// OnCreated asks this once, so developer mode has to be set before the menu scene creates the
// panel.
bool AlterMenu::IsAllowed() {
  return platform::Application::IsDebugBuild() || platform::Application::IsDeveloperMode();
}

void AlterMenu::OnCreated() {
  // A player's build holds no panel: it would reset progress and hand out lives.
  if (!IsAllowed()) Owner().GetEngine().Destroy(Owner());
}

void AlterMenu::OnStart() {
  const std::pair<platform::Ref<platform::ui::Button>*, void (AlterMenu::*)()> bindings[] = {
      {&_resetButton, &AlterMenu::OnResetButton},
      {&_levelsButton, &AlterMenu::OnLevelsButton},
      {&_infiniteLivesButton, &AlterMenu::OnInfiniteLives}};
  // The action is copied into the handler because the bindings table is gone when OnStart returns.
  for (const auto& [button, action] : bindings)
    if (platform::ui::Button* b = button->Get())
      _clicks.push_back(b->onClick.AddListener([this, action = action] { (this->*action)(); }));
  BuildLevelButtons();
}

void AlterMenu::BuildLevelButtons() {
  _built = LevelRunner::LevelNumbers();
  const platform::Template* button = _levelButton.Get();
  platform::SceneObject* container = _levelsContainer.Get();
  if (!button || !container) {
    platform::Log::Warning("Developer panel: no level button template or container.");
    return;
  }
  std::string listed;
  for (const int level : _built) {
    const std::string name = std::to_string(level);
    platform::SceneObject* made = platform::Instantiate(*button, &container->GetTransform());
    if (!made) continue;
    if (platform::ui::Text* label = made->GetComponentInChildren<platform::ui::Text>(true))
      label->SetText("Level " + name);
    // The handler holds its own copy of the name, as the loop's string ends with each round;
    // OnLevelButton turns it back into a number.
    if (platform::ui::Button* b = made->GetComponentInChildren<platform::ui::Button>(true))
      _clicks.push_back(b->onClick.AddListener([this, name] { OnLevelButton(name); }));
    // Switched on last, so that even a template kept inactive gives a visible button, already
    // labelled and connected.
    made->SetActive(true);
    listed += listed.empty() ? name : ", " + name;
  }
  platform::Log::Info("Developer panel level buttons: " + listed);
}

// Both sections are changed before the single Save, and the menu refreshes last so that it shows
// the reset values.
void AlterMenu::OnResetButton() {
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return;
  records->Change<ProgressSection>("developer reset", [](ProgressSection& p) { p.CurrentLevel = 1; });
  records->Change<ExpressRailwaySection>("developer reset", [](ExpressRailwaySection& e) {
    e.ExpressRailway.Level = 1;
    e.ExpressRailway.Progress = 0;
  });
  records->Save();
  if (MainMenu* menu = _mainMenu.Get()) menu->Refresh();
}

void AlterMenu::OnLevelsButton() {
  MainMenu* menu = _mainMenu.Get();
  if (!menu) return;
  platform::SceneObject& shown = menu->Owner();
  shown.SetActive(!shown.ActiveSelf());
  // Set from the menu's new state instead of being toggled itself, so the two stay opposite:
  // hiding the menu shows the list, whatever state the list had before.
  if (platform::SceneObject* container = _levelsContainer.Get()) container->SetActive(!shown.ActiveSelf());
}

void AlterMenu::OnInfiniteLives() {
  if (LivesSystem* lives = LivesSystem::Instance()) lives->ActivateInfiniteLives(INFINITE_LIVES_SECONDS);
}

void AlterMenu::OnLevelButton(const std::string& levelName) {
  const std::optional<int> level = WholeNumber(levelName);
  if (!level || *level < 1) {
    platform::Log::Warning("Developer panel: level name '" + levelName + "' is not a level number.");
    return;
  }
  PlayerRecordService* records = PlayerRecordService::Instance();
  GameSystem* shell = GameSystem::Instance();
  // Both services are checked before the record changes, so the level is not moved when there is
  // no shell to start it.
  if (!records || !shell) return;
  records->Change<ProgressSection>("developer level", [&](ProgressSection& p) { p.CurrentLevel = *level; });
  shell->PlayNextLevel();
}

}  // namespace game
