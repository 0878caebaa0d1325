/*
 * Takes one level attempt from an empty state to its end, with the attempt's phase held in _state.
 * RunLevelInRunner clears the old attempt, has the runner build the level and starts
 * StartSequence, which ends by setting Running. Collected elements then come in twice, once when
 * their icon takes off and once when it lands, and both calls lead to CheckWin. CheckWin and
 * EndWithCause accept an end just in StartSequence or Running and change _state at once, so the
 * first end shuts out later ones. Both then start EndOfLevelWait, which fills the statistics,
 * waits for icons in flight and opens the win or lose menu.
 */
#include "game/gameplay/shell/GameplaySystem.h"

#include "framework/services/telemetry/BiGameEventUseCases.h"
#include "game/core/ILevelStartRewards.h"
#include "game/core/IPlayerController.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/boosters/ParabolaMover.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/LoadingScreen.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/gameplay/shell/CoreService.h"
#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/shell/LevelRunner.h"
#include "game/gameplay/shell/LevelStatistics.h"
#include "game/gameplay/snake/SnakeController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Ref;
using platform::Transform;
using platform::Vec3;

namespace {
// Without an audio system the sound is skipped, so a level can be run in a scene that has none.
void PlaySound(std::string_view name) {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(name);
}
}  // namespace

GameplaySystem* GameplaySystem::Instance() { return platform::Instance<GameplaySystem>::Get(); }

// Lists the fields that are set from scene data. The state of an attempt, such as _objectives and
// _state, is left out because RunLevelInRunner rebuilds it.
void GameplaySystem::Describe(platform::serial::Fields<GameplaySystem>& f) {
  f("_objectivesWidget", &GameplaySystem::_objectivesWidget);
  f("_gameplayUI", &GameplaySystem::_gameplayUI);
  f("_joystickCanvas", &GameplaySystem::_joystickCanvas);
  f("_trainIntroDistance", &GameplaySystem::_trainIntroDistance);
  f("_startLevelTitle", &GameplaySystem::_startLevelTitle);
  f("_joystickPositionBehaviour", &GameplaySystem::_joystickPositionBehaviour);
}

// An instance that fails to claim the slot stops here, before it can serve as the ILevelRun that
// the level's parts reach.
void GameplaySystem::OnCreated() {
  if (!platform::Instance<GameplaySystem>::Claim(*this)) return;
  platform::Instance<ILevelRun>::Serve(*this);
  SetFloatingJoystick(true);
}

// Mirrors OnCreated: an instance that does not hold the slot must leave the boosters, the runner
// and the registrations of the one that does alone. Boosters are cancelled and the runner disposed
// while this object can still be reached through both registrations.
void GameplaySystem::OnDestroyed() {
  if (Instance() != this) return;
  BoosterAsset::CancelAll();
  if (game::LevelRunner* runner = _runner.Get()) runner->Dispose();
  platform::Instance<ILevelRun>::Release(*this);
  platform::Instance<GameplaySystem>::Release(*this);
}

// Ticks the countdown before the runner, so the level's parts see this frame's time. It reads
// _runner directly instead of calling LevelRunner(), which would search the scene on every frame
// while there is no runner.
void GameplaySystem::OnFrame() {
  const float dt = platform::Time::DeltaTime();
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Tick(dt);
  if (game::LevelRunner* runner = _runner.Get()) runner->Tick(dt);
}

// Searches the scene on first use and keeps the result. When nothing is found the reference stays
// empty, so the next call searches again and callers must handle null.
game::LevelRunner* GameplaySystem::LevelRunner() {
  if (!_runner) _runner.Reset(Owner().GetEngine().FindObjectOfType<game::LevelRunner>());
  return _runner.Get();
}

// Null until a runner exists and has a current level; callers have to check for it.
const LevelModel* GameplaySystem::GetLevelModel() {
  game::LevelRunner* runner = LevelRunner();
  LevelBehaviour* level = runner ? runner->CurrentLevel() : nullptr;
  return level ? &level->LevelModel() : nullptr;
}

