#pragma once
// A particle system's state, without particles: headless there is nothing to draw, but
// code asks whether an effect plays, emits or still has particles alive.
//
// Play starts emitting (from the start of its duration when it was stopped). A looping
// system emits until stopped; a non-looping one stops emitting after `duration` and
// stops playing once its last particles have died. Particles live `startLifetime`
// seconds, so after StopEmitting the system stays alive that long; StopEmittingAndClear
// and Clear kill them at once. Emit(count) puts out a burst, alive for a lifetime.
// Deactivating the object stops and clears it; with playOnAwake it plays again each
// time it is enabled. "withChildren" reaches the systems on the active objects below.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/media/MediaModule.h"
#include "platform/serial/Fwd.h"

namespace platform {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component, private detail::MediaTicked {
 public:
  using StopBehavior = ParticleSystemStopBehavior;

  ParticleSystem() = default;
  ~ParticleSystem() override;

  float duration = 5;       // seconds of one emission cycle
  bool loop = true;
  float startLifetime = 5;  // seconds a particle lives
  float emissionRate = 10;  // particles per second while emitting
  Color startColor = Color::White();
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  // Draw order of the system's renderer among the UI and sprites of its sorting layer.
  int sortingOrder = 0;
  static void Describe(serial::Fields<ParticleSystem>& f);

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Emit(int count);

  bool IsPlaying() const { return _playing && !_paused; }
  bool IsPaused() const { return _paused; }
  bool IsEmitting() const { return _playing && !_paused && _emitting; }
  bool IsStopped() const { return !_playing && !_paused; }
  // Playing, or particles left that have not died yet.
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current emission cycle.
  float GetTime() const { return _time; }
  // How many times Play started it from the stopped state; handy for tests and tools.
  uint32_t PlayCount() const { return _playCount; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Advance(float deltaTime, float unscaledDeltaTime) override;
  void PlaySelf();
  void PauseSelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void ClearSelf();
  bool AliveSelf() const { return _playing || _paused || _particlesLeft > 0; }
  void UpdateTicking();

  bool _playing = false;   // started and not yet done
  bool _emitting = false;
  bool _paused = false;
  float _time = 0;
  float _particlesLeft = 0;  // seconds until the youngest particle dies
  uint32_t _playCount = 0;
};

}  // namespace platform
