/*
 * Forwards what is done through a tween or sequence handle to the TweenManager of the current
 * engine. A handle holds only a TweenId, so the tween's state lives in the manager and each call
 * passes the id along. Setters return the same handle whether or not a manager took the call, and
 * queries fall back to false or 0. The operations shared by both handle types are templates
 * defined here and instantiated further down.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Errors.h"
#include "platform/tween/TweenManager.h"

namespace platform::tween {

namespace detail {

// A plain function, so that the SetTarget template in the header can reach the manager without
// including TweenManager.h there.
void SetTarget(TweenId id, TargetKey key) {
  if (TweenManager* m = TweenManager::Find()) m->SetTarget(id, key);
}

void ChangeEndValue(TweenId id, ValueType type, const TweenValue& end, bool snapStartValue) {
  if (TweenManager* m = TweenManager::Find()) m->ChangeEndValue(id, type, end, snapStartValue);
}

}  // namespace detail

// Every handle operation goes to the current engine's manager; without one the handle
// is dead and the operation does nothing.
#define WITH_MANAGER(call) \
  if (TweenManager* m = TweenManager::Find()) m->call

// The result refers to the handle the call was made on. A chain begun on a temporary must be
// copied into a Tween variable; a reference bound to it would dangle after the statement.
template <class Self>
Self& TweenOps<Self>::SetDelay(float seconds) {
  WITH_MANAGER(SetDelay(_id, seconds));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetLoops(int loops, LoopType type) {
  WITH_MANAGER(SetLoops(_id, loops, type));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetEase(Ease type) {
  // The commas inside the braces do not split the macro argument, because the parentheses of
  // SetEase enclose them.
  WITH_MANAGER(SetEase(_id, EaseSettings{type, DefaultOvershoot(type), 0}));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetEase(Ease type, float overshoot) {
  WITH_MANAGER(SetEase(_id, EaseSettings{type, overshoot, 0}));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetEase(Ease type, float overshoot, float period) {
  WITH_MANAGER(SetEase(_id, EaseSettings{type, overshoot, period}));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetEase(const AnimationCurve& curve) {
  WITH_MANAGER(SetEase(_id, curve));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetUpdate(bool unscaled) {
  WITH_MANAGER(SetUpdate(_id, unscaled));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetAutoPlay(bool autoPlay) {
  WITH_MANAGER(SetAutoPlay(_id, autoPlay));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetId(std::string id) {
  WITH_MANAGER(SetId(_id, std::move(id)));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetId(int id) {
  WITH_MANAGER(SetId(_id, id));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetLink(const Object& object) {
  WITH_MANAGER(SetLink(_id, object.Id()));
  return self();
}

template <class Self>
Self& TweenOps<Self>::SetRelative(bool relative) {
  WITH_MANAGER(SetRelative(_id, relative));
  return self();
}

template <class Self>
Self& TweenOps<Self>::From(bool relative) {
  WITH_MANAGER(From(_id, relative));
  return self();
}

// Serves OnStart, OnUpdate and the other callback setters, which differ only in `which`. Without a
// manager the move is not evaluated, and `fn` is destroyed with the call.
template <class Self>
Self& TweenOps<Self>::On(TweenCallback which, std::function<void()> fn) {
  WITH_MANAGER(SetCallback(_id, which, std::move(fn)));
  return self();
}

template <class Self>
void TweenOps<Self>::Kill(bool complete) const {
  WITH_MANAGER(Kill(_id, complete));
}

template <class Self>
void TweenOps<Self>::Complete(bool withCallbacks) const {
  WITH_MANAGER(Complete(_id, withCallbacks));
}

template <class Self>
Self& TweenOps<Self>::Pause() {
  WITH_MANAGER(Pause(_id));
  return self();
}

template <class Self>
Self& TweenOps<Self>::Play() {
  WITH_MANAGER(Play(_id));
  return self();
}

template <class Self>
Self& TweenOps<Self>::Restart() {
  WITH_MANAGER(Restart(_id));
  return self();
}

template <class Self>
Self& TweenOps<Self>::Goto(float time, bool andPlay) {
  WITH_MANAGER(Goto(_id, time, andPlay));
  return self();
}

template <class Self>
bool TweenOps<Self>::IsActive() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsActive(_id);
}

template <class Self>
bool TweenOps<Self>::IsPlaying() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsPlaying(_id);
}

// False can mean still running or already dead; IsActive tells the two apart.
template <class Self>
bool TweenOps<Self>::IsComplete() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsComplete(_id);
}

template <class Self>
bool TweenOps<Self>::IsSequence() const {
  TweenManager* m = TweenManager::Find();
  return m && m->IsSequence(_id);
}

// Without a manager this gives 0, the same as for a tween of no length.
template <class Self>
float TweenOps<Self>::Duration(bool includeLoops) const {
  TweenManager* m = TweenManager::Find();
  return m ? m->Duration(_id, includeLoops) : 0;
}

template <class Self>
float TweenOps<Self>::Elapsed(bool includeLoops) const {
  TweenManager* m = TweenManager::Find();
  return m ? m->Elapsed(_id, includeLoops) : 0;
}

template <class Self>
int TweenOps<Self>::CompletedLoops() const {
  TweenManager* m = TweenManager::Find();
  return m ? m->CompletedLoops(_id) : 0;
}

template <class Self>
float TweenOps<Self>::Delay() const {
  TweenManager* m = TweenManager::Find();
  return m ? m->Delay(_id) : 0;
}

// The header declares these instantiations extern, so other files link against the ones made here.
// They cover only members defined above this point: a new TweenOps member defined below it would
// be left out.
template class TweenOps<Tween>;
template class TweenOps<Sequence>;

// A dead handle converts without throwing and gives an equally dead Sequence. IsActive has to be
// asked too, since IsSequence is also false when there is no manager.
Sequence Tween::AsSequence() const {
  if (IsActive() && !IsSequence()) throw MisuseError("AsSequence on a tween that is not a sequence");
  return Sequence(_id);
}

// Another Sequence can be passed as well, through its conversion to Tween. Only the id goes over,
// so the caller's handle still names the step; a MisuseError comes out of the manager's call.
Sequence& Sequence::Append(const Tween& tween) {
  WITH_MANAGER(Append(_id, tween.Id()));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  WITH_MANAGER(Join(_id, tween.Id()));
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  WITH_MANAGER(Insert(_id, atTime, tween.Id()));
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  WITH_MANAGER(Prepend(_id, tween.Id()));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  WITH_MANAGER(AppendInterval(_id, seconds));
  return *this;
}

// Steps already placed move later: callbacks at 0 and 0.5 end up at 0.25 and 0.75 after
// PrependInterval(0.25).
Sequence& Sequence::PrependInterval(float seconds) {
  WITH_MANAGER(PrependInterval(_id, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  WITH_MANAGER(AppendCallback(_id, std::move(fn)));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  WITH_MANAGER(InsertCallback(_id, atTime, std::move(fn)));
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  WITH_MANAGER(PrependCallback(_id, std::move(fn)));
  return *this;
}

#undef WITH_MANAGER

// The predicate keeps its own copy of the handle, so it does not depend on this awaiter. It waits
// for the tween to become inactive, not complete: a step that finished inside a running sequence
// is still active, so waiting on it lasts beyond its own end.
void WaitForTween::await_suspend(Routine::Handle h) {
  WaitUntil wait([t = tween] { return !t.IsActive(); });
  wait.await_suspend(h);
}

}  // namespace platform::tween
