#pragma once
// Handles to tweens and sequences. A handle is a slot index and a serial, like Ref: it
// stays safe after the tween died (a dead handle reads inactive and its setters and
// controls do nothing), and a reused slot never revives an old handle. Handles talk to
// the tween manager of the current engine.
//
//   Tween t = tween::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//   Sequence s = tween::NewSequence();
//   s.Append(tween::Scale(transform, 1.2f, 0.1f)).Append(tween::Scale(transform, 1.0f, 0.1f));
//
// When a tween first advances: a tween made before the tween phase of frame N (in
// OnFrame, a routine, a physics step, between frames) first advances in frame N's tween
// phase, by that frame's whole delta; a tween made during the tween phase (in another
// tween's callback) or after it (OnLateFrame, end of frame) first advances in the next
// frame. OnStart runs at its first advance after the delay, once in the tween's life;
// the start value is read then (and for tweens in a sequence, when the sequence first
// reaches them).
//
// Callback order within an advance: OnStart (first advance only); for each loop that
// ended on the way, its end value and OnStepComplete; the new value and OnUpdate; at the
// end OnStepComplete, OnComplete, OnKill. Killing runs OnKill only; completing runs
// OnComplete, then OnKill. A root tween that finishes dies: its handle reads inactive.
// A started tween on a frame without time (time scale 0) neither moves nor updates.
//
// Tweens inside a sequence are driven by it: control them through the sequence (their
// Kill, Complete, Pause, Play, Restart, Goto, SetDelay, SetLoops and SetAutoPlay log a
// warning and do nothing), and KillTarget and Kill(id) pass them by.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenValue.h"

namespace platform::tween {

enum class LoopType : uint8_t {
  Restart,      // each loop starts over from the start value
  Yoyo,         // odd loops play backwards
  Incremental,  // each loop continues from where the last ended (sequences loop as Restart)
};

struct TweenId {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0 is none
  bool operator==(const TweenId&) const = default;
};

enum class TweenCallback : uint8_t { Start, Update, StepComplete, Complete, Kill };

namespace detail {
// Identity of a target for KillTarget and SetTarget: objects are keyed by their Object
// address, so a Transform* and the same Object* match.
struct TargetKey {
  const void* address = nullptr;
  ObjectId object;
};
template <class T>
TargetKey KeyOf(const T* target) {
  if constexpr (std::is_base_of_v<Object, T>) {
    const Object* o = target;
    return {o, o ? o->Id() : ObjectId{}};
  } else {
    return {static_cast<const void*>(target), {}};
  }
}
// A target given by reference or by pointer names the same thing.
template <class T>
TargetKey KeyOfTarget(const T& target) {
  if constexpr (std::is_pointer_v<T>) return KeyOf(target);
  else return KeyOf(&target);
}
void SetTarget(TweenId id, TargetKey key);
void ChangeEndValue(TweenId id, ValueType type, const TweenValue& end, bool snapStartValue);
}  // namespace detail

// The operations shared by tweens and sequences; setters return the handle for chaining.
template <class Self>
class TweenOps {
 public:
  TweenId Id() const { return _id; }
  bool operator==(const TweenOps& other) const { return _id == other._id; }

  // ---- settings ----
  // Seconds before the tween starts; only before it started.
  Self& SetDelay(float seconds);
  // loops: -1 plays forever; 0 counts as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  Self& SetEase(Ease type);
  Self& SetEase(Ease type, float overshoot);
  Self& SetEase(Ease type, float overshoot, float period);
  Self& SetEase(const AnimationCurve& curve);
  // Unscaled tweens move on real frame time, also at time scale 0.
  Self& SetUpdate(bool unscaled);
  // false: paused from creation until Play().
  Self& SetAutoPlay(bool autoPlay);
  Self& SetId(std::string id);
  Self& SetId(int id);
  // What KillTarget matches. An Object target also guards the tween: once the object is
  // destroyed the tween is killed before it would touch it again.
  template <class T>
  Self& SetTarget(const T& target) {
    detail::SetTarget(_id, detail::KeyOfTarget(target));
    return self();
  }
  // Killed (OnKill, no OnComplete) once the object is destroyed; the link is read
  // through the object's id, never through a pointer.
  Self& SetLink(const Object& object);
  // The end value is an offset from the start value (rotations: applied after it).
  Self& SetRelative(bool relative = true);
  // Plays from the given end value to the current value, and jumps there now.
  Self& From(bool relative = false);
  // A new end value; with snapStartValue the start becomes the target's current value.
  template <TweenableValue T>
  Self& ChangeEndValue(const T& end, bool snapStartValue = false) {
    detail::ChangeEndValue(_id, ValueTraits<T>::TYPE, ValueTraits<T>::Box(end), snapStartValue);
    return self();
  }

  Self& OnStart(std::function<void()> fn) { return On(TweenCallback::Start, std::move(fn)); }
  Self& OnUpdate(std::function<void()> fn) { return On(TweenCallback::Update, std::move(fn)); }
  Self& OnStepComplete(std::function<void()> fn) { return On(TweenCallback::StepComplete, std::move(fn)); }
  Self& OnComplete(std::function<void()> fn) { return On(TweenCallback::Complete, std::move(fn)); }
  Self& OnKill(std::function<void()> fn) { return On(TweenCallback::Kill, std::move(fn)); }

  // ---- control ----
  // complete: jump to the end first (OnComplete, then OnKill).
  void Kill(bool complete = false) const;
  // Jumps to the end now, loops included (an endless tween ends with its current loop).
  // Without callbacks only OnKill runs.
  void Complete(bool withCallbacks = true) const;
  Self& Pause();
  Self& Play();
  // Back to the start, delay included, and playing.
  Self& Restart();
  // To a time in seconds (loops included, delay not) without callbacks; reaching the
  // end completes it (OnKill only). Paused afterwards unless andPlay.
  Self& Goto(float time, bool andPlay = false);

  // ---- queries ----
  bool IsActive() const;
  bool IsPlaying() const;
  // Reached its end and still alive (a tween inside a running sequence, or while its
  // own OnComplete and OnKill run); a finished root tween is dead, not complete.
  bool IsComplete() const;
  bool IsSequence() const;
  // Seconds, without the delay; an endless tween with loops has an infinite duration.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  float Delay() const;

 protected:
  TweenOps() = default;
  explicit TweenOps(TweenId id) : _id(id) {}
  Self& self() { return static_cast<Self&>(*this); }
  Self& On(TweenCallback which, std::function<void()> fn);
  TweenId _id;
};

class Sequence;

class Tween : public TweenOps<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenOps(id) {}
  // The same tween as a sequence; throws MisuseError when it is not one.
  Sequence AsSequence() const;
};

// A timeline of tweens, intervals and callbacks played as one tween: its loops, ease,
// delay and update kind apply to the whole. Built before it starts playing; a sequence
// that started or sits in another sequence cannot change (MisuseError).
//
// Append places a step after everything so far; Join places it where the last added
// step began; Insert at a given time. Callbacks take no time; steps at the same time run
// in the order they were added. A sequence's own ease defaults to Linear.
class Sequence : public TweenOps<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenOps(id) {}
  operator Tween() const { return Tween(_id); }

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atTime, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);
};

extern template class TweenOps<Tween>;
extern template class TweenOps<Sequence>;

// co_await WaitForTween(t): resumes once the tween completed or was killed (at the next
// frame's routine phase, as WaitUntil does); a dead tween does not suspend at all.
struct WaitForTween {
  explicit WaitForTween(Tween t) : tween(t) {}
  Tween tween;
  bool await_ready() const { return !tween.IsActive(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace platform::tween
