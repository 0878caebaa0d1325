#pragma once
// Builds one level at a time from its template "Snake - Levels/<n>": removes the previous
// one, places the player's snake, hands the objectives to the level run, fills the
// statistics and sets the countdown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Template;
}

namespace game {

class IPlayerController;

// On the root of a level template.
class LevelBehaviour : public platform::Component {
 public:
  game::LevelModel _levelModel;

  const game::LevelModel& LevelModel() const { return _levelModel; }
  void SetModel(const game::LevelModel& model) { _levelModel = model; }

  void Initialize() {}
  void Tick(float /*deltatime*/) {}
  void Dispose() {}

  static void Describe(platform::serial::Fields<LevelBehaviour>& f);
};

class LevelRunner : public platform::Component {
 public:
  static constexpr std::string_view LEVELS_FOLDER = "Snake - Levels";

  // Builds level `levelNumber`. False, with the reason logged, when its template is
  // missing, is not a level, or has no active player marker; no level is left then.
  bool RunLevel(int levelNumber);
  void Tick(float deltaTime);
  void Dispose();

  LevelBehaviour* CurrentLevel() const { return _currentLevel.Get(); }
  // The player found in the level built last.
  IPlayerController* Player() const { return _player.Get(); }

  static std::string LevelPath(int levelNumber);
  // The template of level `levelNumber`; none when there is none or it is a scene.
  static std::shared_ptr<const platform::Template> LevelTemplate(int levelNumber);
  // The numbers of the level templates there are, in order.
  static std::vector<int> LevelNumbers();
  static void SetupStatistics(const LevelBehaviour& level);

 private:
  void DisposeLevel();

  platform::Ref<LevelBehaviour> _currentLevel;
  platform::Ref<IPlayerController> _player;
};

}  // namespace game