// Everything left from the last attempt goes before the build starts, so objectives added from
// here on belong to the new level. The old start sequence is stopped too, or it could go on moving
// a camera and a snake that are being replaced.
bool GameplaySystem::RunLevelInRunner(int level) {
  _levelCompleted = false;
  _levelStarted = false;
  _objectives = {};
  _player.Reset();
  StopRoutine(_startSequence);
  if (!LevelRunner()) {
    platform::Log::Error("#FATAL ERROR# LevelRunner not found in scene");
    Abandon(level);
    return false;
  }
  // The player and _levelStarted are set after a successful build only. After a failed one
  // _levelStarted stays false, so StartLevel and the element calls do nothing.
  if (!_runner->RunLevel(level)) {
    Abandon(level);
    return false;
  }
  _player.Reset(_runner->Player());
  // Must be set before StartLevel, which returns at once without it.
  _levelStarted = true;
  StartLevel();
  return true;
}

// Common exit for a level that cannot be played. With a shell the menu is loaded; without one
// there is nowhere to go, so the curtain is lifted to keep the screen from staying covered.
void GameplaySystem::Abandon(int level) {
  _state = LevelState::Idle;
  _objectives.clear();
  if (GameSystem* shell = GameSystem::Instance()) {
    platform::Log::Error("Level " + std::to_string(level) + " cannot be played; going back to the menu");
    shell->GoToMenu();
  } else if (LoadingScreen* curtain = LoadingScreen::Instance()) {
    curtain->Hide();
  }
}

// Can be called again for a level that is already built: the running sequence is stopped first, so
// two of them never move the same snake and camera.
void GameplaySystem::StartLevel() {
  if (!_levelStarted || !Player()) return;
  StopRoutine(_startSequence);
  // The sequence proper begins once the player's snake is laid out (see StartSequence).
  _state = LevelState::Idle;
  _startSequence = StartRoutine(StartSequence());
}

platform::Routine GameplaySystem::StartSequence() {
  namespace tween = platform::tween;
  // This pointer is used across the waits below, so Player() is asked again after the long ones
  // and the routine ends when the player is gone.
  IPlayerController* player = Player();
  SetFloatingJoystick(false);
  // The player waits out the sequence where it was placed, whatever the move input says.
  player->SetStopped(true);
  // A snake lays out its chain after its first physics step and applies its starting
  // level then, zoom included. The sequence waits for that, so it glides the real head and
  // tail and returns the camera to the zoom of that level, measured on the authored view.
  if (auto* snake = dynamic_cast<SnakeController*>(player)) {
    // The snake may be destroyed during the wait. The reference then turns empty and ends the
    // loop, where a plain pointer would dangle.
    Ref<SnakeController> waited(snake);
    while (waited && !waited->SegmentsInitialized()) co_await platform::WaitNextFrame();
    if (!Player()) co_return;
  }
  // From here on the level counts as being played, so a win or a loss is accepted even before the
  // player is released.
  _state = LevelState::StartSequence;
  if (ILevelHud* ui = Hud()) ui->InitializeUI();
  // The authored zoom is read before it is halved, because the tween at the end returns to these
  // values. A follow offset of (0, 20, -12) becomes (0, 10, -6) for the glide and then goes back.
  const bool orthographic = player->IsCameraOrthographic();
  const float size = player->CameraOrthographicSize();
  const Vec3 offset = player->CameraFollowOffset();
  if (orthographic) player->CameraOrthographicSize(size * 0.5f);
  else player->CameraFollowOffset(offset * 0.5f);
  Ref<Transform> head(player->Visual());
  Ref<Transform> tail(player->LastSegmentVisual());
  // Both places are taken before either part is moved; they are the targets of the glides below.
  // With the default distance of 10, a head at local z 0 starts at z -10 and glides forward to 0.
  const Vec3 headPlace = head ? head->LocalPosition() : Vec3(0);
  const Vec3 tailPlace = tail ? tail->LocalPosition() : Vec3(0);
  const Vec3 back = Vec3(0, 0, 1) * _trainIntroDistance;
  if (head) head->SetLocalPosition(headPlace - back);
  // A snake of one piece has the same transform as head and tail. It is skipped here and below, so
  // that it gets one glide and not two.
  if (tail && tail != head) tail->SetLocalPosition(tailPlace - back);
  // One frame passes with the snake pulled back and the camera zoomed in before the curtain goes
  // up, so the jump into that pose is not seen.
  co_await platform::WaitNextFrame();

  if (LoadingScreen* curtain = LoadingScreen::Instance()) curtain->Hide();
  if (IObjectivesView* widget = _objectivesWidget.Get()) co_await widget->ShowObjectives(_objectives);
  if (ILevelHud* ui = Hud()) co_await ui->ShowBoosterBanner();

  // The rewards may call back inside the call, later, or (if their scene goes first)
  // never; the flag outlives this routine either way.
  auto spawned = std::make_shared<bool>(false);
  if (ILevelStartRewards* rewards = ILevelStartRewards::Current())
    rewards->SpawnRewards([spawned] { *spawned = true; });
  else *spawned = true;
  while (!*spawned) co_await platform::WaitNextFrame();

  // The glides go on while the sequence waits half a second; each dies with its transform.
  if (head) tween::LocalMove(*head, headPlace, 1.0f).SetEase(tween::Ease::OutCubic);
  if (tail && tail != head) tween::LocalMove(*tail, tailPlace, 1.0f).SetEase(tween::Ease::OutCubic);
  // The zoom starts half a second into the one-second glides and lasts a second itself, so the
  // player is released about 1.5 seconds after the rewards are done.
  co_await platform::WaitSeconds(0.5f);

  if (Transform* title = _startLevelTitle.Get()) title->Owner().SetActive(true);
  if (!Player()) co_return;
  // The zoom goes through the player (its camera rig); the tween dies with the level run.
  tween::Tween zoom;
  if (orthographic) {
    zoom = tween::To([this] { return Player() ? Player()->CameraOrthographicSize() : 0.0f; },
                     [this](float v) { if (IPlayerController* p = Player()) p->CameraOrthographicSize(v); }, size, 1.0f);
  } else {
    zoom = tween::To([this] { return Player() ? Player()->CameraFollowOffset() : Vec3(0); },
                     [this](const Vec3& v) { if (IPlayerController* p = Player()) p->CameraFollowOffset(v); }, offset, 1.0f);
  }
  // The co_await below holds the routine until the zoom has ended, so play begins with the camera
  // at its authored view.
  zoom.SetEase(tween::Ease::OutCubic).SetTarget(*this);
  co_await tween::WaitForTween(zoom);

  // A level that ended during the sequence stays ended.
  if (_state != LevelState::StartSequence || !Player()) co_return;
  // The release: joystick, player and countdown start together, and Running is set last.
  SetFloatingJoystick(true);
  Player()->OnEndOfStartSequence();
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Resume();
  _state = LevelState::Running;
}

