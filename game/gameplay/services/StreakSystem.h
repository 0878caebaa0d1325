#pragma once
// The collect streak: what the player's snake eats is counted in a sliding window of the
// last seconds. A burst over a first threshold starts a combo, paid out as coins when it
// ends; a burst over a higher one starts a streak, a few seconds of speed that every
// further bite lengthens up to a cap. The listeners on the same object show both.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class IStreakSystemListener {
 public:
  virtual ~IStreakSystemListener() = default;
  virtual void OnStreakActivated(int totalAnimals, float remainingSeconds, float normalizedTime) = 0;
  virtual void OnStreakTimeUpdated(float remainingSeconds, float normalizedTime) = 0;
  virtual void OnStreakTimeAdded(float addedSeconds, float remainingSeconds, float normalizedTime) = 0;
  virtual void OnStreakWindowUpdated(int totalAnimals, int thresholdAnimals) = 0;
  virtual void OnStreakEnded() = 0;
  virtual void OnComboActivated(int totalAnimals, int minimumAnimals) = 0;
  virtual void OnComboDeactivated() = 0;
};

class StreakSystem : public platform::Component {
 public:
  static StreakSystem* Instance();

  int _historySeconds = 10;
  int _activationThreshold = 10;
  float _baseActiveDuration = 5;
  float _maximumActiveDuration = 10;
  float _extraSecondsPerAnimal = 0.5f;
  int _comboActivationThreshold = 5;
  float _comboDropGracePeriod = 1.5f;

  // One collection of the player's snake; the collectable passes its minimum milestone + 1.
  void RegisterAnimalsEaten(int animalsEaten);
  int AnimalsInWindow() const { return _currentSecondCount + _historyTotal; }
  float GetNormalizedTime() const;
  bool IsActive() const { return _isActive; }
  bool IsComboActive() const { return _isComboActive; }
  float RemainingActiveTime() const { return _remainingActiveTime; }

  static void Describe(platform::serial::Fields<StreakSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void ApplyComboRules();
  void SendWindowUpdate();
  void EndCombo();
  void ResetWindow();
  void StartStreak();
  void AddTime(float seconds);

  // The completed seconds, oldest first, in a ring sized once: the window allocates nothing.
  std::vector<int> _history;
  size_t _historyStart = 0;
  size_t _historyCount = 0;
  int _historyTotal = 0;
  int _currentSecondCount = 0;
  float _currentSecondTimer = 0;
  bool _isActive = false;
  float _remainingActiveTime = 0;
  bool _isComboActive = false;
  int _comboDisplayCount = 0;
  bool _isComboRecovering = false;
  float _comboRecoverTimer = 0;
  std::vector<IStreakSystemListener*> _listeners;  // on the same object, so they live as long
};

}  // namespace game
