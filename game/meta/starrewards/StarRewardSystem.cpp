/*
 * Turns earned stars into chest progress and rewards, and plays those rewards on the menu.
 * AddStars changes the player record, saves it and then tells the listener found in OnStart. The
 * menu view answers by opening the chest widget, whose animation event starts the reward's show;
 * when that ends, the completion callback runs back to the system and the chest closes. The record
 * holds the lasting state, while the listener and the completion flag live only as long as the
 * component.
 */
#include "game/meta/starrewards/StarRewardSystem.h"

#include <algorithm>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/UIElementMover.h"
#include "game/meta/lives/LivesSystem.h"
#include "game/meta/menus/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/media/Animator.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Slider.h"

namespace game {

namespace {
constexpr int64_t TICKS_PER_DAY = 86'400 * platform::WallClock::TICKS_PER_SECOND;
// May be null. ResetIfNewDay, AddStars and RemainingStars test for that; ShowProgress and
// GrantReward rely on their caller having done so.
PlayerRecordService* Records() { return PlayerRecordService::Instance(); }
// Midnight UTC of the day of `ticks` (ticks count from a midnight).
int64_t DayOf(int64_t ticks) { return ticks - ticks % TICKS_PER_DAY; }
}  // namespace

void StarRewardSystem::Describe(platform::serial::Fields<StarRewardSystem>& f) {
  f("_initialStars", &StarRewardSystem::_initialStars);
  f("_coinRewards", &StarRewardSystem::_coinRewards);
  f("_boosterRewards", &StarRewardSystem::_boosterRewards);
}

StarRewardSystem* StarRewardSystem::Instance() { return platform::Instance<StarRewardSystem>::Get(); }

// Serving IStarRewards depends on winning the claim, so a second instance does not take over the
// role.
void StarRewardSystem::OnCreated() {
  if (platform::Instance<StarRewardSystem>::Claim(*this)) platform::Instance<IStarRewards>::Serve(*this);
}

void StarRewardSystem::OnDestroyed() {
  platform::Instance<IStarRewards>::Release(*this);
  platform::Instance<StarRewardSystem>::Release(*this);
}

// The order matters: the listener must be known and the star count corrected before ResetIfNewDay,
// which reports both the level and its requirement.
void StarRewardSystem::OnStart() {
  _listener = Owner().GetComponent<IStarRewardListener>();
  if (_initialStars < 1) {
    platform::Log::Error("#StarRewards# the first chest asks for " + std::to_string(_initialStars) + " stars: it asks for 1");
    _initialStars = 1;
  }
  ResetIfNewDay();
}

// With 3 initial stars, chest 1 asks for 3 and chest 7 for 9. The floor of 1 keeps the division in
// ShowProgress valid for low levels.
int StarRewardSystem::RequiredStarsForLevel(int level) const { return std::max(1, level + _initialStars - 1); }

// Chest 2 with 1 star in it gives 4 - 1 = 3. Without a record the answer is the whole first chest.
int StarRewardSystem::RemainingStars() const {
  const PlayerRecordService* records = Records();
  if (!records) return RequiredStarsForLevel(1);
  const StarRewardData& d = records->Record().StarRewards;
  return RequiredStarsForLevel(d.Level) - d.Progress;
}

void StarRewardSystem::ResetIfNewDay() {
  PlayerRecordService* records = Records();
  if (!records) return;
  const StarRewardData& d = records->Record().StarRewards;
  // Cut down to midnight, so two times on one day compare equal, while 23:59 and 00:01 the next
  // morning differ by a full day.
  const int64_t today = DayOf(platform::WallClock::UtcNowTicks());
  // Only a later day resets: a clock set back does not reopen the day's first chest.
  if (d.LastResetTicks == 0 || today > DayOf(d.LastResetTicks) || d.Level < 1) {
    // Also reached by a record that was never reset (ticks 0) or holds a level below 1, so later
    // code can count on a level of at least 1.
    records->Change<StarRewardsSection>("star chests of a new day", [today](StarRewardsSection& s) {
      s.StarRewards = {1, 0, today};
    });
    records->Save();
  }
  // Reported on days without a reset too, so that a newly started view shows the stored chest.
  if (_listener) _listener->OnStarLevelChanged(d.Level, RequiredStarsForLevel(d.Level));
  ShowProgress();
}

// Needs a live record service; both callers have checked for one before they get here.
void StarRewardSystem::ShowProgress() {
  if (!_listener) return;
  const StarRewardData& d = Records()->Record().StarRewards;
  const int required = RequiredStarsForLevel(d.Level);
  // 2 stars of 4 give 0.5. The clamp covers stored progress above a requirement that content has
  // since lowered.
  const float fraction = std::clamp(static_cast<float>(d.Progress) / static_cast<float>(required), 0.0f, 1.0f);
  _listener->OnStarProgressChanged(d.Level, fraction, d.Progress, required);
}

// With 2 stars in chest 1, adding 10 makes 12 against a requirement of 3: one reward is granted
// and chest 2 starts at 0. Zero and negative amounts change nothing.
void StarRewardSystem::AddStars(int amount) {
  PlayerRecordService* records = Records();
  if (!records || amount <= 0) return;
  const StarRewardData& d = records->Record().StarRewards;
  // Level and new progress are worked out before the record changes, so the grant, the lambdas and
  // the listener call all use the same starting values.
  const int level = d.Level;
  const int progress = d.Progress + amount;
  StarReward reward;
  const bool full = progress >= RequiredStarsForLevel(level);
  if (full) {
    // The reward and the chest's move go into the record together (stars above the
    // requirement are dropped; one chest per call), and one save keeps both.
    reward = GrantReward(level);
    records->Change<StarRewardsSection>("star chest opened", [level](StarRewardsSection& s) {
      s.StarRewards.Level = level + 1;
      s.StarRewards.Progress = 0;
    });
    if (_listener) _listener->OnStarLevelChanged(level + 1, RequiredStarsForLevel(level + 1));
  } else {
    records->Change<StarRewardsSection>("stars", [progress](StarRewardsSection& s) { s.StarRewards.Progress = progress; });
  }
  // Comes after the record change, so when a chest has opened the view already gets the next
  // chest's empty bar.
  ShowProgress();
  records->Save();
  if (full) {
    // Cleared before the listener is called: a view without a chest widget completes at once, and
    // clearing the flag afterwards would wipe that out.
    _completedReward = false;
    if (_listener) _listener->OnStarReward(reward, [this] { _completedReward = true; });
    else _completedReward = true;
  }
}

// Grants by kind: lives through LivesSystem, boosters and coins through the record service. It
// neither saves nor moves the chest on; AddStars does both.
StarReward StarRewardSystem::GrantReward(int level) {
  PlayerRecordService& records = *Records();
  StarReward reward;
  // Chests 1, 7, 14, 21 and so on return here before the random stream is touched, so they do not
  // shift later draws.
  if (level == 1 || level % 7 == 0) {
    reward.Type = StarRewardType::InfiniteLives;
    LivesSystem::GrantInfiniteLives(INFINITE_LIVES_SECONDS);
    return reward;
  }
  platform::RandomStream& random = platform::Random::Meta();
  // Failing this test, or passing it with no unlocked booster to offer, leads to the coin draw
  // below.
  if (random.Value() >= 0.5f) {
    std::vector<std::shared_ptr<const BoosterAsset>> candidates;
    for (const auto& b : _boosterRewards)
      if (b && b->UnlockLevel <= records.Record().CurrentLevel) candidates.push_back(b.asset);
    if (!candidates.empty()) {
      reward.Type = StarRewardType::Booster;
      // The size is passed as the upper bound, so the index stays in the list because that bound
      // is exclusive.
      reward.Booster = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
      records.AddBoosters(reward.Booster->Type, 1, "star chest reward");
      return reward;
    }
  }
  reward.Type = StarRewardType::Coins;
  // An empty list still yields a coin reward, of 0, and the check below then credits nothing.
  reward.Coins = _coinRewards.empty() ? 0 : _coinRewards[static_cast<size_t>(random.Range(0, static_cast<int>(_coinRewards.size())))];
  if (reward.Coins > 0) records.Credit(reward.Coins, "star chest reward");
  return reward;
}

// ---- the chest widget ----

void StarChestWidget::Describe(platform::serial::Fields<StarChestWidget>& f) {
  f("_progress", &StarChestWidget::_progress);
  f("_openImage", &StarChestWidget::_openImage);
  f("_closeImage", &StarChestWidget::_closeImage);
  f("_progressImage", &StarChestWidget::_progressImage);
}

// Puts the chest in its closed state whichever images the scene had active.
void StarChestWidget::OnCreated() { Close(); }

// 0.09 hides the bar and 0.1 shows it. While hidden, the slider keeps its last value.
void StarChestWidget::SetProgress(float progress) {
  const bool shown = progress >= 0.1f;
  if (platform::SceneObject* bar = _progressImage.Get()) bar->SetActive(shown);
  if (shown)
    if (platform::ui::Slider* slider = _progress.Get()) slider->SetValue(progress);
}

void StarChestWidget::OpenForReward(std::function<void()> onFinished) {
  if (platform::SceneObject* o = _openImage.Get()) o->SetActive(true);
  if (platform::SceneObject* c = _closeImage.Get()) c->SetActive(false);
  // Stored before the animation plays, so the end event finds it. A callback still waiting from an
  // earlier opening is replaced without being run.
  _onOpenFinished = std::move(onFinished);
  if (platform::Animator* animator = Owner().GetComponent<platform::Animator>()) animator->Play(OPEN_STATE);
}
bool StarChestWidget::OnEvent(const std::string& name, const std::string&) {
  if (name != OPEN_FINISHED_EVENT) return false;
  OnOpenAnimationFinished();
  return true;
}

void StarChestWidget::OnOpenAnimationFinished() {
  // Taken first: the callback may close the chest or open it again.
  auto finished = std::move(_onOpenFinished);
  // A moved-from std::function is in an unspecified state; clearing it makes a second end event do
  // nothing.
  _onOpenFinished = nullptr;
  if (finished) finished();
}

void StarChestWidget::Close() {
  if (platform::SceneObject* o = _openImage.Get()) o->SetActive(false);
  if (platform::SceneObject* c = _closeImage.Get()) c->SetActive(true);
  // Closing during the opening drops the waiting callback, so a late end event has nothing to run.
  _onOpenFinished = nullptr;
  // The state is played just where the animator has it and is not in it already, so closing a
  // closed chest does not restart it.
  if (platform::Animator* animator = Owner().GetComponent<platform::Animator>();
      animator && !animator->IsInState(CLOSED_STATE) && animator->HasState(CLOSED_STATE))
    animator->Play(CLOSED_STATE);
}

// ---- the main menu's view ----

void StarsChestToMainMenu::Describe(platform::serial::Fields<StarsChestToMainMenu>& f) {
  f("_widget", &StarsChestToMainMenu::_widget);
  f("_infiniteLivesSprite", &StarsChestToMainMenu::_infiniteLivesSprite);
  f("_coinSprite", &StarsChestToMainMenu::_coinSprite);
  f("_targetForIcons", &StarsChestToMainMenu::_targetForIcons);
}

void StarsChestToMainMenu::OnStarProgressChanged(int, float progress, int, int) {
  if (StarChestWidget* widget = _widget.Get()) widget->SetProgress(progress);
}

void StarsChestToMainMenu::OnStarReward(const StarReward& reward, std::function<void()> onComplete) {
  StarChestWidget* widget = _widget.Get();
  if (!widget) {
    // With no chest to open the show counts as over at once, so the caller is not left waiting.
    if (onComplete) onComplete();
    return;
  }
  // The callbacks run later, when the view may be gone. They hold this reference and look the view
  // up again each time.
  platform::Ref<StarsChestToMainMenu> self(this);
  widget->OpenForReward([self, reward, onComplete] {
    StarsChestToMainMenu* view = self.Get();
    if (!view) return;
    // The reward is in the record already: the flight only shows it.
    auto landed = [self, reward, onComplete] {
      if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService()) audio->SoundService()->PlaySound("Task_Complete");
      if (reward.Type == StarRewardType::Coins)
        if (MainMenu* menu = MainMenu::Instance()) menu->UpdateCoins();
      if (onComplete) onComplete();
      // Looked up after onComplete, since that callback may have destroyed the view.
      if (StarsChestToMainMenu* v = self.Get())
        if (StarChestWidget* w = v->_widget.Get()) w->Close();
    };
    UIElementMover* mover = UIElementMover::Instance();
    const std::string sprite = reward.Type == StarRewardType::InfiniteLives ? view->_infiniteLivesSprite
                               : reward.Type == StarRewardType::Booster && reward.Booster ? reward.Booster->Sprite
                                                                                          : view->_coinSprite;
    MainMenu* menu = MainMenu::Instance();
    // Coins fly to the menu's coin counter. Other rewards have no target and land at once, as do
    // coins when the menu, the mover or the start point is missing.
    platform::Transform* target = menu && reward.Type == StarRewardType::Coins ? menu->_targetCoins.Get() : nullptr;
    if (mover && view->_targetForIcons && target) mover->SpawnSprite(sprite, view->_targetForIcons.Get(), target, landed);
    else landed();
  });
}

void RegisterStarRewardComponents() {
  platform::ComponentRegistry::Register<StarRewardSystem>("StarRewardSystem");
  platform::ComponentRegistry::Register<StarChestWidget>("StarChestWidget");
  platform::ComponentRegistry::Register<StarsChestToMainMenu>("StarsChestToMainMenu");
}

}  // namespace game