// Stores a copy, because the counts are changed during play and the level's own model must keep
// its authored numbers.
void GameplaySystem::AddObjective(const ObjectiveModel& objectiveModel) { _objectives.push_back(objectiveModel.ShallowCopy()); }

// Counts an icon as it takes off, so the win is decided without waiting for it to land. With 6
// elements to collect and 1 in flight, 5 remain. If two objectives share an element number, the
// first one takes the count. A negative element is ignored.
void GameplaySystem::StartElementCollecting(int element) {
  if (element < 0 || !_levelStarted) return;
  for (ObjectiveModel& o : _objectives) {
    if (o.ElementNumber != element) continue;
    ++o.FlyingElementCount;
    break;
  }
  CheckWin();
}

// The landing that follows StartElementCollecting. Coins and railway items go to the pending
// rewards and touch no objective. For an objective both counts drop by one, so what remains is
// unchanged: 6 less 1 in flight is 5, and so is 5 less 0. Icons that land after the level has
// ended are still counted.
void GameplaySystem::ElementArrived(int element) {
  if (!_levelStarted) return;
  if (element == VondleGameConstants::ELEMENT_EXPRESSRAILWAY) {
    AddPendingRailwayExpress(1);
    return;
  }
  if (element == VondleGameConstants::ELEMENT_COIN) {
    AddPendingCoins(1);
    return;
  }
  for (ObjectiveModel& o : _objectives) {
    if (o.ElementNumber != element) continue;
    --o.ElementCount;
    --o.FlyingElementCount;
    if (IObjectivesView* widget = _objectivesWidget.Get()) widget->UpdateElement(element);
    break;
  }
  if (!_levelCompleted) CheckWin();
}

