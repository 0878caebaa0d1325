/*
 * Runs the game's outer loop: it owns the player's record, picks the music and moves between the
 * menu and level scenes. OnCreated claims the global instance and loads the record; the other
 * lifecycle methods do their work only in the object that won that claim. Scene changes are
 * routines that show the loading curtain, wait, load and then start what the new scene needs.
 * Progress is changed through the record service and written out when a scene unloads, on quit and
 * on destruction, if anything is unsaved.
 */
#include "game/gameplay/shell/GameSystem.h"

#include "game/core/IGameTutorial.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/LevelsUtil.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"

namespace game {

using platform::Engine;

void PricesDatabase::Describe(platform::serial::Fields<PricesDatabase>& f) {
  // A negative cost would pay the player for buying.
  f("continueLevelCoinsCost", &PricesDatabase::continueLevelCoinsCost, platform::serial::Range(0, PlayerModel::MAX_COINS));
  f("rechargeLivesCost", &PricesDatabase::rechargeLivesCost, platform::serial::Range(0, PlayerModel::MAX_COINS));
  // Starts at 1 although the costs above may be 0: a recharge may be free, but it has to give at
  // least one life.
  f("totalLivesRecharged", &PricesDatabase::totalLivesRecharged, platform::serial::Range(1, 1000));
}

void LivesDatabase::Describe(platform::serial::Fields<LivesDatabase>& f) { f("MaxLives", &LivesDatabase::MaxLives, platform::serial::Range(1, 1000)); }

void GameSystem::Describe(platform::serial::Fields<GameSystem>& f) {
  f("AutoPlay", &GameSystem::AutoPlay);
  f("AutoPlayLevel", &GameSystem::AutoPlayLevel);
  f("pricesDatabase", &GameSystem::pricesDatabase);
}

GameSystem* GameSystem::Instance() { return platform::Instance<GameSystem>::Get(); }

void GameSystem::OnCreated() {
  if (!platform::Instance<GameSystem>::Claim(*this, true)) return;
  // Remembered because a refused duplicate still gets its lifecycle calls, and it must neither
  // drive the tutorial nor save a record it did not load.
  _claimed = true;
  // Loaded before this object is offered as the record owner, so whoever finds it through
  // IPlayerRecordOwner meets a filled record.
  _recordService.Load();
  platform::Instance<IPlayerRecordOwner>::Serve(*this);
  // What changed and was not saved at a save point is saved when a scene is left.
  _sceneUnloadedListener =
      Owner().GetEngine().AddSceneUnloadedListener([this](platform::Scene&) { _recordService.SaveIfDirty(); });
  // The end-of-level event names objectives after the current theme's collectables.
  LevelStatistics::CollectableNameOf = [](int element) -> std::optional<std::string> {
    if (const CollectableModel* model = CollectableSystem::Instance()->GetById(element)) return model->Name;
    return std::nullopt;
  };
}

void GameSystem::OnStart() {
  if (!_claimed) return;
  platform::Time::SetTargetFrameRate(60);
  // AutoPlay goes straight to the level run of the current scene, with no curtain and no scene
  // load.
  if (AutoPlay) {
    // A level started directly still plays its own music; only the menu's is skipped.
    PlayLevelMusic(AutoPlayLevel);
    if (GameplaySystem* run = GameplaySystem::Instance()) run->RunLevelInRunner(AutoPlayLevel);
    else platform::Log::Error("#FATAL ERROR# AutoPlay: no level run in the scene");
  } else {
    PlayMenuMusic();
  }
  if (IGameTutorial* tutorial = IGameTutorial::Current()) tutorial->Initialize();
}

// Without the claim check a duplicate would tick the tutorial a second time in the same frame.
void GameSystem::OnFrame() {
  if (!_claimed) return;
  if (IGameTutorial* tutorial = IGameTutorial::Current()) tutorial->Tick(platform::Time::DeltaTime());
}

void GameSystem::OnApplicationQuit() {
  if (_claimed) _recordService.SaveIfDirty();
}

void GameSystem::OnDestroyed() {
  if (_claimed) {
    // The listener captures this object, so it has to be gone before the object is; the save that
    // follows covers changes made since the last scene unload.
    _sceneUnloadedListener.Dispose();
    _recordService.SaveIfDirty();
    platform::Instance<IPlayerRecordOwner>::Release(*this);
  }
  platform::Instance<GameSystem>::Release(*this);
}

// Falls back to the built-in values when no price asset is set. The fallback is static so that the
// returned reference stays valid after the call.
const PricesDatabase& GameSystem::Prices() const {
  static const PricesDatabase defaults;
  return pricesDatabase ? *pricesDatabase : defaults;
}

// Does nothing without a shell or an audio system. The track depends on the difficulty of the
// player's current level, so the menu already hints at a hard level ahead.
void GameSystem::PlayMenuMusic() {
  GameSystem* shell = Instance();
  AudioSystem* audio = AudioSystem::Instance();
  if (!shell || !audio) return;
  const int level = shell->PlayerModel.CurrentLevel;
  const int difficulty = LevelsUtil::GetLevelDifficulty(std::to_string(level));
  const std::string_view music = difficulty >= 1 ? AudioClipConstants::MUSIC_MENU_HARD : AudioClipConstants::MUSIC_MENU;
  platform::Log::Info("#Audio# Menu music at level " + std::to_string(level) + ": " + std::string(music));
  audio->MusicService()->PlayMusicInLoop(music);
}

void GameSystem::PlayLevelMusic(int level) {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  const std::string_view music = LevelMusic(level);
  platform::Log::Info("#Audio# Level " + std::to_string(level) + " music: " + std::string(music));
  audio->MusicService()->PlayMusicInLoop(music);
}

// A level of non-zero difficulty gets the hard track. For the rest, integer division keeps one
// track for four levels: 4 to 7 give 1, 8 to 11 give 2, and the remainder wraps round at the end
// of the list. Levels 1 to 3 give 0, so the first group is one level shorter when counting from 1.
std::string_view GameSystem::LevelMusic(int level) {
  if (LevelsUtil::GetLevelDifficulty(std::to_string(level)) != 0) return AudioClipConstants::MUSIC_GAMEPLAY_HARD;
  const auto& list = AudioClipConstants::MUSIC_GAMEPLAY;
  return list[static_cast<size_t>((level / 4) % static_cast<int>(list.size()))];
}

// On success the curtain is left showing, because lifting it is up to the level run. The run is
// looked up after the load, since it has to be the one in the level scene.
platform::Routine GameSystem::LaunchNextLevel() {
  if (LoadingScreen* curtain = LoadingScreen::Instance()) curtain->Show(nullptr, true);
  co_await platform::WaitSeconds(0.5f);
  co_await platform::WaitOperation(Engine::Get().LoadSceneAsync(std::string(LEVEL_SCENE)));
  co_await platform::WaitNextFrame();
  const int level = PlayerModel.CurrentLevel;
  PlayLevelMusic(level);
  if (GameplaySystem* run = GameplaySystem::Instance()) {
    run->RunLevelInRunner(level);
  } else {
    // Without a level run nothing would ever lift the curtain: go back to the menu.
    platform::Log::Error("#FATAL ERROR# GameplaySystem not found in scene '" + std::string(LEVEL_SCENE) +
                         "'; going back to the menu");
    GoToMenu();
  }
}

platform::Routine GameSystem::EnterMenu() {
  if (LoadingScreen* curtain = LoadingScreen::Instance()) curtain->Show(nullptr, true);
  co_await platform::WaitSeconds(3.0f);
  co_await platform::WaitOperation(Engine::Get().LoadSceneAsync(std::string(MENU_SCENE)));
  co_await platform::WaitSeconds(0.2f);
  // Looked up again rather than kept from the start of the routine: a pointer held across the
  // scene load could refer to an object that no longer exists.
  if (LoadingScreen* curtain = LoadingScreen::Instance()) curtain->Hide();
  PlayMenuMusic();
}

// Returns without waiting for the level: the load and the start happen over later frames.
void GameSystem::PlayNextLevel() { StartRoutine(LaunchNextLevel()); }

void GameSystem::GoToMenu() { StartRoutine(EnterMenu()); }

// Stops counting at 3: a streak of 2 still passes the check and becomes 3, and from then on
// further wins change nothing.
void GameSystem::AddWinStreak() {
  if (PlayerModel.CurrentWinStreak > 2) return;
  _recordService.Change<ProgressSection>("win streak", [](ProgressSection& p) { ++p.CurrentWinStreak; });
}

void GameSystem::ResetWinStreak() {
  _recordService.Change<ProgressSection>("win streak reset", [](ProgressSection& p) { p.CurrentWinStreak = 0; });
}

// Adds to what is already waiting: 2 pending stars and 3 new ones make 5.
void GameSystem::AddPendingStars(int levelStarsAchieved) {
  _recordService.Change<PendingRewardsSection>("level stars",
                                               [levelStarsAchieved](PendingRewardsSection& p) { p.PendingStars += levelStarsAchieved; });
}

// Can be called with no runner in the scene: it tries the claimed one, then searches the engine,
// and creates an object for it as a last resort.
RoutineRunner& RoutineRunner::Instance() {
  if (RoutineRunner* known = platform::Instance<RoutineRunner>::Get()) return *known;
  Engine& engine = Engine::Get();
  if (RoutineRunner* found = engine.FindObjectOfType<RoutineRunner>()) return *found;
  return engine.CreateObject("RoutineRunner").AddComponent<RoutineRunner>();
}

void RoutineRunner::OnCreated() { platform::Instance<RoutineRunner>::Claim(*this); }

void RoutineRunner::OnDestroyed() { platform::Instance<RoutineRunner>::Release(*this); }

// More than one event system means another exists besides the expected one, so this component's
// whole object is destroyed, not just the component.
void PreventDuplicateEventSystem::OnCreated() {
  if (Owner().GetEngine().FindObjectsOfType<platform::ui::EventSystem>().size() > 1) Owner().GetEngine().Destroy(Owner());
}

}  // namespace game
