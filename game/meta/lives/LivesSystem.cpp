/*
 * Keeps the player's lives: a count that refills by one per interval up to a maximum, and a
 * stretch of infinite lives during which spending costs nothing. While running, LivesSystem holds
 * remaining seconds and counts them down each frame; the player record holds absolute UTC ticks,
 * so time also passes while the game is closed and is made up for on the first read. Other code
 * may change the count in the record, and _syncedLives, the count last exchanged with it, reveals
 * that. Changes go to one listener on the same object, either of the two views at the end.
 */
#include "game/meta/lives/LivesSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Text.h"

namespace game {

using platform::WallClock;

namespace {
constexpr const char* INFINITE_TEXT = "\xE2\x88\x9E";  // ∞

int64_t SecondsToTicks(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * static_cast<double>(WallClock::TICKS_PER_SECOND)));
}
// Shown times come from saved ticks that may sit at their clamped maximum, far past what an
// int holds: the conversion is bounded (NaN and negative show as 0).
int ShownSeconds(double seconds) {
  constexpr int MAX = std::numeric_limits<int>::max();
  if (!(seconds > 0)) return 0;
  // The bound is tested before the cast, as converting a double that does not fit into an int is
  // undefined.
  return seconds >= static_cast<double>(MAX) ? MAX : static_cast<int>(seconds);
}
double TicksToSeconds(int64_t ticks) { return static_cast<double>(ticks) / WallClock::TICKS_PER_SECOND; }
PlayerRecordService* Records() { return PlayerRecordService::Instance(); }
// Null without a record service, so callers check it. The pointer leads into the service's own
// record and is not to be kept.
const PlayerModel* Record() {
  const PlayerRecordService* records = Records();
  return records ? &records->Record() : nullptr;
}
// The views are told about timers every frame, so the text is set only when it differs. A label
// that is not there is skipped.
void SetLabel(const platform::Ref<platform::ui::Text>& label, const std::string& text) {
  if (platform::ui::Text* t = label.Get(); t && t->GetText() != text) t->SetText(text);
}
}  // namespace

LivesSystem* LivesSystem::Instance() { return platform::Instance<LivesSystem>::Get(); }

void LivesSystem::Describe(platform::serial::Fields<LivesSystem>& f) {
  f("livesDatabase", &LivesSystem::livesDatabase, platform::serial::KeepWhenNull);
  f("_lifeInterval", &LivesSystem::_lifeInterval, platform::serial::Range(1, 604800));
}

void LivesSystem::OnCreated() {
  if (_lifeInterval <= 0) _lifeInterval = SECONDS_PER_LIFE;  // a zero interval would never end the catch-up
  // Only the instance that wins the claim serves ILives. A duplicate stays in the scene but idle,
  // as the callbacks below compare Instance() with this.
  if (platform::Instance<LivesSystem>::Claim(*this)) platform::Instance<ILives>::Serve(*this);
}

void LivesSystem::OnStart() {
  if (Instance() != this) return;
  // Looked up before the first read, so that the NotifyAll at the end of that read reaches it.
  _listener = GetComponent<ILivesSystemListener>();
  if (!_initialized) InitializeFromModel();
}

void LivesSystem::OnFrame() {
  if (Instance() != this || !_initialized) return;
  // Before the tick, so that time is counted on top of the record's current number.
  AdoptRecordCount();
  Tick(platform::Time::DeltaTime());
}

// Compares with _syncedLives and not _currentLives: Tick raises _currentLives without writing the
// record, and each life gained that way would otherwise look like an outside change and be undone.
void LivesSystem::AdoptRecordCount() {
  const PlayerModel* record = Record();
  if (!record || !_initialized || record->Lives == _syncedLives) return;
  UpdateFromModel();
}

void LivesSystem::OnDestroyed() {
  // A duplicate never read the record: its values must not replace the real instance's.
  if (Instance() != this) return;
  if (_initialized) SaveState();
  platform::Instance<ILives>::Release(*this);
  platform::Instance<LivesSystem>::Release(*this);
}

