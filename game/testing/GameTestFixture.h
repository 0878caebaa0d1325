#pragma once
// Test fixture of the game: an engine on a fixed clock with the real assets and their
// localisation tables, the game's components registered, fresh preferences, and helpers
// to reach the shell and the level.
#include <functional>
#include <memory>
#include <vector>

#include "game/GameComponents.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/system/Preferences.h"
#include "platform/testing/EngineFixture.h"
#include "platform/text/Localization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game::testing {

class GameTest : public platform::testing::EngineTest {
 protected:
  void SetUp() override {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::Localization::Shared().LoadFromDirectory(platform::Resources::Root() / "Localization");
    platform::Preferences::SetCurrent(prefs);
    platform::RegisterRenderComponents();
    RegisterGameComponents();
    platform::UseAssetScenes(engine);
  }

  void BootMenu() {
    engine.LoadScene("Snake - Menu");
    Step();
  }
  // Steps frames until `done` holds; false after `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 20) {
    for (float t = 0; t < seconds; t += DT) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // From the loaded menu into the record's current level, until it runs.
  void PlayToRunning() {
    Shell().PlayNextLevel();
    ASSERT_TRUE(RunUntil([&] { return LevelRunning(); })) << "level never started";
  }
  // One element collected: its flight starts, and its icon lands through the HUD's mover.
  void Collect(int element) {
    Run()->StartElementCollecting(element);
    UIElementMover::Instance()->SpawnImage("icon", Run()->IsTargetElement(element), [element] {
      if (GameplaySystem* run = GameplaySystem::Instance()) run->ElementArrived(element);
    });
  }
  void CollectAllObjectives() {
    for (const ObjectiveModel& o : std::vector<ObjectiveModel>(Run()->Objectives()))
      for (int i = 0; i < o.Remaining(); ++i) Collect(o.ElementNumber);
  }
  // A press and release over the centre of a UI object, a frame each, through the input system.
  void TapOn(const platform::SceneObject& object) {
    platform::Vec3 corners[4];
    static_cast<const platform::ui::RectTransform&>(object.GetTransform()).GetWorldCorners(corners);
    const platform::Vec2 at = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    platform::InputSystem& input = platform::InputSystem::Of(engine);
    input.InjectPointer({0, platform::PointerPhase::Down, at});
    Step();
    input.InjectPointer({0, platform::PointerPhase::Up, at});
    Step();
  }
  GameSystem& Shell() { return *GameSystem::Instance(); }
  PlayerModel& Record() { return Shell().RecordService().RecordForTests(); }
  GameplaySystem* Run() { return GameplaySystem::Instance(); }
  bool LevelRunning() { return Run() && Run()->State() == GameplaySystem::LevelState::Running; }

  std::shared_ptr<platform::MemoryPreferences> prefs = std::make_shared<platform::MemoryPreferences>();
};

}  // namespace game::testing