// Wins when no objective is left open; an empty list therefore wins at the first call made during
// play.
void GameplaySystem::CheckWin() {
  // One end per attempt: nothing is decided while the level is not being played.
  if (_state != LevelState::StartSequence && _state != LevelState::Running) return;
  for (const ObjectiveModel& o : _objectives)
    if (!o.IsCompleted()) return;
  PlaySound(AudioClipConstants::COMPLETE_LEVEL_WIN);
  _levelCompleted = true;
  // Set before the player and the shell are told, so a loss reported from inside those calls is
  // ignored.
  _state = LevelState::Won;
  if (IPlayerController* player = Player()) player->Win();
  if (GameSystem* shell = GameSystem::Instance()) {
    shell->AddPendingStars(LevelStarsAchieved);
    shell->AddWinStreak();
  }
  LevelStatistics::Instance().endReason = 0;
  // The cause is just a filler for a win. The end time keeps the win menu back for at least a
  // second, even with no icon in flight.
  StartRoutine(EndOfLevelWait(true, eLOSE_CAUSE::TIME_UP, platform::Time::TimeSinceStart() + 1.0));
}

// Counterpart of CheckWin for a loss. The state changes first, so of two causes in the same frame
// the first one counts. A minimum end time of 0 means that the lose menu waits for nothing but the
// icons.
void GameplaySystem::EndWithCause(eLOSE_CAUSE loseCause) {
  if (_state != LevelState::StartSequence && _state != LevelState::Running) {
    platform::Log::Info("GameplaySystem: a loss while the level is not being played is ignored");
    return;
  }
  _state = LevelState::Lost;
  PlaySound(AudioClipConstants::COMPLETE_LEVEL_LOSE);
  if (IPlayerController* player = Player()) player->Lose();
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Pause();
  LevelStatistics::Instance().endReason = static_cast<int>(loseCause);
  StartRoutine(EndOfLevelWait(false, loseCause, 0));
}

platform::Routine GameplaySystem::EndOfLevelWait(bool won, eLOSE_CAUSE cause, double minimumEndTime) {
  if (IPlayerController* player = Player()) player->SetStopped(true);
  TimeCounter* countdown = TimeCounter::Instance();
  if (countdown) countdown->Pause();

  {
    const LevelModel* level = GetLevelModel();
    platform::Log::Info("GameplaySystem: level " + (level ? level->Name : std::string("?")) + (won ? " won" : " lost") +
                        (won ? std::string() : std::string(", cause ") + LoseCauseText(cause)));
  }
  LevelStatistics& s = LevelStatistics::Instance();
  // The statistics are filled before the first wait, so they describe the moment of the end. Time
  // left is cut to whole seconds: 12.9 becomes 12. LevelEnd comes last, when the other values are
  // in place.
  s.SetObjectivesLeft(_objectives);
  s.timeLeft = countdown ? static_cast<int>(countdown->CurrentTime) : 0;
  s.distanceTraveled = Player() ? Player()->DistanceTraveled() : 0;
  s.SetEndTime();
  s.LevelEnd();

  auto flying = [] {
    ParabolaMover* parabola = ParabolaMover::Instance();
    UIElementMover* icons = UIElementMover::Instance();
    return (parabola && parabola->HasPendingElements()) || (icons && icons->PendingElements() > 0);
  };
  // Checks ten times a second and gives up after about three seconds, so an icon that never lands
  // cannot hold back the menu.
  float waited = 0;
  while (flying() && waited < 3.0f) {
    co_await platform::WaitSeconds(0.1f);
    waited += 0.1f;
  }
  DisableJoystick();
  if (minimumEndTime > 0)
    while (platform::Time::TimeSinceStart() <= minimumEndTime) co_await platform::WaitSeconds(0.1f);

  if (won) {
    WinContinuation();
  } else if (ILevelHud* ui = Hud()) {
    ui->ShowLose(cause);
  }
}

// The record moves on here and not in CheckWin, so the level number rises just before the win menu
// opens. A win at level 9 makes it 10, and from 10 on it stays. The goal is compared before and
// after the change: 2 to 3 sends an event, 4 to 5 does not.
void GameplaySystem::WinContinuation() {
  if (PlayerRecordService* records = PlayerRecordService::Instance()) {
    if (records->Record().CurrentLevel <= 9) {
      const std::string goal = GetCurrentGoal();
      records->Change<ProgressSection>("level won", [](ProgressSection& progress) { ++progress.CurrentLevel; });
      if (GetCurrentGoal() != goal) SendGoalEvent();
    }
  }
  if (ILevelHud* ui = Hud()) ui->ShowWin();
}