void LivesSystem::InitializeFromModel() {
  PlayerRecordService* records = Records();
  if (!records) return;
  const PlayerModel* record = &records->Record();
  const int64_t now = WallClock::UtcNowTicks();
  const int64_t interval = SecondsToTicks(_lifeInterval);
  _maxLives = MaxLives();
  _currentLives = std::clamp(record->Lives, 0, _maxLives);

  _infiniteTimeLeft = 0;
  if (record->InfiniteLivesEndTicks > 0) {
    _infiniteTimeLeft = static_cast<float>(std::max(0.0, TicksToSeconds(record->InfiniteLivesEndTicks - now)));
  }

  // No saved time means a full interval from now.
  int64_t next = record->NextLifeTimeTicks > 0 ? record->NextLifeTimeTicks : now + interval;
  // A device clock set back would lengthen the wait by as much: it is never above one life.
  next = std::min(next, now + interval);
  if (_currentLives < _maxLives) {
    // With an interval of 100 s, 2 lives and a deadline 130 s ago, the loop gives a third life
    // (deadline 30 s ago) and a fourth (70 s ahead), then stops with 70 s to wait.
    while (now >= next && _currentLives < _maxLives) {
      ++_currentLives;
      next += interval;
    }
    // When the loop ends because the lives are full, next may still lie in the past, hence the
    // floor of 0. SpendLife starts a new interval from full.
    _timeToNextLife = static_cast<float>(std::max(0.0, TicksToSeconds(next - now)));
  } else {
    next = now + interval;
    _timeToNextLife = _lifeInterval;
  }

  _syncedLives = _currentLives;
  const int64_t infiniteEnd = _infiniteTimeLeft > 0 ? now + SecondsToTicks(_infiniteTimeLeft) : 0;
  // Count and deadline are written together: with the old deadline left in place, the next start
  // would grant the same lives again.
  records->Change<LivesSection>("lives caught up", [&](LivesSection& lives) {
    lives.Lives = _currentLives;
    lives.NextLifeTimeTicks = next;
    lives.InfiniteLivesEndTicks = infiniteEnd;
  });
  // Set before NotifyAll, so a listener that calls back into SpendLife does not start a second
  // read.
  _initialized = true;
  records->Save();
  NotifyAll();
}

void LivesSystem::Tick(float deltaTime) {
  if (deltaTime <= 0) return;
  // The life countdown stands still while infinite time runs.
  if (_infiniteTimeLeft > 0) {
    _infiniteTimeLeft = std::max(0.0f, _infiniteTimeLeft - deltaTime);
    if (_listener) _listener->OnInfiniteTimeChanged(_infiniteTimeLeft);
    return;
  }
  if (_currentLives < _maxLives) {
    _timeToNextLife -= deltaTime;
    if (_timeToNextLife <= 0) {
      // One long frame can be worth several lives. With an interval of 100 and the timer at -250,
      // floor(2.5) + 1 gives 3 lives, and 100 + fmod(-250, 100) leaves 50 to the next. At exactly
      // 0 it is one life and a full interval.
      const int gained = static_cast<int>(std::floor(-_timeToNextLife / _lifeInterval)) + 1;
      _currentLives = std::min(_currentLives + gained, _maxLives);
      _timeToNextLife = _lifeInterval + std::fmod(_timeToNextLife, _lifeInterval);
      // The gain is not saved here. Until the next SaveState the record keeps the older count and
      // deadline, from which InitializeFromModel can work it out again.
      if (_listener) _listener->OnLivesChanged(_currentLives, false);
    }
    if (_listener) _listener->OnNextLifeTimerChanged(_timeToNextLife, false);
  } else if (_listener) {
    _listener->OnNextLifeTimerChanged(_lifeInterval, true);
  }
}

