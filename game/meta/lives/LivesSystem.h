#pragma once
// The player's lives, 0 to the configured maximum. A life comes back every _lifeInterval
// seconds, also for the time away: the record keeps absolute UTC times (wall clock ticks),
// so the next start catches up. Infinite-lives time makes lives free and holds the
// regeneration while it runs. One instance per scene that shows or spends lives; it
// reports to the one listener on its own scene object.
#include <cstdint>
#include <string>

#include "game/core/ILives.h"
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Text;
}

namespace game {

class ILivesSystemListener {
 public:
  virtual ~ILivesSystemListener() = default;
  virtual void OnLivesChanged(int amount, bool infinite) = 0;
  virtual void OnNextLifeTimerChanged(float timeLeft, bool isMax) = 0;
  virtual void OnInfiniteTimeChanged(float timeLeft) = 0;
};

class LivesSystem : public platform::Component, public ILives {
 public:
  static constexpr float SECONDS_PER_LIFE = 900;

  static LivesSystem* Instance();

  platform::AssetRef<LivesDatabase> livesDatabase;
  float _lifeInterval = SECONDS_PER_LIFE;

  int MaxLives() const { return livesDatabase ? livesDatabase->MaxLives : LivesDatabase().MaxLives; }
  int CurrentLives() const { return _currentLives; }
  float TimeToNextLife() const { return _timeToNextLife; }
  float InfiniteTimeLeft() const { return _infiniteTimeLeft; }

  // Before its first frame the instance answers from the record.
  bool HasInfiniteLives() const;
  bool HasLives() const;
  // True when the player may play: a life was spent, or infinite lives run (nothing spent).
  bool SpendLife() override;
  void AddLives(int amount);
  void ActivateInfiniteLives(float duration);
  // Through the scene's lives when there are some; otherwise straight into the record,
  // where the next lives system finds it.
  static void GrantInfiniteLives(float duration);
  // Re-reads the record's count after another part changed it.
  void UpdateFromModel();
  void SaveState();

  void InitializeFromModel();
  void Tick(float deltaTime);
  void NotifyAll();

  static void Describe(platform::serial::Fields<LivesSystem>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  int _currentLives = 0;
  int _maxLives = 0;
  float _timeToNextLife = 0;
  float _infiniteTimeLeft = 0;
  ILivesSystemListener* _listener = nullptr;
  // The record's count when this instance last read or wrote it; a different count there
  // was set by another part, and wins.
  int _syncedLives = 0;
  void AdoptRecordCount();
  // Set once this instance has read the record: only then may it write the record back.
  bool _initialized = false;
};

// The main menu's lives view: the count ("∞", "MAX" or the number) and the timer (mm:ss).
class LivesSystemMainMenu : public platform::Component, public ILivesSystemListener {
 public:
  platform::Ref<platform::ui::Text> _liveCounter;
  platform::Ref<platform::ui::Text> _timeCounter;

  void OnLivesChanged(int amount, bool infinite) override;
  void OnNextLifeTimerChanged(float timeLeft, bool isMax) override;
  void OnInfiniteTimeChanged(float timeLeft) override;
  // Minutes and seconds, each with at least two digits: 125 -> "02:05".
  static std::string FormatTime(double seconds);

  static void Describe(platform::serial::Fields<LivesSystemMainMenu>& f);
};

// The lives view of other screens; every label is optional.
class LivesWidget : public platform::Component, public ILivesSystemListener {
 public:
  platform::Ref<platform::ui::Text> _livesCounter;
  platform::Ref<platform::ui::Text> _lifeTimer;
  platform::Ref<platform::ui::Text> _infiniteTimer;

  void OnLivesChanged(int amount, bool infinite) override;
  void OnNextLifeTimerChanged(float timeLeft, bool isMax) override;
  void OnInfiniteTimeChanged(float timeLeft) override;

  static void Describe(platform::serial::Fields<LivesWidget>& f);
};

// Registers LivesSystem and its two views for content.
void RegisterLivesComponents();

}  // namespace game
