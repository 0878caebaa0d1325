/*
 * Runs the ladder, the season clock and the buffs' ends out of the player record, which holds all
 * progress; the object itself keeps just content, its listener and what it last showed. OnCreated
 * takes the content, and OnStart mends the record and sets _started, without which Tick and
 * AddObjects do nothing. From then on Tick watches the clock and AddObjects moves the ladder, each
 * changing the record before the listener, which may be null, hears of it. After a paid step
 * WaitForReward holds back the news of the next one, though the record has already moved.
 */
#include "game/meta/expressrailway/ExpressRailwaySystem.h"

#include <algorithm>
#include <charconv>

#include "game/core/PlayerRecordService.h"
#include "game/meta/expressrailway/ExpressRailwayMainMenu.h"
#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"

namespace game {

namespace {
constexpr int64_t TICKS_PER_MINUTE = 60 * platform::WallClock::TICKS_PER_SECOND;
constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

// May be null. IsActive answers false then, so code behind that test uses the pointer unchecked,
// while Level falls back to step 1.
PlayerRecordService* Records() { return PlayerRecordService::Instance(); }

// The parts of a time text: its kind (2 days, 1 hours, 0 minutes) and its two numbers.
struct TimeParts {
  int kind;
  int64_t a, b;
  // Packs the parts into one number for comparing: b takes the low 8 bits (it is at most 59), a
  // starts at bit 8 and kind at bit 56. 2d 5h gives 2 << 56 | 2 << 8 | 5. A key is never negative,
  // so the starting _timeKey of -1 matches no text.
  int64_t Key() const { return (static_cast<int64_t>(kind) << 56) | (a << 8) | b; }
};

TimeParts PartsOf(int64_t left) {
  if (left >= TICKS_PER_DAY) return {2, left / TICKS_PER_DAY, (left % TICKS_PER_DAY) / TICKS_PER_HOUR};
  if (left >= TICKS_PER_HOUR) return {1, left / TICKS_PER_HOUR, (left % TICKS_PER_HOUR) / TICKS_PER_MINUTE};
  // Rounds up to whole minutes: 30 seconds give 1, and 59 minutes 1 second give 60, which stays in
  // minutes since the kind was chosen before rounding. 0 is left for a time that is over.
  const int64_t minutes = left <= 0 ? 0 : (left + TICKS_PER_MINUTE - 1) / TICKS_PER_MINUTE;
  return {0, minutes, 0};
}

// Writes the text into out (no allocation); answers its length.
size_t Format(const TimeParts& p, char (&out)[32]) {
  char* at = out;
  char* end = out + sizeof out;
  at = std::to_chars(at, end, p.a).ptr;
  if (p.kind == 0) {
    *at++ = 'm';
  } else {
    *at++ = p.kind == 2 ? 'd' : 'h';
    *at++ = ' ';
    at = std::to_chars(at, end, p.b).ptr;
    *at++ = p.kind == 2 ? 'h' : 'm';
  }
  return static_cast<size_t>(at - out);
}

// Used for an empty ladder; static because LevelRecord returns a reference to it.
const ExpressRailwayLevel& BlankLevel() {
  static const ExpressRailwayLevel blank;
  return blank;
}
}  // namespace

void ExpressRailwayLevel::Describe(platform::serial::Fields<ExpressRailwayLevel>& f) {
  f("RequiredObjects", &ExpressRailwayLevel::RequiredObjects);
  f("Reward", &ExpressRailwayLevel::Reward);
  f("subtitle", &ExpressRailwayLevel::subtitle);
}

void ExpressRailwaySeason::Describe(platform::serial::Fields<ExpressRailwaySeason>& f) {
  f("_resetDays", &ExpressRailwaySeason::_resetDays);
  f("_levels", &ExpressRailwaySeason::_levels);
  f("_elements", &ExpressRailwaySeason::_elements);
}

void ExpressRailwaySystem::Describe(platform::serial::Fields<ExpressRailwaySystem>& f) {
  f("_resetDays", &ExpressRailwaySystem::_resetDays);
  f("_levels", &ExpressRailwaySystem::_levels);
  f("_elements", &ExpressRailwaySystem::_elements);
  f("_season", &ExpressRailwaySystem::_season);
}

ExpressRailwaySystem* ExpressRailwaySystem::Instance() { return platform::Instance<ExpressRailwaySystem>::Get(); }

void ExpressRailwaySystem::OnCreated() {
  // Format writes at most 32 characters, so later assignments in ShowTimeLeft fit this buffer and
  // do not allocate.
  _timeText.reserve(32);
  // The content is copied, so the mending of _resetDays in OnStart does not reach the shared
  // asset.
  if (const ExpressRailwaySeason* season = _season.Get()) {
    _resetDays = season->_resetDays;
    _levels = season->_levels;
    _elements = season->_elements;
  }
  if (platform::Instance<ExpressRailwaySystem>::Claim(*this)) platform::Instance<IExpressRailway>::Serve(*this);
}

void ExpressRailwaySystem::OnDestroyed() {
  platform::Instance<IExpressRailway>::Release(*this);
  platform::Instance<ExpressRailwaySystem>::Release(*this);
}

// Read afresh from the record on each call. Reaching the level while a locked railway is running
// does not start it, though: _started is set in OnStart alone.
bool ExpressRailwaySystem::IsActive() const {
  const PlayerRecordService* records = Records();
  return records && records->Record().CurrentLevel >= EXPRESS_RAILWAY_UNLOCK_LEVEL;
}

const ExpressRailwayElement& ExpressRailwaySystem::GetCurrentElement() const {
  static const ExpressRailwayElement blank;
  if (_elements.empty()) return blank;
  const int count = static_cast<int>(_elements.size());
  const PlayerRecordService* records = Records();
  const int counter = records ? records->Record().CurrentExpressRailwayCounter : 0;
  // % keeps the sign of the counter, so the count is added and the remainder taken again: with 4
  // elements, 6 gives 2, and -1 gives -1 and then 3.
  return _elements[static_cast<size_t>(((counter % count) + count) % count)];
}

int ExpressRailwaySystem::Level() const {
  const int level = Records() ? Records()->Record().ExpressRailway.Level : 1;
  // The upper bound is at least 1, as clamp needs its bounds in order; an empty ladder therefore
  // answers 1. A saved 9 on a ladder of 2 steps answers 2.
  return std::clamp(level, 1, std::max(1, StepCount()));
}

int ExpressRailwaySystem::Required(int level) const {
  // A requirement below 1 (logged at the start) asks for one item.
  return std::max(1, LevelRecord(level).RequiredObjects);
}

const ExpressRailwayLevel& ExpressRailwaySystem::LevelRecord(int level) const {
  // Must come before the clamp below, whose upper bound would be -1 on an empty ladder.
  if (_levels.empty()) return BlankLevel();
  return _levels[static_cast<size_t>(std::clamp(level - 1, 0, StepCount() - 1))];
}

int ExpressRailwaySystem::RemainingObjects() const {
  const int progress = Records() ? Records()->Record().ExpressRailway.Progress : 0;
  return Required(Level()) - progress;
}

// The last step is the end of the ladder and is not paid: of 4 steps, 1 to 3 can be reached, and a
// ladder of one step is frozen from the start.
bool ExpressRailwaySystem::IsFrozen() const { return !_started || !IsActive() || _levels.empty() || Level() >= StepCount(); }

void ExpressRailwaySystem::OnStart() {
  _listener = Owner().GetComponent<IExpressRailwayListener>();
  PlayerRecordService* records = Records();
  // While locked the record is left alone, so the first season begins to run at the first start
  // after the unlock.
  if (!records || !IsActive()) {
    if (_listener) _listener->OnShowLocked(EXPRESS_RAILWAY_UNLOCK_LEVEL);
    return;
  }
  if (_levels.empty()) platform::Log::Error("#ExpressRailway# the ladder has no steps");
  if (_elements.empty()) platform::Log::Error("#ExpressRailway# the season has no visuals");
  for (size_t i = 0; i < _levels.size(); ++i)
    if (_levels[i].RequiredObjects < 1)
      platform::Log::Error("#ExpressRailway# step " + std::to_string(i + 1) + " asks for no items: it asks for 1");
  // With 0 days a new season would end at the moment it began, and Tick would reset it on every
  // frame.
  if (_resetDays < 1) {
    platform::Log::Error("#ExpressRailway# a season of " + std::to_string(_resetDays) + " days: it lasts 1");
    _resetDays = 1;
  }
  _started = true;
  if (_listener) _listener->OnShowUnlocked();

  const int64_t now = platform::WallClock::UtcNowTicks();
  const int saved = records->Record().ExpressRailway.Level;
  if (saved != Level()) {
    platform::Log::Error("#ExpressRailway# saved step " + std::to_string(saved) + " is not on the ladder");
    records->Change<ExpressRailwaySection>("express railway step mended",
                                           [this](ExpressRailwaySection& s) { s.ExpressRailway.Level = Level(); });
  }
  ExpireBuffs(now, true);
  // Unset, or further away than a whole season (a device clock set back): it ends one
  // season from now.
  const int64_t seasonEnd = now + _resetDays * TICKS_PER_DAY;
  // An end already passed is kept: the first Tick finds no time left and resets the season, which
  // also moves the counter on.
  if (records->Record().ExpressRailway.NextResetTicks == 0 || records->Record().ExpressRailway.NextResetTicks > seasonEnd)
    records->Change<ExpressRailwaySection>("express railway season started", [&](ExpressRailwaySection& s) {
      s.ExpressRailway.NextResetTicks = seasonEnd;
    });
  // One save for the mended step, the buffs and the season end; ExpireBuffs leaves saving to this
  // line when atStart is true.
  records->Save();

  if (_listener) _listener->OnSeasonInfo(GetCurrentElement());
  ShowLevel();
  ShowProgress(false);
}

void ExpressRailwaySystem::OnFrame() { Tick(platform::Time::DeltaTime()); }

void ExpressRailwaySystem::Tick(float) {
  // The season clock and the buffs run also once the ladder is finished.
  if (!_started || !IsActive()) return;
  const int64_t now = platform::WallClock::UtcNowTicks();
  int64_t left = Records()->Record().ExpressRailway.NextResetTicks - now;
  if (left <= 0) {
    ResetSeason(now);
    // Read again, or the text would show the finished season's 0m for a frame.
    left = Records()->Record().ExpressRailway.NextResetTicks - now;
  }
  ShowTimeLeft(left);
  ExpireBuffs(now, false);
}

void ExpressRailwaySystem::ShowTimeLeft(int64_t left) {
  const TimeParts parts = PartsOf(left);
  if (parts.Key() == _timeKey) return;
  _timeKey = parts.Key();
  char text[32];
  _timeText.assign(text, Format(parts, text));
  // The listener gets a view into _timeText, which the next change overwrites, so it must copy
  // what it keeps.
  if (_listener) _listener->OnExpressTimeLeft(_timeText);
}

std::string ExpressRailwaySystem::FormatTimeLeft(int64_t ticks) {
  char text[32];
  return std::string(text, Format(PartsOf(ticks), text));
}

void ExpressRailwaySystem::ExpireBuffs(int64_t now, bool atStart) {
  PlayerRecordService& records = *Records();
  const PlayerModel& r = records.Record();
  struct Buff {
    bool on;
    int64_t end;
    bool operator==(const Buff&) const = default;
  };
  // At the start each flag is what its end says; later only a running buff ends.
  auto next = [&](Buff b) -> Buff {
    // The end alone decides here, so a flag and an end that disagree in the saved record are
    // brought into line; an end equal to now is over.
    if (atStart) return now < b.end ? Buff{true, b.end} : Buff{false, 0};
    return b.on && now >= b.end ? Buff{false, 0} : b;
  };
  const Buff hourglass{r.HourglassInfinite, r.ExpressRailway.HourglassInfiniteEndTicks};
  const Buff speed{r.SpeedInfinite, r.ExpressRailway.SpeedInfiniteEndTicks};
  const Buff coins{r.CoinsX2Active, r.ExpressRailway.CoinsX2EndTicks};
  const Buff h = next(hourglass), s = next(speed), c = next(coins);
  // The usual way out: a frame on which no buff ends neither changes nor saves the record.
  if (h == hourglass && s == speed && c == coins) return;
  records.Change<ExpressRailwaySection>("express railway buffs", [&](ExpressRailwaySection& e) {
    e.ExpressRailway.HourglassInfiniteEndTicks = h.end;
    e.ExpressRailway.SpeedInfiniteEndTicks = s.end;
    e.ExpressRailway.CoinsX2EndTicks = c.end;
  });
  records.Change<BuffsSection>("express railway buffs", [&](BuffsSection& b) {
    b.HourglassInfinite = h.on;
    b.SpeedInfinite = s.on;
    b.CoinsX2Active = c.on;
  });
  if (!atStart) records.Save();
}

// Counts the new season from now and not from the old end, so ten days away with seasons of 3 days
// make one reset and not several.
void ExpressRailwaySystem::ResetSeason(int64_t now) {
  PlayerRecordService& records = *Records();
  records.Change<ExpressRailwaySection>("express railway season", [&](ExpressRailwaySection& s) {
    s.CurrentExpressRailwayCounter += 1;
    s.ExpressRailway.Level = 1;
    s.ExpressRailway.Progress = 0;
    s.ExpressRailway.NextResetTicks = now + _resetDays * TICKS_PER_DAY;
  });
  // Must follow the Change, since GetCurrentElement reads the counter that it raised.
  if (_listener) _listener->OnSeasonInfo(GetCurrentElement());
  ShowLevel();
  ShowProgress(true);
  records.Save();
}

void ExpressRailwaySystem::ShowLevel() {
  if (_listener) _listener->OnExpressLevelChanged(Level(), LevelRecord(Level()));
}

void ExpressRailwaySystem::ShowProgress(bool eased) {
  if (!_listener) return;
  const int level = Level();
  const int required = Required(level);
  const int progress = Records()->Record().ExpressRailway.Progress;
  const float fraction = std::clamp(static_cast<float>(progress) / static_cast<float>(required), 0.0f, 1.0f);
  if (eased) _listener->OnExpressProgressChanged(level, fraction, progress, required);
  else _listener->OnExpressProgressChangedInmediate(level, fraction, progress, required);
}

void ExpressRailwaySystem::AddObjects(int count) {
  if (count <= 0 || IsFrozen()) return;
  PlayerRecordService& records = *Records();
  const int level = Level();
  const int required = Required(level);
  const int progress = records.Record().ExpressRailway.Progress + count;
  if (progress < required) {
    records.Change<ExpressRailwaySection>("express items", [&](ExpressRailwaySection& s) { s.ExpressRailway.Progress = progress; });
    ShowProgress(true);
    records.Save();
    return;
  }
  // The step is reached: its reward and the ladder's move go into the record together
  // (items above the requirement are dropped), and one save keeps both.
  const ExpressRailwayLevel& step = LevelRecord(level);
  IExpressRewardController* reward = step.Reward ? &step.Reward->Controller() : nullptr;
  if (reward) reward->Grant(records);
  else platform::Log::Error("#ExpressRailway# step " + std::to_string(level) + " has no reward");
  records.Change<ExpressRailwaySection>("express railway step", [&](ExpressRailwaySection& s) {
    s.ExpressRailway.Progress = 0;
    // Stays on the ladder, because IsFrozen has turned the last step away above.
    s.ExpressRailway.Level = level + 1;
  });
  records.Save();
  _lastReward = reward;
  if (!_listener) return;
  // The view sees the full bar of the step it reached, shows the reward, and then hears
  // of the next step.
  _listener->OnExpressProgressChanged(level, 1.0f, progress, required);
  if (!reward) {
    ShowLevel();
    ShowProgress(false);
    return;
  }
  _listener->OnExpressReward(*step.Reward);
  StartRoutine(WaitForReward());
}

platform::Routine ExpressRailwaySystem::WaitForReward() {
  // Held in a local so that a step reached during the show, which replaces _lastReward, does not
  // change what this routine waits for.
  IExpressRewardController* reward = _lastReward;
  co_await platform::WaitNextFrame{};
  co_await platform::WaitUntil([reward] { return reward->Completed(); });
  // Level and progress are read only now, so items added during the show are included.
  ShowLevel();
  ShowProgress(false);
}

void ExpressRailwayCollectableVisual::Describe(platform::serial::Fields<ExpressRailwayCollectableVisual>& f) {
  f("_visualsParent", &ExpressRailwayCollectableVisual::_visualsParent);
}

void ExpressRailwayCollectableVisual::OnStart() {
  const ExpressRailwaySystem* railway = ExpressRailwaySystem::Instance();
  if (!railway || !railway->IsActive()) {
    platform::Destroy(Owner());
    return;
  }
  platform::Transform* parent = _visualsParent.Get();
  if (!parent) return;
  const std::string& visual = railway->GetCurrentElement().Visual;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    platform::SceneObject& child = parent->GetChild(i)->Owner();
    // Sets each child and not just the match, so a look left active in the authored item is turned
    // off. Only direct children count, by exact name.
    child.SetActive(child.Name() == visual);
  }
}

void RegisterExpressRailwayComponents() {
  platform::ComponentRegistry::Register<ExpressRailwaySystem>("ExpressRailwaySystem");
  platform::ComponentRegistry::Register<ExpressRailwayCollectableVisual>("ExpressRailwayCollectableVisual");
  platform::ComponentRegistry::Register<ExpressRailwayMainMenu>("ExpressRailwayMainMenu");
}

}  // namespace game
