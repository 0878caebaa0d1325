/*
 * Counts eaten animals in a ring of whole seconds and turns the total into combos and streaks.
 * RegisterAnimalsEaten adds to the running second and may start a streak or combo; OnFrame moves
 * finished seconds into the ring, runs down the streak time and ends a combo whose grace period is
 * over. A streak and a combo do not run together: starting a streak ends the combo first.
 * Listeners are called directly from these steps, so the order of the state changes decides what
 * they see.
 */
#include "game/gameplay/services/StreakSystem.h"

#include <algorithm>

#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

void StreakSystem::Describe(platform::serial::Fields<StreakSystem>& f) {
  f("_historySeconds", &StreakSystem::_historySeconds);
  f("_activationThreshold", &StreakSystem::_activationThreshold);
  f("_baseActiveDuration", &StreakSystem::_baseActiveDuration);
  f("_maximumActiveDuration", &StreakSystem::_maximumActiveDuration);
  f("_extraSecondsPerAnimal", &StreakSystem::_extraSecondsPerAnimal);
  f("_comboActivationThreshold", &StreakSystem::_comboActivationThreshold);
  f("_comboDropGracePeriod", &StreakSystem::_comboDropGracePeriod);
}

StreakSystem* StreakSystem::Instance() { return platform::Instance<StreakSystem>::Get(); }

void StreakSystem::OnCreated() {
  if (!platform::Instance<StreakSystem>::Claim(*this)) return;
  // Authored values keep to their bounds.
  _historySeconds = std::max(_historySeconds, 1);
  _activationThreshold = std::max(_activationThreshold, 1);
  _baseActiveDuration = std::max(_baseActiveDuration, 0.0f);
  // The cap is raised to the base duration if authored lower, so a new streak gets its full base
  // time. This must follow the clamp of the base above.
  _maximumActiveDuration = std::max(_maximumActiveDuration, _baseActiveDuration);
  _comboActivationThreshold = std::max(_comboActivationThreshold, 1);
  _comboDropGracePeriod = std::max(_comboDropGracePeriod, 0.0f);
  _history.assign(static_cast<size_t>(_historySeconds), 0);
  Owner().GetComponents<IStreakSystemListener>(_listeners);
}

void StreakSystem::OnDestroyed() { platform::Instance<StreakSystem>::Release(*this); }

// The fraction is of the maximum, not of the base duration: with 5 s and a cap of 10 s, a fresh
// streak starts at 0.5.
float StreakSystem::GetNormalizedTime() const {
  return _maximumActiveDuration > 0 ? _remainingActiveTime / _maximumActiveDuration : 0.0f;
}

void StreakSystem::RegisterAnimalsEaten(int animalsEaten) {
  if (animalsEaten < 1) return;
  // Converts the passed value into counted animals, with at least one for a valid call: 1 gives 1,
  // 5 gives 2 and 10 gives 4 by integer division.
  const int counted = std::max(1, (animalsEaten - 1) / 2);
  _currentSecondCount += counted;
  if (_isActive) {
    // Bites during a streak lengthen it: 2 counted animals at 0.5 s each add 1 s, up to the cap.
    if (_extraSecondsPerAnimal > 0) AddTime(_extraSecondsPerAnimal * static_cast<float>(counted));
  } else if (AnimalsInWindow() >= _activationThreshold) {
    StartStreak();
  } else {
    ApplyComboRules();
  }
  SendWindowUpdate();
}

void StreakSystem::OnFrame() {
  const float dt = platform::Time::DeltaTime();
  _currentSecondTimer += dt;
  // A long frame can close several seconds. After 2.5 s from a timer at zero, the first holds the
  // count so far, the second holds 0, and 0.5 s stays on the timer.
  while (_currentSecondTimer >= 1) {
    _currentSecondTimer -= 1;
    if (!_history.empty()) {
      // When the ring is full, the oldest second leaves the total before its slot is reused.
      // Moving the running count into the ring does not change AnimalsInWindow; the sum falls only
      // by the second that leaves.
      if (_historyCount == _history.size()) {  // the oldest second leaves
        _historyTotal -= _history[_historyStart];
        _historyStart = (_historyStart + 1) % _history.size();
        --_historyCount;
      }
      _history[(_historyStart + _historyCount) % _history.size()] = _currentSecondCount;
      ++_historyCount;
      _historyTotal += _currentSecondCount;
    }
    _currentSecondCount = 0;
    ApplyComboRules();
    SendWindowUpdate();
  }

  if (_isActive) {
    _remainingActiveTime = std::max(_remainingActiveTime - dt, 0.0f);
    if (_remainingActiveTime > 0) {
      for (IStreakSystemListener* l : _listeners) l->OnStreakTimeUpdated(_remainingActiveTime, GetNormalizedTime());
    } else {
      _isActive = false;
      _remainingActiveTime = 0;
      // The streak is already marked inactive here, and clearing the window means animals eaten
      // during it do not count towards the next one.
      ResetWindow();
      for (IStreakSystemListener* l : _listeners) l->OnStreakTimeUpdated(0, GetNormalizedTime());
      for (IStreakSystemListener* l : _listeners) l->OnStreakEnded();
    }
  }

  if (_isComboActive && _isComboRecovering && !_isActive) {
    _comboRecoverTimer += dt;
    if (_comboRecoverTimer >= _comboDropGracePeriod) {
      _isComboRecovering = false;
      EndCombo();
      // Without clearing, leftover animals could restart the combo at the next second. With a peak
      // of 8 and 6 left in the window, 6 still meets a threshold of 5.
      ResetWindow();
    }
  }
}

