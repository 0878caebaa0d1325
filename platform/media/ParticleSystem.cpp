/*
 * Runs a particle system's play, pause and stop state on a clock, with one countdown to the
 * youngest particle's death in place of particles. The public calls apply a per-system step to
 * this system and, if asked, to those on active objects below it. State changes lead to
 * UpdateTicking, which puts the system on the module's list or takes it off, and Advance then runs
 * once a frame while it is listed.
 */
#include "platform/media/ParticleSystem.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace platform {
namespace {

// The systems on the active objects below; what the calls do touches no hierarchy, so
// the walk needs no copy.
template <class Fn>
bool AnyBelow(const SceneObject& object, Fn&& fn) {
  for (const auto& child : object.Children()) {
    // An inactive child cuts off its whole subtree.
    if (!child->ActiveInHierarchy()) continue;
    for (const auto& c : child->Components())
      if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && fn(*ps)) return true;
    if (AnyBelow(*child, fn)) return true;
  }
  return false;
}

template <class Fn>
void ForSelfAndChildren(ParticleSystem& self, bool withChildren, Fn&& fn) {
  fn(self);
  if (withChildren)
    AnyBelow(self.Owner(), [&fn](ParticleSystem& ps) {
      fn(ps);
      return false;
    });
}

}  // namespace

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnEnabled() {
  if (playOnAwake) PlaySelf();
  else UpdateTicking();
}

void ParticleSystem::OnDisabled() {
  _playing = _emitting = _paused = false;
  _particlesLeft = 0;
  _time = 0;
  StopTicking();
}

void ParticleSystem::UpdateTicking() {
  // A paused system is off the list even with particles left, which is what freezes its countdown.
  const bool busy = (_playing && !_paused) || (!_paused && _particlesLeft > 0);
  if (busy && IsActiveAndEnabled()) StartTicking(Owner().GetEngine());
  else if (!busy) StopTicking();
}

void ParticleSystem::PlaySelf() {
  if (_paused) {
    // Resuming keeps _time and does not count as a new play.
    _paused = false;
  } else if (!_playing) {
    _playing = true;
    _emitting = true;
    _time = 0;
    ++_playCount;
  }  // already playing: goes on unchanged
  UpdateTicking();
}

void ParticleSystem::PauseSelf() {
  if (!_playing && _particlesLeft <= 0) return;
  _paused = true;
  UpdateTicking();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  // The newest particle still has a full lifetime to go; a longer countdown already running is
  // kept.
  if (_emitting && _playing) _particlesLeft = emissionRate > 0 ? std::max(_particlesLeft, startLifetime) : _particlesLeft;
  _playing = _emitting = _paused = false;
  _time = 0;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particlesLeft = 0;
  UpdateTicking();
}

void ParticleSystem::ClearSelf() {
  _particlesLeft = 0;
  UpdateTicking();
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}
void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& s) { s.PauseSelf(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(*this, withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}
void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(*this, withChildren, [](ParticleSystem& s) { s.ClearSelf(); });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  _particlesLeft = std::max(_particlesLeft, startLifetime);
  UpdateTicking();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (AliveSelf()) return true;
  return withChildren && AnyBelow(Owner(), [](const ParticleSystem& ps) { return ps.AliveSelf(); });
}

void ParticleSystem::Advance(float deltaTime, float unscaledDeltaTime) {
  const float dt = useUnscaledTime ? unscaledDeltaTime : deltaTime;
  if (_paused) return;
  _particlesLeft = std::max(0.0f, _particlesLeft - dt);
  if (_playing && _emitting) {
    // While emitting, the youngest particle is always new.
    if (emissionRate > 0) _particlesLeft = startLifetime;
    _time += dt;
    if (_time >= duration) {
      if (loop && duration > 0) {
        // Drops the whole cycles and keeps the rest, even after a long frame: a _time of 2.5 with
        // a duration of 1 becomes 0.5.
        _time -= duration * static_cast<float>(static_cast<int>(_time / duration));
      } else {
        _time = duration;
        _emitting = false;
      }
    }
  }
  // Playing ends only when the last particle is gone, so IsPlaying can stay true after IsEmitting
  // turns false.
  if (_playing && !_emitting && _particlesLeft <= 0) {
    _playing = false;
    _time = 0;
  }
  // May take this system off the list in mid-walk; Remove only nulls the slot, so the walk goes
  // on.
  UpdateTicking();
}

}  // namespace platform
