#pragma once
// The game-wide holder of the player record's service and owner of the flow between the
// menu scene and the level scene. It survives every scene change; LaunchNextLevel and
// EnterMenu are the only ways into a level and back.
#include <string_view>

#include "game/core/PlayerRecordService.h"
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace game {

struct PricesDatabase {
  int continueLevelCoinsCost = 900;
  int rechargeLivesCost = 500;
  int totalLivesRecharged = 3;
  static void Describe(platform::serial::Fields<PricesDatabase>& f);
};

struct LivesDatabase {
  int MaxLives = 15;
  static void Describe(platform::serial::Fields<LivesDatabase>& f);
};

class GameSystem : public platform::Component, public IPlayerRecordOwner {
  // Declared first: the record below lives in it.
  PlayerRecordService _recordService;

 public:
  static constexpr int FIRST_LEVEL_WITH_LIFE_COST = 2;
  static constexpr std::string_view MENU_SCENE = "Snake - Menu";
  static constexpr std::string_view LEVEL_SCENE = "Snake - LevelRunner";

  static GameSystem* Instance();

  // Developer switch: start level AutoPlayLevel as soon as the shell starts, in a scene
  // that has a level run, without the menu music.
  bool AutoPlay = false;
  int AutoPlayLevel = 1;
  platform::AssetRef<PricesDatabase> pricesDatabase;

  // Created and loaded with the shell, kept for the life of the process. Read it here;
  // change it through RecordService().
  const game::PlayerModel& PlayerModel = _recordService.Record();
  PlayerRecordService& RecordService() override { return _recordService; }

  // Routines; run them on the shell (it outlives the scenes they leave) or use the
  // Play/GoTo shorthands.
  platform::Routine LaunchNextLevel();
  platform::Routine EnterMenu();
  void PlayNextLevel();
  void GoToMenu();

  static void PlayMenuMusic();
  // The level music of a level number.
  static std::string_view LevelMusic(int level);
  // Plays it in a loop and logs the choice.
  static void PlayLevelMusic(int level);

  void AddWinStreak();
  void ResetWinStreak();
  void AddPendingStars(int levelStarsAchieved);

  // The price settings, or those of a new asset when none is set.
  const PricesDatabase& Prices() const;

  static void Describe(platform::serial::Fields<GameSystem>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnApplicationQuit() override;
  void OnDestroyed() override;

 private:
  bool _claimed = false;
  platform::Connection _sceneUnloadedListener;
};

// A lazily created host for routines of objects that cannot run their own; not kept
// across scene loads.
class RoutineRunner : public platform::Component {
 public:
  static RoutineRunner& Instance();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

// On a scene's UI event system: when created beside another loaded one, removes its own
// object, so one event system serves.
class PreventDuplicateEventSystem : public platform::Component {
 protected:
  void OnCreated() override;
};

}  // namespace game