void StreakSystem::ApplyComboRules() {
  const int count = AnimalsInWindow();
  if (_isActive) {
    if (_isComboActive) EndCombo();
    return;
  }
  if (_isComboActive) {
    // _comboDisplayCount holds the combo's peak. Falling from 7 to 6 starts the grace timer once,
    // and further drops do not restart it; getting back to 7 cancels it.
    if (count >= _comboDisplayCount) {
      _comboDisplayCount = count;
      _isComboRecovering = false;
    } else if (!_isComboRecovering) {
      _isComboRecovering = true;
      _comboRecoverTimer = 0;
    }
  } else if (count >= _comboActivationThreshold) {
    _isComboActive = true;
    _comboDisplayCount = count;
    _isComboRecovering = false;
    for (IStreakSystemListener* l : _listeners) l->OnComboActivated(count, _comboActivationThreshold);
  }
}

void StreakSystem::SendWindowUpdate() {
  const int count = AnimalsInWindow();
  int shown = count;
  if (!_isComboActive || _isActive || count >= _comboDisplayCount) {
    _comboDisplayCount = count;
    _isComboRecovering = false;
  } else {
    if (!_isComboRecovering) {
      _isComboRecovering = true;
      _comboRecoverTimer = 0;
    }
    // During the grace period listeners get the held peak instead of the lower real count.
    shown = _comboDisplayCount;
  }
  for (IStreakSystemListener* l : _listeners) l->OnStreakWindowUpdated(shown, _activationThreshold);
}

void StreakSystem::EndCombo() {
  _isComboActive = false;
  _isComboRecovering = false;
  _comboDisplayCount = AnimalsInWindow();
  for (IStreakSystemListener* l : _listeners) l->OnComboDeactivated();
}

void StreakSystem::ResetWindow() {
  _currentSecondTimer = 0;
  _currentSecondCount = 0;
  // The old ring values can stay in place, since a count of zero means they are overwritten before
  // they are read.
  _historyStart = 0;
  _historyCount = 0;
  _historyTotal = 0;
  ApplyComboRules();
  SendWindowUpdate();
}

void StreakSystem::StartStreak() {
  // Ending the combo first lets listeners hear of its end before the streak's start.
  if (_isComboActive) EndCombo();
  _isActive = true;
  _remainingActiveTime = std::min(_baseActiveDuration, _maximumActiveDuration);
  _comboDisplayCount = AnimalsInWindow();
  for (IStreakSystemListener* l : _listeners)
    l->OnStreakActivated(AnimalsInWindow(), _remainingActiveTime, GetNormalizedTime());
  for (IStreakSystemListener* l : _listeners) l->OnStreakTimeUpdated(_remainingActiveTime, GetNormalizedTime());
}

void StreakSystem::AddTime(float seconds) {
  const float before = _remainingActiveTime;
  _remainingActiveTime = std::min(_remainingActiveTime + seconds, _maximumActiveDuration);
  // Only the time gained under the cap is reported: 1 s added at 9.5 s with a cap of 10 s reports
  // 0.5. At the cap nothing is sent.
  const float added = _remainingActiveTime - before;
  if (added <= 0) return;
  for (IStreakSystemListener* l : _listeners) l->OnStreakTimeAdded(added, _remainingActiveTime, GetNormalizedTime());
  for (IStreakSystemListener* l : _listeners) l->OnStreakTimeUpdated(_remainingActiveTime, GetNormalizedTime());
}

}  // namespace game
