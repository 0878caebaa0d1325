#pragma once
// Frame time and the wall clock, read from the current engine. In simulated mode (tests
// and headless runs) the wall clock starts at a settable instant and moves with
// unscaled frame time; tests may move it forward and back.
#include <cstdint>

namespace platform {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
};

class Time {
 public:
  // Inside a physics step the delta is the fixed step, as physics code expects.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double TimeSinceStart();  // scaled game time
  static double UnscaledTime();
  static double FixedTime();
  static double RealtimeSinceStartup();
  static uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float MaximumDeltaTime();
};

class WallClock {
 public:
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  // Ticks of 1970-01-01 counted from 0001-01-01.
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  static int64_t UtcNowUnixSeconds();
  static int64_t UtcNowTicks();
  static int64_t UnixSecondsToTicks(int64_t seconds) { return UNIX_EPOCH_TICKS + seconds * TICKS_PER_SECOND; }
  static int64_t TicksToUnixSeconds(int64_t ticks);  // floored
  // "2026-01-31T12:00:00Z" (also without the Z, or with fractional seconds); false when malformed.
  static bool TryParseIso8601(const char* text, int64_t& unixSeconds);
  static int64_t RealUtcNowTicks();
  // Local time minus UTC now, in seconds: the current engine's (see
  // Engine::SetLocalTimeOffset), the device's zone without an engine.
  static int32_t LocalOffsetSeconds();
  static int32_t DeviceLocalOffsetSeconds();
};

}  // namespace platform