void LivesSystem::NotifyAll() {
  if (!_listener) return;
  _listener->OnLivesChanged(_currentLives, _infiniteTimeLeft > 0);
  if (_infiniteTimeLeft > 0) _listener->OnInfiniteTimeChanged(_infiniteTimeLeft);
  // Comes after the count because LivesSystemMainMenu puts MAX into the same label when lives are
  // full; the other way round the number would cover it.
  _listener->OnNextLifeTimerChanged(_timeToNextLife, _currentLives >= _maxLives);
}

bool LivesSystem::HasInfiniteLives() const {
  if (_initialized) return _infiniteTimeLeft > 0;
  const PlayerModel* record = Record();
  return record && record->InfiniteLivesEndTicks > WallClock::UtcNowTicks();
}

bool LivesSystem::HasLives() const {
  const PlayerModel* record = Record();
  // A const query cannot adopt a count changed in the record, so it answers from the record until
  // the next frame takes it over.
  if (!_initialized || (record && record->Lives != _syncedLives))
    return HasInfiniteLives() || (record && record->Lives > 0);
  return _infiniteTimeLeft > 0 || _currentLives > 0;
}

bool LivesSystem::SpendLife() {
  // Asked before the first frame, this instance reads the record first rather than
  // writing its empty state over it.
  if (!_initialized) InitializeFromModel();
  if (!_initialized) return false;
  AdoptRecordCount();
  if (_infiniteTimeLeft > 0) return true;
  if (_currentLives <= 0) return false;
  // From full, the wait begins with this life. Below full the running countdown is kept, so
  // spending again does not lengthen it.
  if (_currentLives >= _maxLives) _timeToNextLife = _lifeInterval;
  --_currentLives;
  if (_listener) _listener->OnLivesChanged(_currentLives, false);
  SaveState();
  return true;
}

void LivesSystem::AddLives(int amount) {
  if (amount <= 0) return;
  if (!_initialized) InitializeFromModel();
  if (!_initialized) return;
  AdoptRecordCount();
  // Lives above the maximum are dropped, and the countdown is left as it is.
  _currentLives = std::clamp(_currentLives + amount, 0, _maxLives);
  if (_listener) _listener->OnLivesChanged(_currentLives, _infiniteTimeLeft > 0);
  SaveState();
}

void LivesSystem::ActivateInfiniteLives(float duration) {
  if (duration <= 0) return;
  if (!_initialized) InitializeFromModel();
  if (!_initialized) return;
  // Adds to what is left: 600 s remaining plus 900 gives 1500.
  _infiniteTimeLeft += duration;
  if (_listener) {
    _listener->OnInfiniteTimeChanged(_infiniteTimeLeft);
    _listener->OnLivesChanged(_currentLives, true);
  }
  SaveState();
}

void LivesSystem::GrantInfiniteLives(float duration) {
  if (duration <= 0) return;
  // A live system must take the grant itself, since its next SaveState writes the end time from
  // its own remaining seconds over whatever the record holds.
  if (LivesSystem* lives = Instance()) {
    lives->ActivateInfiniteLives(duration);
    return;
  }
  PlayerRecordService* records = Records();
  if (!records) return;
  records->Change<LivesSection>("infinite lives granted", [duration](LivesSection& lives) {
    // An end still 60 s ahead plus 300 becomes 360 s from now; one already past, or 0, counts from
    // now and gives 300.
    lives.InfiniteLivesEndTicks = std::max(lives.InfiniteLivesEndTicks, WallClock::UtcNowTicks()) + SecondsToTicks(duration);
  });
}

// Takes over only the count; the infinite time and, below full, the countdown stay as they are in
// memory.
void LivesSystem::UpdateFromModel() {
  if (!_initialized) {
    InitializeFromModel();
    return;
  }
  PlayerRecordService* records = Records();
  if (!records) return;
  _currentLives = std::clamp(records->Record().Lives, 0, _maxLives);
  _syncedLives = _currentLives;
  const bool full = _currentLives >= _maxLives;
  if (full) _timeToNextLife = _lifeInterval;
  records->Change<LivesSection>("lives read again", [&](LivesSection& lives) {
    // The clamped count goes back into the record. If it held 9 with a maximum of 5, it would
    // differ from _syncedLives every frame and be adopted again each time.
    lives.Lives = _currentLives;
    if (full) lives.NextLifeTimeTicks = WallClock::UtcNowTicks() + SecondsToTicks(_lifeInterval);
  });
  records->Save();
  NotifyAll();
}

