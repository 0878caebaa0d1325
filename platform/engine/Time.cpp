/*
 * Answers time queries from the current engine, falling back to default values or the device's
 * clock when there is none. Getters read through State and setters write through Mutable, so both
 * act on the same engine-owned record. Wall clock instants are ticks of 100 ns, converted here to
 * and from Unix time. The ISO parser uses calendar arithmetic alone and does not consult the
 * device's time zone.
 */
#include "platform/engine/Time.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/engine/Engine.h"

namespace platform {
namespace {
const TimeState& State() {
  static const TimeState defaults;
  Engine* e = Engine::Current();
  return e ? e->GetTimeState() : defaults;
}
// Null without an engine, in which case the setters drop the value.
TimeState* Mutable() {
  Engine* e = Engine::Current();
  return e ? &e->GetTimeState() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
  const TimeState& t = State();
  return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Checked before the engine is looked up, so a bad step throws even when there is no engine.
  if (seconds <= 0) throw MisuseError("fixed step must be positive");
  if (auto* t = Mutable()) t->fixedDeltaTime = seconds;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
  if (scale < 0) throw MisuseError("time scale cannot be negative");
  if (auto* t = Mutable()) t->timeScale = scale;
}
double Time::TimeSinceStart() { return State().time; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::FixedTime() { return State().fixedTime; }
double Time::RealtimeSinceStartup() { return State().realtimeSinceStartup; }
uint64_t Time::FrameCount() { return State().frameCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) {
  if (auto* t = Mutable()) t->targetFrameRate = fps;
}
float Time::MaximumDeltaTime() { return State().maximumDeltaTime; }

int64_t WallClock::RealUtcNowTicks() {
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return UNIX_EPOCH_TICKS + ns / 100;
}

int64_t WallClock::UtcNowTicks() {
  Engine* e = Engine::Current();
  return e ? e->WallClockTicks() : RealUtcNowTicks();
}

int64_t WallClock::TicksToUnixSeconds(int64_t ticks) {
  int64_t d = ticks - UNIX_EPOCH_TICKS;
  int64_t s = d / TICKS_PER_SECOND;
  // Division truncates toward zero: one tick before the epoch gives second 0 with remainder -1,
  // which is stepped down to -1.
  if (d % TICKS_PER_SECOND < 0) --s;
  return s;
}

int64_t WallClock::UtcNowUnixSeconds() { return TicksToUnixSeconds(UtcNowTicks()); }

int32_t WallClock::DeviceLocalOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

int32_t WallClock::LocalOffsetSeconds() {
  Engine* e = Engine::Current();
  return e ? e->LocalTimeOffsetSeconds() : DeviceLocalOffsetSeconds();
}

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day comes last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days. For 1970-01-01 the year becomes 1969, giving era 4, yoe 369, doy
  // 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

namespace {
// Exactly `width` ASCII digits at `text`; no signs, no blanks.
bool ReadDigits(const char*& text, int width, int& out) {
  out = 0;
  for (int i = 0; i < width; ++i, ++text) {
    // The terminating zero is not a digit either, so a short text fails here before anything past
    // its end is read.
    if (*text < '0' || *text > '9') return false;
    out = out * 10 + (*text - '0');
  }
  return true;
}

// The month must be 1 to 12 because it indexes the table; the parser checks it first.
int DaysInMonth(int year, int month) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : DAYS[month - 1];
}
}  // namespace

bool WallClock::TryParseIso8601(const char* text, int64_t& unixSeconds) {
  if (!text) return false;
  int y, mo, d, h = 0, mi = 0, s = 0;
  const char* p = text;
  if (!ReadDigits(p, 4, y) || *p++ != '-' || !ReadDigits(p, 2, mo) || *p++ != '-' || !ReadDigits(p, 2, d)) return false;
  if (*p == 'T' || *p == ' ') {
    ++p;
    if (!ReadDigits(p, 2, h) || *p++ != ':' || !ReadDigits(p, 2, mi) || *p++ != ':' || !ReadDigits(p, 2, s)) return false;
    // A fraction needs at least one digit and is then dropped, not rounded.
    if (*p == '.') {
      ++p;
      if (*p < '0' || *p > '9') return false;
      while (*p >= '0' && *p <= '9') ++p;
    }
  }
  // A time without the Z is still taken as UTC, while an offset such as +02:00 fails the end check
  // below.
  if (*p == 'Z') ++p;
  if (*p != '\0') return false;
  // Year 1 is where the tick count starts.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
  unixSeconds = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

}  // namespace platform
