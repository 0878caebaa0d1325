/*
 * Turns a level number into a live object tree and sets up the run state around it. RunLevel
 * clears the old level, loads and instantiates the template, and finds the LevelBehaviour on its
 * root and the player below it. Only when all of these are found does it touch the shared
 * GameplaySystem, LevelStatistics and TimeCounter, so a failed start leaves those alone. The
 * references to the current level and its player are set on the way and cleared together by
 * DisposeLevel.
 */
#include "game/gameplay/shell/LevelRunner.h"

#include <algorithm>
#include <charconv>

#include "game/core/IPlayerController.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace game {

void LevelBehaviour::Describe(platform::serial::Fields<LevelBehaviour>& f) {
  f("_levelModel", &LevelBehaviour::_levelModel);
}

std::string LevelRunner::LevelPath(int levelNumber) {
  return std::string(LEVELS_FOLDER) + "/" + std::to_string(levelNumber);
}

std::shared_ptr<const platform::Template> LevelRunner::LevelTemplate(int levelNumber) {
  auto t = platform::Resources::LoadTemplate(LevelPath(levelNumber));
  // A scene stored under a level's path counts as no level, so RunLevel reports it as missing and
  // never instantiates it.
  return t && !t->IsScene() ? t : nullptr;
}

std::vector<int> LevelRunner::LevelNumbers() {
  std::vector<int> numbers;
  for (const std::string& name : platform::Resources::List(LEVELS_FOLDER)) {
    int number = 0;
    // The parse stops at the first character that is not a digit: "12b" yields 12 with `end` short
    // of the name's end, and the check below drops it. A number too large for int comes back as an
    // error.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // "07" would be a second name of level 7, which LevelPath never asks for.
    if (error == std::errc() && end == name.data() + name.size() && number >= 1 && name == std::to_string(number))
      numbers.push_back(number);
  }
  // Sorted as numbers, so 2 comes before 10; sorted as text it would be the other way round.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

void LevelRunner::DisposeLevel() {
  // The pointer is taken before the references are cleared, since the rest of the teardown works
  // on it. A second call finds nothing here and returns early.
  LevelBehaviour* level = _currentLevel.Get();
  _currentLevel.Reset();
  _player.Reset();
  if (!level) return;
  level->Dispose();
  platform::SceneObject& object = level->Owner();
  // While its scene unloads the level goes with it; destroying it now would pull it out
  // of the scene's list in the middle of that.
  if (object.ActiveInHierarchy()) object.GetEngine().DestroyNow(object);
  else object.GetEngine().Destroy(object);
}

bool LevelRunner::RunLevel(int levelNumber) {
  // The old level goes before the new template is looked up, so a failed start cannot leave the
  // previous level running.
  DisposeLevel();
  const std::string path = LevelPath(levelNumber);
  auto t = LevelTemplate(levelNumber);
  if (!t) {
    platform::Log::Error("#FATAL ERROR# Level " + std::to_string(levelNumber) + ": no level template at '" + path + "'");
    return false;
  }
  platform::SceneObject* root = platform::Instantiate(*t);
  LevelBehaviour* level = root ? root->GetComponent<LevelBehaviour>() : nullptr;
  if (!level) {
    platform::Log::Error("#FATAL ERROR# Level " + std::to_string(levelNumber) + ": '" + path +
                         "' has no LevelBehaviour on its root");
    // _currentLevel is not set yet, so DisposeLevel would not find this object; it has to be
    // destroyed directly.
    if (root) root->GetEngine().DestroyNow(*root);
    return false;
  }
  // From here on DisposeLevel can clean up the new level, which the missing-player branch below
  // relies on.
  _currentLevel.Reset(level);
  level->Initialize();

  // The marker only locates the player's object; the controller is then looked up on that same
  // object by its interface.
  SnakePlayerComponent* marker = root->GetComponentInChildren<SnakePlayerComponent>();
  IPlayerController* player = marker ? marker->Owner().GetComponent<IPlayerController>() : nullptr;
  if (!player) {
    platform::Log::Error("#FATAL ERROR# Level " + std::to_string(levelNumber) + ": '" + path +
                         (marker ? "' has a player marker without a player controller"
                                 : "' has no active player marker (SnakePlayerComponent)"));
    DisposeLevel();
    return false;
  }
  _player.Reset(player);

  const game::LevelModel& model = level->LevelModel();
  player->SpawnAndInitilizeRecording(model.snakeInitialPosition, platform::math::Euler(model.snakeInitialRotation));
  if (GameplaySystem* run = GameplaySystem::Instance())
    for (const ObjectiveModel& objective : model.objectives) run->AddObjective(objective);
  SetupStatistics(*level);
  if (TimeCounter* countdown = TimeCounter::Instance()) {
    // The countdown is loaded with the level's full time but left paused, so other code has to
    // resume it before the time runs.
    countdown->Initialize(static_cast<float>(model.timeToCompleteLevel));
    countdown->Pause();
  }
  platform::Log::Info("Level " + std::to_string(levelNumber) + " built from '" + path + "'");
  return true;
}

void LevelRunner::SetupStatistics(const LevelBehaviour& level) {
  LevelStatistics& s = LevelStatistics::Instance();
  const game::LevelModel& model = level.LevelModel();
  // LevelStart must come first: it clears the whole record and would wipe whatever was filled in
  // before it. Without a GameSystem the win streak stays at 0 and the booster list stays empty.
  s.LevelStart();
  s.SetStartTime();
  s.levelId = model.Name;
  s.ordinal = model.order;
  s.levelTime = model.timeToCompleteLevel;
  s.AddInitialObjectives(model.objectives);
  if (GameSystem* shell = GameSystem::Instance()) {
    s.winsteakTier = shell->PlayerModel.CurrentWinStreak;
    s.AddPregameBoosters(shell->PlayerModel.PreGameSelectedBoosters);
  }
}

void LevelRunner::Tick(float deltaTime) {
  if (LevelBehaviour* level = _currentLevel.Get()) level->Tick(deltaTime);
}

void LevelRunner::Dispose() { DisposeLevel(); }

}  // namespace game