void LivesSystem::SaveState() {
  PlayerRecordService* records = Records();
  if (!records || !_initialized) return;
  const int64_t now = WallClock::UtcNowTicks();
  _syncedLives = _currentLives;
  records->Change<LivesSection>("lives saved", [&](LivesSection& lives) {
    lives.Lives = _currentLives;
    lives.NextLifeTimeTicks = now + SecondsToTicks(_timeToNextLife);
    lives.InfiniteLivesEndTicks = _infiniteTimeLeft > 0 ? now + SecondsToTicks(_infiniteTimeLeft) : 0;
  });
  records->Save();
}

// Views

std::string LivesSystemMainMenu::FormatTime(double timeLeft) {
  const int seconds = ShownSeconds(timeLeft);
  char text[32];
  // Minutes do not roll over into hours: 3725 s shows as 62:05.
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

void LivesSystemMainMenu::Describe(platform::serial::Fields<LivesSystemMainMenu>& f) {
  f("_liveCounter", &LivesSystemMainMenu::_liveCounter);
  f("_timeCounter", &LivesSystemMainMenu::_timeCounter);
}

void LivesSystemMainMenu::OnLivesChanged(int amount, bool infinite) {
  SetLabel(_liveCounter, infinite ? INFINITE_TEXT : std::to_string(amount));
}

void LivesSystemMainMenu::OnNextLifeTimerChanged(float timeLeft, bool isMax) {
  if (isMax) {
    SetLabel(_liveCounter, "MAX");
    SetLabel(_timeCounter, "00:00");
  } else {
    SetLabel(_timeCounter, FormatTime(timeLeft));
  }
}

void LivesSystemMainMenu::OnInfiniteTimeChanged(float timeLeft) {
  // Written again with each update, as OnNextLifeTimerChanged may have put MAX into this label.
  SetLabel(_liveCounter, INFINITE_TEXT);
  SetLabel(_timeCounter, FormatTime(timeLeft));
}

void LivesWidget::Describe(platform::serial::Fields<LivesWidget>& f) {
  f("_livesCounter", &LivesWidget::_livesCounter);
  f("_lifeTimer", &LivesWidget::_lifeTimer);
  f("_infiniteTimer", &LivesWidget::_infiniteTimer);
}

void LivesWidget::OnLivesChanged(int amount, bool infinite) {
  SetLabel(_livesCounter, infinite ? INFINITE_TEXT : std::to_string(amount));
}

void LivesWidget::OnNextLifeTimerChanged(float timeLeft, bool isMax) {
  // Rounded up, so 0.2 s still shows 1 and 0 appears only when the time has run out.
  SetLabel(_lifeTimer, isMax ? std::string("MAX") : std::to_string(ShownSeconds(std::ceil(timeLeft))));
}

void LivesWidget::OnInfiniteTimeChanged(float timeLeft) {
  platform::ui::Text* label = _infiniteTimer.Get();
  if (!label) return;
  const bool shown = timeLeft > 0;
  // The label's object is hidden once no infinite time is left, and switched only when its state
  // changes, as this runs every frame.
  if (label->Owner().ActiveSelf() != shown) label->Owner().SetActive(shown);
  if (shown) SetLabel(_infiniteTimer, std::to_string(ShownSeconds(std::ceil(timeLeft))));
}

void RegisterLivesComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<LivesSystem>("LivesSystem");
  ComponentRegistry::Register<LivesSystemMainMenu>("LivesSystemMainMenu");
  ComponentRegistry::Register<LivesWidget>("LivesWidget");
}

}  // namespace game