void GameplaySystem::AddPendingCoins(int amount) {
  PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return;
  // The doubling is settled at the moment of collecting: one coin adds 2 while CoinsX2Active is
  // set, and 1 otherwise.
  const int coins = records->Record().CoinsX2Active ? amount * 2 : amount;
  records->Change<PendingRewardsSection>("coin collected", [coins](PendingRewardsSection& p) { p.PendingCoins += coins; });
  if (ILevelHud* ui = Hud()) ui->UpdatePendingCoins();
}

void GameplaySystem::AddPendingRailwayExpress(int amount) {
  if (PlayerRecordService* records = PlayerRecordService::Instance())
    records->Change<PendingRewardsSection>("express railway item collected",
                                           [amount](PendingRewardsSection& p) { p.PendingExpressRailwayItems += amount; });
  if (ILevelHud* ui = Hud()) ui->UpdateExpressRailwayCounter();
}

// Coins fly to the HUD's counter, other elements to their entry in the objectives widget. Null
// when that part of the HUD is absent.
Transform* GameplaySystem::IsTargetElement(int element) {
  if (!_levelStarted) return nullptr;
  if (element == VondleGameConstants::ELEMENT_COIN) return Hud() ? Hud()->TargetForCoins() : nullptr;
  IObjectivesView* widget = _objectivesWidget.Get();
  return widget ? widget->GetTargetForElement(element) : nullptr;
}

void GameplaySystem::ContinuePlayingLevel() {
  // Only a lost level continues; the continued level can be won or lost again.
  if (_state != LevelState::Lost) return;
  _state = LevelState::Running;
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Resume();
  EnableJoystick();
  // Icons that landed after the loss may have completed the objectives while CheckWin was refusing
  // to decide, so the question is asked again now.
  CheckWin();
}

// Resets the whole pending section to its defaults, not just the coins.
void GameplaySystem::LoseItems() {
  if (PlayerRecordService* records = PlayerRecordService::Instance())
    records->Change<PendingRewardsSection>("level items lost", [](PendingRewardsSection& p) { p = {}; });
}

// Halts the countdown and the input but does not stop the player; PauseGameplay does that as well.
void GameplaySystem::Pause() {
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Pause();
  DisableJoystick();
}

void GameplaySystem::PauseGameplay() {
  DisableJoystick();
  if (IPlayerController* player = Player()) player->SetStopped(true);
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Pause();
}

// Undoes PauseGameplay. Neither of them touches _state, so a level paused in Running is still in
// Running.
void GameplaySystem::ResumeGameplay() {
  if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Resume();
  if (IPlayerController* player = Player()) player->SetStopped(false);
  EnableJoystick();
}

void GameplaySystem::SetFloatingJoystick(bool enabled) {
  if (IJoystickSwitch* joystick = _joystickPositionBehaviour.Get()) joystick->SetEnableJoystick(enabled);
}

void GameplaySystem::EnableJoystick() {
  SetFloatingJoystick(true);
  SetJoystickInteractive(true);
}

void GameplaySystem::DisableJoystick() {
  SetFloatingJoystick(false);
  SetJoystickInteractive(false);
}

// Does nothing without a canvas, or when the canvas has no component that can switch its
// interaction.
void GameplaySystem::SetJoystickInteractive(bool interactive) {
  platform::SceneObject* canvas = _joystickCanvas.Get();
  IJoystickInteraction* disabler = canvas ? canvas->GetComponent<IJoystickInteraction>() : nullptr;
  if (!disabler) return;
  if (interactive) disabler->Enable();
  else disabler->Disable();
}

// Levels 1 and 2 give _START, 3 to 6 PROGRESS_1, 7 to 9 PROGRESS_2 and 10 upwards PROGRESS_3.
// WinContinuation compares these strings, so a moved limit also moves the level at which the event
// is sent.
std::string GameplaySystem::GetCurrentGoal() {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  if (!records) return "_START";
  const int level = records->Record().CurrentLevel;
  if (level < 3) return "_START";
  if (level <= 6) return "PROGRESS_1";
  if (level <= 9) return "PROGRESS_2";
  return "PROGRESS_3";
}

// Takes no goal as an argument, so it is called after the record has changed. Without a login the
// event is dropped, not kept for later.
void GameplaySystem::SendGoalEvent() {
  CoreService& core = CoreService::Instance();
  if (!core.LoggedIn()) return;
  if (auto useCases = core.Resolve<framework::BiGameEventUseCases>()) useCases->EnqueueGoalEvent();
}

}  // namespace game
