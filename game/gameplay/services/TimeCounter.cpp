/*
 * Runs the level countdown and shows it. Initialize sets the time, and each Tick then either uses
 * up freeze time or lowers the countdown and reports the new value to the listener. CheckThreshold
 * compares the time before and after a change, so entering and leaving the last seconds are both
 * reported as crossings. The listener is looked up on the same object at creation and may be
 * absent. TimeToLabelGameplay is such a listener: it turns the reports into label text, colour,
 * music speed and finally the lost run.
 */
#include "game/gameplay/services/TimeCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/ILevelRun.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/services/AudioSystem.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
void SetMusicSpeed(float speed) {
  if (AudioSystem* audio = AudioSystem::Instance())
    if (IMusicService* music = audio->MusicService()) music->SetPlayingSpeed(speed);
}
}  // namespace

TimeCounter* TimeCounter::Instance() { return platform::Instance<TimeCounter>::Get(); }

void TimeCounter::Describe(platform::serial::Fields<TimeCounter>& f) {
  f("LastSecondsThreshold", &TimeCounter::LastSecondsThreshold);
}

void TimeCounter::OnCreated() {
  // An instance that fails to claim the slot leaves before the lookup, so it has no listener and
  // drives no view.
  if (!platform::Instance<TimeCounter>::Claim(*this)) return;
  listener = GetComponent<ITimeCounterListener>();
}

void TimeCounter::OnStart() {
  if (!IsActive() && listener) listener->Hide();
}

void TimeCounter::OnDestroyed() { platform::Instance<TimeCounter>::Release(*this); }

bool TimeCounter::IsActive() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  // Without a record service the level counts as 1, which is above the minimum of 0, so the
  // countdown runs.
  const int level = records ? records->Record().CurrentLevel : 1;
  return level >= MIN_LEVEL_FOR_TIMER;
}

void TimeCounter::Initialize(float startTime) {
  CurrentTime = startTime;
  // CheckThreshold only sees crossings, so a start at or below the threshold must set the flag
  // here: with a threshold of 10, a start of 8 is in the last seconds at once.
  hasTriggeredLastSeconds = startTime <= LastSecondsThreshold;
  if (!listener) return;
  listener->OnTimeUpdated(startTime);
  if (hasTriggeredLastSeconds) listener->OnEnterLastSeconds(LastSecondsThreshold, CurrentTime);
}

void TimeCounter::Tick(float deltaTime) {
  if (!IsActive()) return;
  // A countdown that has reached 0 stops here, so OnTimeUp is not repeated each frame. Time added
  // later makes it run again.
  if (CurrentTime <= 0 || _paused) return;
  if (_freezeTime > 0) {
    _freezeTime -= deltaTime;
    if (_freezeTime >= 0) return;
    // The rest of this frame's time is not taken off the countdown.
    _freezeTime = 0;
    if (listener) listener->Unfreeze();
    return;
  }
  const float old = CurrentTime;
  // Clamped so that a long frame cannot show a negative time: 0.4 left minus 0.6 gives 0.
  CurrentTime = std::max(0.0f, CurrentTime - deltaTime);
  if (listener) listener->OnTimeUpdated(CurrentTime);
  // Comes after the time update and before time-up, so a single long frame from 12 to 0 reports
  // the last seconds first and the end second.
  CheckThreshold(old, CurrentTime);
  if (CurrentTime <= 0 && listener) listener->OnTimeUp();
}

void TimeCounter::CheckThreshold(float oldTime, float newTime) {
  const float threshold = LastSecondsThreshold;
  if (oldTime > threshold && newTime <= threshold && !hasTriggeredLastSeconds) {
    hasTriggeredLastSeconds = true;
    if (listener) listener->OnEnterLastSeconds(threshold, newTime);
  } else if (oldTime <= threshold && newTime > threshold && hasTriggeredLastSeconds) {
    hasTriggeredLastSeconds = false;
    if (listener) listener->OnExitLastSeconds(threshold, newTime);
  }
}

void TimeCounter::Freeze(float seconds) {
  if (seconds <= 0) return;
  // Asked before the seconds are added, so only the first of several stacked freezes is announced;
  // two freezes of 5 make 10 seconds.
  if (!IsFrozen() && listener) listener->Freeze();
  _freezeTime += seconds;
}

void TimeCounter::AddTime(float amount) {
  // Zero and negative amounts are ignored, so this cannot shorten the countdown. Pause and freeze
  // are not consulted: time can be added during both.
  if (amount <= 0) return;
  const float old = CurrentTime;
  CurrentTime += amount;
  if (listener) listener->OnTimeUpdated(CurrentTime);
  CheckThreshold(old, CurrentTime);
}

// ---- the view ----

void TimeToLabelGameplay::Describe(platform::serial::Fields<TimeToLabelGameplay>& f) {
  f("_normalColor", &TimeToLabelGameplay::_normalColor);
  f("_redColor", &TimeToLabelGameplay::_redColor);
  f("_counter", &TimeToLabelGameplay::_counter);
  f("_allTimerWidget", &TimeToLabelGameplay::_allTimerWidget);
  f("_hurryUpTitle", &TimeToLabelGameplay::_hurryUpTitle);
}

void TimeToLabelGameplay::OnCreated() {
  ShowColor(_normalColor);
  SetMusicSpeed(1);
}

// A view destroyed during the last seconds would otherwise leave the music at the faster speed.
void TimeToLabelGameplay::OnDestroyed() { SetMusicSpeed(1); }

void TimeToLabelGameplay::OnTimeUpdated(float timeLeft) {
  // Both parts round down: 61.99 gives 1 minute and 1 second, "01:01", and the final fraction of a
  // second already reads "00:00".
  const int minutes = static_cast<int>(std::floor(timeLeft / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(timeLeft, 60.0f)));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  // Called on every running tick, but the text changes only once a second, so the label is left
  // alone in between.
  if (_counterText == text) return;
  _counterText.assign(text);  // short enough for the string's own buffer: no allocation
  if (platform::ui::Text* label = _counter.Get()) label->SetText(_counterText);
}

void TimeToLabelGameplay::ShowColor(const platform::Color& color) {
  _counterColor = color;
  if (platform::ui::Text* label = _counter.Get()) label->color = color;
}

void TimeToLabelGameplay::OnEnterLastSeconds(float, float) {
  ShowColor(_redColor);
  if (_hurryUpTitle) _hurryUpTitle->SetActive(true);
  SetMusicSpeed(1.25f);
}

void TimeToLabelGameplay::OnExitLastSeconds(float, float) { ShowColor(_normalColor); }

void TimeToLabelGameplay::OnTimeUp() {
  if (ILevelRun* run = ILevelRun::Current()) run->EndWithCause(eLOSE_CAUSE::TIME_UP);
  SetMusicSpeed(1);
}

void TimeToLabelGameplay::Hide() {
  if (_allTimerWidget) _allTimerWidget->SetActive(false);
}

}  // namespace game
