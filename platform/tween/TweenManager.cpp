/*
 * Moves values, sequences of steps and delayed calls through time, using pooled records addressed
 * by index and serial. OnTweens steps the root records: Advance uses up the delay, GotoFull turns
 * a total position into a loop and a position within it, and RenderTo writes the value or hands a
 * span of time to RenderSequence, which calls GotoFull on the nested records. Callbacks run in the
 * middle of this and may create, kill or complete tweens, so a kill only marks the record and
 * Compact frees it after the pass. A sequence takes steps only until it starts or is nested.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform::tween {

using detail::Kind;
using detail::NO_PARENT;
using detail::SequenceItem;
using detail::TweenRecord;

namespace {

// Time sums of float frame deltas land a hair short of round figures (25 × 0.02f is
// 0.49999999); within this a delay or an end counts as reached.
constexpr double EPS = 1e-5;
// Length of an endless tween: no finite position reaches it, so the end test in GotoFull stays
// false.
constexpr double INF = std::numeric_limits<double>::infinity();
// One below the int maximum, because CompleteRoot computes loop + 1 for an endless tween and that
// must not overflow.
constexpr int MAX_LOOP_INDEX = std::numeric_limits<int>::max() - 1;
// Upper limit on the loop ends one forward GotoFull walks through, with their callbacks.
constexpr int MAX_LOOPS_PER_MOVE = 1000;

// Shared by all managers and not reset with them, so an id kept from an earlier engine does not
// match a record of a later one, short of the counter wrapping.
uint32_t g_nextSerial = 0;
// Set and cleared together with g_cachedManager; the manager is used only while this equals the
// current engine.
Engine* g_cachedEngine = nullptr;
TweenManager* g_cachedManager = nullptr;

// Serial 0 marks a free record and an empty id, so the counter steps over it when it wraps.
uint32_t NextSerial() {
  if (++g_nextSerial == 0) ++g_nextSerial;
  return g_nextSerial;
}

// Three loops of 0.5 s give 1.5; a negative loop count gives infinity.
double FullDuration(const TweenRecord& r) { return r.loops < 0 ? INF : r.duration * r.loops; }

// A position counted over all loops: loop 2 of a 0.5 s tween at 0.1 gives 1.1.
double FullPosition(const TweenRecord& r) {
  return r.complete ? FullDuration(r) : r.loop * r.duration + r.pos;
}

// Position shown within a loop: odd yoyo loops run backwards.
double Displayed(const TweenRecord& r, int loop, double pos) {
  // With a duration of 2, position 0.5 in loop 1 is shown as 1.5, and the end of loop 0 and the
  // start of loop 1 both show 2, so there is no jump.
  return (r.loopType == LoopType::Yoyo && (loop & 1)) ? r.duration - pos : pos;
}

// Marks a record as in use while GotoFull runs on it; meanwhile CompleteRoot postpones its work
// and Restart and Goto throw. The old value is put back rather than false, and this happens on an
// exception too.
struct BusyScope {
  explicit BusyScope(TweenRecord& r) : record(r), was(r.busy) { r.busy = true; }
  ~BusyScope() { record.busy = was; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  TweenRecord& record;
  bool was;
};

}  // namespace

void TweenRecord::Reset() {
  serial = 0;  // first: destructors of captured state may ask about this tween
  parent = NO_PARENT;
  kind = Kind::Value;
  killed = false;
  playing = true;
  started = false;
  delayDone = false;
  complete = false;
  unscaled = false;
  relative = false;
  startCaptured = false;
  busy = false;
  pendingComplete = false;
  pendingCompleteCallbacks = true;
  locked = false;
  sorted = true;
  fresh = true;
  hasIntId = false;
  hasStringId = false;
  delay = 0;
  delayElapsed = 0;
  duration = 0;
  loops = 1;
  loopType = LoopType::Restart;
  loop = 0;
  pos = 0;
  advancedFrame = 0;
  ease = EaseSettings{};
  curve.Keys().clear();
  stringId.clear();
  intId = 0;
  target = {};
  link = {};
  for (auto& c : callbacks) c = nullptr;
  type = ValueType::None;
  access = std::monostate{};
  start = {};
  end = {};
  // clear() keeps the capacity, which Release looks at afterwards to choose the free list.
  items.clear();
  lastInsert = 0;
  nextOrder = 0;
  nextPrependOrder = -1;
}

// ---------------------------------------------------------------------------
// Module

TweenManager::TweenManager(Engine& engine) : _engine(engine) {}

TweenManager::~TweenManager() {
  // Set before the records are destroyed: captured state in their callbacks may call Find, which
  // must answer null from here on. The cache is cleared for the same reason, as Find consults it
  // before this flag.
  _tearingDown = true;
  if (g_cachedManager == this) {
    g_cachedManager = nullptr;
    g_cachedEngine = nullptr;
  }
  // No callbacks at teardown: the objects they would touch are going too.
  _roots.clear();
  _chunks.clear();
}

TweenManager& TweenManager::Get() {
  Engine& e = Engine::Get();
  // The destructor clears the cached pair, so a new engine at the address of an old one cannot
  // bring back a dead manager.
  if (&e == g_cachedEngine && g_cachedManager) return *g_cachedManager;
  TweenManager& m = e.Module<TweenManager>();
  g_cachedEngine = &e;
  g_cachedManager = &m;
  return m;
}

TweenManager* TweenManager::Find() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (e == g_cachedEngine && g_cachedManager) return g_cachedManager;
  TweenManager* m = e->FindModule<TweenManager>();
  if (!m || m->_tearingDown) return nullptr;
  g_cachedEngine = e;
  g_cachedManager = m;
  return m;
}

// ---------------------------------------------------------------------------
// Pool

uint32_t TweenManager::Acquire(Kind kind) {
  uint32_t index;
  // A sequence takes a record that held steps before, so its list of steps has room.
  std::vector<uint32_t>& first = kind == Kind::Sequence ? _freeWithSteps : _free;
  std::vector<uint32_t>& second = kind == Kind::Sequence ? _free : _freeWithSteps;
  // The pool grows only when both free lists are empty; a record from the less fitting list is
  // still better than a new one.
  if (!first.empty() || !second.empty()) {
    std::vector<uint32_t>& from = first.empty() ? second : first;
    index = from.back();
    from.pop_back();
  } else {
    // With 64 records to a chunk, index 130 is slot 2 of chunk 2. Indices are handed out in
    // sequence, so at most one chunk is missing here.
    index = _recordCount++;
    if ((index >> CHUNK_BITS) >= _chunks.size()) _chunks.push_back(std::make_unique<Record[]>(CHUNK));
  }
  Record& r = At(index);
  // The new serial makes ids from the record's earlier life stale.
  r.serial = NextSerial();
  r.kind = kind;
  if (kind == Kind::Sequence) {
    r.ease.type = Ease::Linear;
    // Records change roles as they are reused: room for a few steps the first time a
    // record serves as a sequence keeps rebuilding sequences from allocating.
    if (r.items.capacity() < SEQUENCE_STEPS_RESERVED) r.items.reserve(SEQUENCE_STEPS_RESERVED);
  }
  _roots.push_back(index);
  return index;
}

// Nested tweens have left the root list, or are dropped from it by Compact, so the sequence's
// steps are the way to reach and free them.
void TweenManager::Release(uint32_t index) {
  Record& r = At(index);
  for (const SequenceItem& it : r.items)
    if (!it.isCallback) Release(it.index);
  // Reset comes before the push: destroying callbacks may create tweens, and Acquire must not hand
  // out this record while it is still being cleared.
  r.Reset();
  (r.items.capacity() > 0 ? _freeWithSteps : _free).push_back(index);
}

void TweenManager::Compact() {
  if (!_rootsDirty) return;
  // Cleared first, so that a kill or a nesting caused by the releases below asks for another pass.
  _rootsDirty = false;
  _releaseScratch.clear();
  size_t out = 0;
  for (size_t i = 0; i < _roots.size(); ++i) {
    const uint32_t index = _roots[i];
    const Record& r = At(index);
    if (r.parent != NO_PARENT) continue;  // nested since: its sequence drives it
    // Nested records were skipped above even when killed, so one that died with its sequence is
    // released once, by that sequence, and not a second time from here.
    if (r.killed) {
      _releaseScratch.push_back(index);
      continue;
    }
    // Filters in place and keeps the order; out never runs ahead of i.
    _roots[out++] = index;
  }
  _roots.resize(out);
  // After the list is settled: releasing destroys callbacks, whose captured state may
  // make or kill tweens.
  for (uint32_t index : _releaseScratch) Release(index);
}

TweenManager::Record* TweenManager::Live(TweenId id) {
  // The index is checked before At, which would otherwise reach into a chunk that does not exist.
  if (id.serial == 0 || id.index >= _recordCount) return nullptr;
  Record& r = At(id.index);
  // A killed tween counts as gone at once, although its record stays in place until Compact.
  return r.serial == id.serial && !r.killed ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Live(TweenId id) const {
  return const_cast<TweenManager*>(this)->Live(id);
}

TweenManager::Record* TweenManager::Controllable(TweenId id, const char* operation) {
  Record* r = Live(id);
  if (r && r->parent != NO_PARENT) {
    Log::Warning(std::string("tween ") + operation + " ignored: the tween is inside a sequence, control the sequence");
    return nullptr;
  }
  return r;
}

TweenManager::Record* TweenManager::LiveSequence(TweenId id) {
  Record* r = Live(id);
  if (!r) {
    Log::Warning("sequence step ignored: the sequence is no longer active");
    return nullptr;
  }
  if (r->kind != Kind::Sequence) throw MisuseError("sequence steps can only be added to a sequence");
  // A parent took over this sequence's length when nesting it, so a step added later would leave
  // the parent's end time wrong.
  if (r->started || r->locked)
    throw MisuseError("a sequence cannot change once it started playing or was nested in another sequence");
  return r;
}

// Sequences may be nested several deep; the playing flag that counts is the one on the outermost.
const TweenManager::Record& TweenManager::RootOf(const Record& r) const {
  const Record* p = &r;
  while (p->parent != NO_PARENT) p = &At(p->parent);
  return *p;
}

// An unset link or target object is no obstacle; one that was set and has since died is.
bool TweenManager::TargetsAlive(const Record& r) const {
  if (r.link && !ObjectTable::IsAlive(r.link)) return false;
  if (r.target.object && !ObjectTable::IsAlive(r.target.object)) return false;
  return detail::IsAlive(r.access);
}

// ---------------------------------------------------------------------------
// Creation

TweenId TweenManager::CreateValue(detail::ValueTarget target, const TweenValue& end, float duration) {
  const ValueType type = detail::TypeOf(target);
  if (type == ValueType::None) throw MisuseError("a value tween needs a getter and a setter");
  // Written as a negated test so that NaN, for which every comparison is false, becomes 0 too.
  if (!(duration >= 0)) {
    Log::Warning("tween duration below 0 or not a number; using 0");
    duration = 0;
  }
  const uint32_t index = Acquire(Kind::Value);
  Record& r = At(index);
  r.type = type;
  r.access = std::move(target);
  r.end = end;
  r.duration = duration;
  return {index, r.serial};
}

TweenId TweenManager::CreateSequence() {
  const uint32_t index = Acquire(Kind::Sequence);
  return {index, At(index).serial};
}

// The record keeps a duration of 0, so the first GotoFull after the delay already counts as the
// end and fires Complete, which holds fn.
TweenId TweenManager::CreateDelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  const uint32_t index = Acquire(Kind::Call);
  Record& r = At(index);
  r.delay = seconds > 0 ? seconds : 0;
  r.unscaled = unscaled;
  r.callbacks[static_cast<int>(TweenCallback::Complete)] = std::move(fn);
  return {index, r.serial};
}

// ---------------------------------------------------------------------------
// Settings

void TweenManager::SetDelay(TweenId id, float seconds) {
  Record* r = Controllable(id, "SetDelay");
  if (!r || r->started) return;
  r->delay = seconds > 0 ? seconds : 0;
}

void TweenManager::SetLoops(TweenId id, int loops, LoopType type) {
  Record* r = Controllable(id, "SetLoops");
  if (!r) return;
  // 0 becomes 1 and anything below -1 becomes -1, so later code meets either a positive count or
  // -1.
  r->loops = loops == 0 ? 1 : std::max(loops, -1);
  r->loopType = type;
}

// Open to nested tweens, unlike delay and loops, because easing does not change the length their
// sequence has recorded.
void TweenManager::SetEase(TweenId id, const EaseSettings& ease) {
  if (Record* r = Live(id)) r->ease = ease;
}

void TweenManager::SetEase(TweenId id, const AnimationCurve& curve) {
  if (Record* r = Live(id)) {
    r->ease = EaseSettings{Ease::Curve, 0, 0};
    r->curve = curve;
  }
}

// Matters for roots only: a nested tween gets its time from its sequence.
void TweenManager::SetUpdate(TweenId id, bool unscaled) {
  if (Record* r = Live(id)) r->unscaled = unscaled;
}

void TweenManager::SetAutoPlay(TweenId id, bool autoPlay) {
  Record* r = Controllable(id, "SetAutoPlay");
  if (r && !r->started) r->playing = autoPlay;
}

void TweenManager::SetId(TweenId id, std::string stringId) {
  if (Record* r = Live(id)) {
    r->stringId = std::move(stringId);
    r->hasStringId = true;
  }
}

void TweenManager::SetId(TweenId id, int intId) {
  if (Record* r = Live(id)) {
    r->intId = intId;
    // The flag tells an id of 0 that was set from the default 0, so killing by id 0 spares tweens
    // without an id.
    r->hasIntId = true;
  }
}

void TweenManager::SetTarget(TweenId id, detail::TargetKey key) {
  if (Record* r = Live(id)) r->target = key;
}

void TweenManager::SetLink(TweenId id, ObjectId object) {
  if (Record* r = Live(id)) r->link = object;
}

void TweenManager::SetRelative(TweenId id, bool relative) {
  Record* r = Live(id);
  if (!r) return;
  // Capturing the start has already turned a relative end into an absolute one, so the flag would
  // come too late.
  if (r->startCaptured) throw MisuseError("SetRelative must come before the tween starts and before From()");
  r->relative = relative;
}

// Swaps the direction: with a current value of 2 and a given end of 5 it runs from 5 to 2, or from
// 7 to 2 when relative.
void TweenManager::From(TweenId id, bool relative) {
  Record* r = Live(id);
  if (!r) return;
  if (r->kind != Kind::Value) throw MisuseError("From() needs a value tween");
  if (r->started || r->startCaptured) throw MisuseError("From() must come before the tween starts");
  // Keeps CaptureStart from overwriting the start with the value written below.
  r->startCaptured = true;
  r->relative = false;
  if (!TargetsAlive(*r)) return;
  const TweenValue current = detail::Read(r->access);
  r->start = relative ? detail::Add(r->type, current, r->end) : r->end;
  r->end = current;
  // Written at once, so the target shows the start value during a delay as well.
  detail::Write(r->access, r->start);
}

void TweenManager::ChangeEndValue(TweenId id, ValueType type, const TweenValue& end, bool snapStartValue) {
  Record* r = Live(id);
  if (!r) return;
  if (r->kind != Kind::Value || r->type != type)
    throw MisuseError(std::string("ChangeEndValue with a ") + ToString(type) + " on a tween of " + ToString(r->type));
  // Until the start is captured, a relative tween still treats this as an offset; afterwards it is
  // an absolute end.
  r->end = end;
  if (snapStartValue && r->startCaptured && TargetsAlive(*r)) r->start = detail::Read(r->access);
}

void TweenManager::SetCallback(TweenId id, TweenCallback which, std::function<void()> fn) {
  if (Record* r = Live(id)) r->callbacks[static_cast<int>(which)] = std::move(fn);
}

// ---------------------------------------------------------------------------
// Control

void TweenManager::Kill(TweenId id, bool complete) {
  Record* r = Controllable(id, "Kill");
  if (!r) return;
  if (complete) CompleteRoot(*r, true);
  else KillRecord(*r);
}

void TweenManager::Complete(TweenId id, bool withCallbacks) {
  if (Record* r = Controllable(id, "Complete")) CompleteRoot(*r, withCallbacks);
}

void TweenManager::Pause(TweenId id) {
  if (Record* r = Controllable(id, "Pause")) r->playing = false;
}

void TweenManager::Play(TweenId id) {
  if (Record* r = Controllable(id, "Play")) r->playing = true;
}

void TweenManager::Restart(TweenId id) {
  Record* r = Controllable(id, "Restart");
  if (!r) return;
  if (r->busy) throw MisuseError("a tween cannot be restarted from inside its own advance; use a DelayedCall");
  // A tween without length is left out because position 0 is already its end, and GotoFull would
  // complete and kill it instead of rewinding.
  if (r->started && FullDuration(*r) > 0) {
    BusyScope busy(*r);
    GotoFull(*r, 0, false);
  }
  if (r->killed) return;
  r->delayElapsed = 0;
  r->delayDone = false;
  r->complete = false;
  r->playing = true;
  // Lets the steps at time 0 run again.
  if (r->kind == Kind::Sequence) r->fresh = true;
}

void TweenManager::Goto(TweenId id, float time, bool andPlay) {
  Record* r = Controllable(id, "Goto");
  if (!r) return;
  if (r->busy) throw MisuseError("a tween cannot be moved from inside its own advance");
  if (!TargetsAlive(*r)) {
    KillRecord(*r);
    return;
  }
  // A jump counts from the end of the delay, so whatever is left of the delay is dropped.
  r->delayDone = true;
  {
    BusyScope busy(*r);
    GotoFull(*r, std::max(0.0, static_cast<double>(time)), false);
  }
  // Reaching the end has killed the tween, and a dead one must not be set playing again.
  if (!r->killed) r->playing = andPlay;
  FinishPending(*r);
}

void TweenManager::CompleteRoot(Record& r, bool withCallbacks) {
  if (r.killed) return;
  if (r.busy) {
    // Completing from one of its own callbacks: done once the current advance is over.
    r.pendingComplete = true;
    r.pendingCompleteCallbacks = withCallbacks;
    return;
  }
  if (!TargetsAlive(r)) {
    KillRecord(r);
    return;
  }
  r.delayDone = true;
  // An endless tween finishes its current loop: in loop 4 the count becomes 5, which gives
  // FullDuration a finite end.
  if (r.loops < 0) r.loops = r.loop + 1;
  {
    BusyScope busy(r);
    GotoFull(r, FullDuration(r), withCallbacks);
  }
  if (!r.killed) KillRecord(r);
}

void TweenManager::FinishPending(Record& r) {
  if (!r.pendingComplete) return;
  // Callers have left their BusyScope by now, so CompleteRoot acts instead of postponing again.
  r.pendingComplete = false;
  if (!r.killed) CompleteRoot(r, r.pendingCompleteCallbacks);
}

void TweenManager::KillRecord(Record& r) {
  if (r.killed) return;
  // Set before the Kill callback, so that killing the same tween from inside it returns at the top
  // instead of recursing.
  r.killed = true;
  r.playing = false;
  r.pendingComplete = false;
  _rootsDirty = true;
  Fire(r, TweenCallback::Kill);
  // Steps die after their sequence's own Kill callback and fire theirs in turn; controls refuse
  // nested tweens, so this is how they end with it.
  if (r.kind == Kind::Sequence)
    for (const SequenceItem& it : r.items)
      if (!it.isCallback) KillRecord(At(it.index));
}

void TweenManager::Fire(Record& r, TweenCallback which) { Fire(r.callbacks[static_cast<int>(which)]); }

void TweenManager::Fire(std::function<void()>& slot) {
  if (!slot) return;
  // Called from a moved-out copy: the callback may replace itself (OnComplete inside
  // OnComplete) without destroying the function that is running.
  struct Restore {
    std::function<void()>& slot;
    std::function<void()> fn;
    ~Restore() {
      // Puts the function back unless the callback stored a new one, and does so after an
      // exception as well.
      if (!slot) slot.swap(fn);
    }
  } guard{slot, {}};
  // The slot is empty while the function runs, so firing it again from inside does nothing.
  guard.fn.swap(slot);
  guard.fn();
}

// ---------------------------------------------------------------------------
// Queries

bool TweenManager::IsActive(TweenId id) const { return Live(id) != nullptr; }

bool TweenManager::IsPlaying(TweenId id) const {
  const Record* r = Live(id);
  // A nested tween's own flag says nothing about pausing, so the root is asked.
  return r && !r->complete && RootOf(*r).playing;
}

bool TweenManager::IsComplete(TweenId id) const {
  const Record* r = Live(id);
  return r && r->complete;
}

bool TweenManager::IsSequence(TweenId id) const {
  const Record* r = Live(id);
  return r && r->kind == Kind::Sequence;
}

float TweenManager::Duration(TweenId id, bool includeLoops) const {
  const Record* r = Live(id);
  if (!r) return 0;
  return static_cast<float>(includeLoops ? FullDuration(*r) : r->duration);
}

float TweenManager::Elapsed(TweenId id, bool includeLoops) const {
  const Record* r = Live(id);
  if (!r) return 0;
  if (includeLoops) return static_cast<float>(FullPosition(*r));
  return static_cast<float>(r->complete ? r->duration : r->pos);
}

int TweenManager::CompletedLoops(TweenId id) const {
  const Record* r = Live(id);
  if (!r) return 0;
  // A completed tween stays in its last loop, index 2 of 3, so the loop count is returned instead
  // of the index.
  return r->complete ? std::max(r->loops, 1) : r->loop;
}

float TweenManager::Delay(TweenId id) const {
  const Record* r = Live(id);
  // Gives 0 for a nested tween, whose delay has been moved into its place in the sequence.
  return r ? r->delay : 0;
}

// ---------------------------------------------------------------------------
// Sequences

TweenManager::Record* TweenManager::Nestable(const Record& seq, TweenId tween) {
  Record* child = Live(tween);
  if (!child) {
    Log::Warning("sequence step ignored: the tween is no longer active");
    return nullptr;
  }
  // Longer cycles cannot form either: a nested sequence is locked, and LiveSequence refuses to add
  // steps to it.
  if (child == &seq) throw MisuseError("a sequence cannot contain itself");
  if (child->parent != NO_PARENT) throw MisuseError("the tween is already inside a sequence");
  if (child->started) throw MisuseError("a tween that started playing cannot be added to a sequence");
  // An endless child would give the sequence an infinite length, and nothing could be appended
  // after it.
  if (child->loops < 0) {
    Log::Warning("an endless tween inside a sequence plays once");
    child->loops = 1;
  }
  return child;
}

void TweenManager::Place(Record& seq, uint32_t seqIndex, Record& child, uint32_t childIndex, double atTime,
                         int32_t order) {
  // Its delay becomes part of its place; the sequence drives it from now on.
  const double begin = atTime + child.delay;
  // Placed at 2 with a delay of 0.5 and two loops of 1 s, the child runs from 2.5 to 4.5.
  const double end = begin + FullDuration(child);
  child.delay = 0;
  child.delayDone = true;
  child.parent = seqIndex;
  child.locked = true;
  // A pause set before nesting is dropped, since from here on the sequence decides.
  child.playing = true;
  SequenceItem item;
  item.at = begin;
  item.end = end;
  item.index = childIndex;
  item.order = order;
  seq.items.push_back(std::move(item));
  seq.duration = std::max(seq.duration, end);
  seq.sorted = false;
  // The child is still in the root list; loops over the roots skip it by its parent until Compact
  // removes it.
  _rootsDirty = true;
}

void TweenManager::Insert(TweenId sequence, double atTime, TweenId tween) {
  Record* s = LiveSequence(sequence);
  if (!s) return;
  Record* c = Nestable(*s, tween);
  if (!c) return;
  atTime = std::max(0.0, atTime);
  // Remembers the time before the child's delay, so a joined tween starts level with that and not
  // with the delayed begin.
  s->lastInsert = atTime;
  Place(*s, sequence.index, *c, tween.index, atTime, s->nextOrder++);
}

void TweenManager::Append(TweenId sequence, TweenId tween) {
  // The duration includes trailing intervals: after a 1 s tween and a 0.5 s interval the next one
  // is placed at 1.5.
  if (Record* s = LiveSequence(sequence)) Insert(sequence, s->duration, tween);
}

void TweenManager::Join(TweenId sequence, TweenId tween) {
  if (Record* s = LiveSequence(sequence)) Insert(sequence, s->lastInsert, tween);
}

void TweenManager::Prepend(TweenId sequence, TweenId tween) {
  Record* s = LiveSequence(sequence);
  if (!s) return;
  Record* c = Nestable(*s, tween);
  if (!c) return;
  const double span = c->delay + FullDuration(*c);
  for (SequenceItem& it : s->items) {
    it.at += span;
    it.end += span;
  }
  // Added here because Place only raises the duration to the new step's end, which is not enough
  // for steps that were shifted back.
  s->duration += span;
  s->lastInsert = 0;
  // Orders count down from -1, so among steps at time 0 the latest prepended comes first; this
  // decides when span is 0 and nothing moved.
  Place(*s, sequence.index, *c, tween.index, 0, s->nextPrependOrder--);
}

void TweenManager::AppendInterval(TweenId sequence, float seconds) {
  Record* s = LiveSequence(sequence);
  if (!s || !(seconds > 0)) return;
  // The start of the interval, so a tween joined next runs alongside the pause instead of after
  // it.
  s->lastInsert = s->duration;
  s->duration += seconds;
}

void TweenManager::PrependInterval(TweenId sequence, float seconds) {
  Record* s = LiveSequence(sequence);
  if (!s || !(seconds > 0)) return;
  for (SequenceItem& it : s->items) {
    it.at += seconds;
    it.end += seconds;
  }
  s->duration += seconds;
  // Moves along with the steps, so Join still lines up with the same tween.
  s->lastInsert += seconds;
}

// Leaves lastInsert alone: a Join after a callback still refers to the last tween or interval.
void TweenManager::InsertCallback(TweenId sequence, double atTime, std::function<void()> fn) {
  Record* s = LiveSequence(sequence);
  if (!s || !fn) return;
  atTime = std::max(0.0, atTime);
  SequenceItem item;
  item.at = atTime;
  item.end = atTime;
  item.order = s->nextOrder++;
  item.isCallback = true;
  item.callback = std::move(fn);
  s->items.push_back(std::move(item));
  // A callback placed past the end lengthens the sequence, so that it can be reached.
  s->duration = std::max(s->duration, atTime);
  s->sorted = false;
}

void TweenManager::AppendCallback(TweenId sequence, std::function<void()> fn) {
  if (Record* s = LiveSequence(sequence)) InsertCallback(sequence, s->duration, std::move(fn));
}

void TweenManager::PrependCallback(TweenId sequence, std::function<void()> fn) {
  Record* s = LiveSequence(sequence);
  if (!s || !fn) return;
  SequenceItem item;
  // The time stays 0 and no step is shifted; the negative order alone puts it ahead of others at
  // 0.
  item.order = s->nextPrependOrder--;
  item.isCallback = true;
  item.callback = std::move(fn);
  s->items.push_back(std::move(item));
  s->sorted = false;
}

void TweenManager::SortItems(Record& r) {
  if (r.sorted) return;
  r.sorted = true;
  // Insertion sort: stable, in place (no allocation), and sequences are short.
  auto before = [](const SequenceItem& a, const SequenceItem& b) {
    return a.at < b.at || (a.at == b.at && a.order < b.order);
  };
  for (size_t i = 1; i < r.items.size(); ++i)
    for (size_t j = i; j > 0 && before(r.items[j], r.items[j - 1]); --j) std::swap(r.items[j], r.items[j - 1]);
}

// ---------------------------------------------------------------------------
// Many at once

template <class Match>
int TweenManager::KillMatching(Match&& match, bool complete) {
  int count = 0;
  // Callbacks may add roots, and the vector may then reallocate, hence a fixed count and access by
  // index. Tweens created on the way are not touched.
  const size_t n = _roots.size();
  for (size_t i = 0; i < n; ++i) {
    Record& r = At(_roots[i]);
    if (r.killed || r.parent != NO_PARENT || !match(r)) continue;
    ++count;
    if (complete) CompleteRoot(r, true);
    else KillRecord(r);
  }
  return count;
}

int TweenManager::Kill(std::string_view stringId, bool complete) {
  return KillMatching([&](const Record& r) { return r.hasStringId && r.stringId == stringId; }, complete);
}

int TweenManager::Kill(int intId, bool complete) {
  return KillMatching([&](const Record& r) { return r.hasIntId && r.intId == intId; }, complete);
}

int TweenManager::KillTarget(detail::TargetKey key, bool complete) {
  // An empty key matches nothing, instead of comparing equal to records whose address is empty
  // too.
  if (!key.address) return 0;
  return KillMatching([&](const Record& r) { return r.target.address == key.address; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillMatching([](const Record&) { return true; }, complete);
}

bool TweenManager::IsTweening(detail::TargetKey key) const {
  if (!key.address) return false;
  for (uint32_t index : _roots) {
    const Record& r = At(index);
    if (!r.killed && r.parent == NO_PARENT && r.target.address == key.address) return true;
  }
  return false;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (uint32_t index : _roots) n += !At(index).killed && At(index).parent == NO_PARENT;
  return n;
}

// ---------------------------------------------------------------------------
// Frame

void TweenManager::OnTweens() {
  const TimeState& time = _engine.GetTimeState();
  const uint64_t frame = time.frameCount;
  // Tweens made from here on (in callbacks) are past this count: they wait for the next frame.
  const size_t count = _roots.size();
  for (int pass = 0; pass < 2; ++pass) {
    const bool unscaled = pass == 1;
    const double dt = unscaled ? time.unscaledDeltaTime : time.deltaTime;
    for (size_t i = 0; i < count; ++i) {
      Record& r = At(_roots[i]);
      // The frame check matters when a callback switches a tween to unscaled time during the first
      // pass: without it the second pass would advance the tween again.
      if (r.killed || r.parent != NO_PARENT || r.unscaled != unscaled || r.advancedFrame == frame) continue;
      // Tested before playing, so a paused tween whose target died is cleaned up too.
      if (!TargetsAlive(r)) {
        KillRecord(r);
        continue;
      }
      if (!r.playing) continue;
      r.advancedFrame = frame;
      try {
        Advance(r, dt);
      } catch (const std::exception& e) {
        Log::Error(std::string("tween stopped by an exception: ") + e.what());
        KillRecord(r);
      }
    }
  }
  // Waits for both passes, as the loops above rely on the positions in the root list and on
  // records staying in use.
  Compact();
}

void TweenManager::Advance(Record& r, double dt) {
  if (!r.delayDone) {
    // Time beyond the delay is carried into the tween: with a delay of 0.5 and steps of 0.2, the
    // third reaches 0.6 and moves it by 0.1.
    r.delayElapsed += dt;
    if (r.delayElapsed + EPS < r.delay) return;
    // The tolerance above can let a sum slightly short of the delay through, which would make this
    // negative.
    dt = std::max(0.0, r.delayElapsed - r.delay);
    r.delayDone = true;
  }
  // A started tween does not move (nor report an update) on a frame without time, as at
  // time scale 0; a new one still starts, so one without duration completes.
  if (r.started && dt <= 0) return;
  {
    BusyScope busy(r);
    GotoFull(r, FullPosition(r) + dt, true);
  }
  FinishPending(r);
}

void TweenManager::EnsureStarted(Record& r, bool callbacks) {
  if (r.started) return;
  r.started = true;
  CaptureStart(r);
  if (callbacks) Fire(r, TweenCallback::Start);
}

// Reads the start at the first move, not at creation, so changes made to the target during the
// delay count. A relative end of 3 from a start of 2 becomes 5.
void TweenManager::CaptureStart(Record& r) {
  if (r.kind != Kind::Value || r.startCaptured) return;
  r.startCaptured = true;
  if (!TargetsAlive(r)) return;
  r.start = detail::Read(r.access);
  if (r.relative) r.end = detail::Add(r.type, r.start, r.end);
}

// Moves r to a position in seconds from its start, loops included: every loop end on
// the way runs OnStepComplete, reaching the end completes it (a root then dies).
void TweenManager::GotoFull(Record& r, double position, bool callbacks) {
  EnsureStarted(r, callbacks);
  if (r.killed) return;
  // Such a tween would never reach its infinite end, so it becomes a single loop that completes at
  // once.
  if (r.loops < 0 && r.duration <= 0) {
    Log::Warning("an endless tween without duration plays once");
    r.loops = 1;
  }
  const double total = FullDuration(r);
  const bool completing = position + EPS >= total;
  int newLoop;
  double newPos;
  if (completing) {
    // A sequence may drive a finished step again; without this it would repeat its Complete
    // callbacks.
    if (r.complete) return;
    // The end is the last loop at full duration, not the start of one more: three loops end in
    // loop 2.
    newLoop = std::max(r.loops, 1) - 1;
    newPos = r.duration;
  } else if (r.duration <= 0) {
    newLoop = 0;
    newPos = 0;
  } else {
    position = std::max(0.0, position);
    const double loops = std::min(std::floor(position / r.duration), static_cast<double>(MAX_LOOP_INDEX));
    // With a duration of 2, position 5 becomes loop 2 at 1; the clamp below absorbs rounding.
    newLoop = static_cast<int>(loops);
    newPos = std::clamp(position - loops * r.duration, 0.0, r.duration);
  }
  // A tiny duration against a long frame: skip the loops no one could see.
  if (newLoop - r.loop > MAX_LOOPS_PER_MOVE) r.loop = newLoop - MAX_LOOPS_PER_MOVE;

  if (newLoop > r.loop || (newLoop == r.loop && newPos >= r.pos)) {
    // Stops at each loop end on the way: from 1.5 to 2.5 with a duration of 2, loop 0 is rendered
    // at 2, StepComplete fires, and loop 1 is then rendered at 0.5.
    while (r.loop < newLoop) {
      RenderTo(r, r.loop, r.duration, callbacks);
      if (r.killed) return;
      if (callbacks) {
        Fire(r, TweenCallback::StepComplete);
        if (r.killed) return;
      }
      NextLoop(r);
      if (r.killed) return;
    }
  } else {
    while (r.loop > newLoop) {
      // Going back, the current loop is rewound to its start without callbacks before PrevLoop
      // enters the earlier one at its end.
      RenderTo(r, r.loop, 0, false);
      if (r.killed) return;
      PrevLoop(r);
      if (r.killed) return;
    }
  }
  // Lets a step that a sequence has rewound complete again later.
  r.complete = false;
  RenderTo(r, newLoop, newPos, callbacks);
  if (r.killed) return;
  // A silent return to the very start (Restart, a parent's new loop) plays the steps at
  // time 0 again.
  if (!callbacks && r.kind == Kind::Sequence && newLoop == 0 && newPos <= 0) r.fresh = true;
  if (callbacks) {
    Fire(r, TweenCallback::Update);
    if (r.killed) return;
  }
  if (!completing) return;
  r.complete = true;
  if (callbacks) {
    // The loop above left out the last loop's end, so three loops fire StepComplete three times in
    // all.
    Fire(r, TweenCallback::StepComplete);
    if (r.killed) return;
    Fire(r, TweenCallback::Complete);
    if (r.killed) return;
  }
  // A nested tween stays alive after completing, because its sequence may loop or run backwards
  // through it.
  if (r.parent == NO_PARENT) KillRecord(r);
}

void TweenManager::RenderTo(Record& r, int loop, double pos, bool callbacks) {
  if (r.kind == Kind::Sequence) {
    // Must be read before loop and pos change, as it is the sequence time already shown.
    const double from = MapSequenceTime(r, Displayed(r, r.loop, r.pos));
    r.loop = loop;
    r.pos = pos;
    RenderSequence(r, from, MapSequenceTime(r, Displayed(r, loop, pos)), callbacks);
    return;
  }
  r.loop = loop;
  r.pos = pos;
  if (r.kind != Kind::Value || !TargetsAlive(r)) return;
  const double shown = Displayed(r, loop, pos);
  // Without a duration there is nothing to divide by, and the end value is shown.
  const float t = r.duration > 0 ? static_cast<float>(shown / r.duration) : 1.0f;
  float eased = Evaluate(r.ease, t, &r.curve);
  // Each finished loop adds a whole step: an eased 0.3 in loop 2 becomes 2.3.
  if (r.loopType == LoopType::Incremental) eased += static_cast<float>(loop);
  detail::Write(r.access, detail::Interpolate(r.type, r.start, r.end, eased));
}

// Linear, the default for sequences, skips the trip through float. Other eases may leave the range
// from 0 to 1, so the time is clamped: 1.1 of a 4 s sequence gives 4, not 4.4.
double TweenManager::MapSequenceTime(const Record& r, double displayed) const {
  if (r.duration <= 0) return 0;
  if (r.ease.type == Ease::Linear) return displayed;
  const float eased = Evaluate(r.ease, static_cast<float>(displayed / r.duration), &r.curve);
  return std::clamp(r.duration * eased, 0.0, r.duration);
}

// Plays the steps between two sequence times: forwards in order, backwards in reverse
// order. A callback runs when the move crosses or lands on its time, and at time 0 only
// when the sequence moves off its very start.
void TweenManager::RenderSequence(Record& r, double from, double to, bool callbacks) {
  const bool fresh = r.fresh;
  // With no movement there is still work when fresh: steps at time 0 have yet to run.
  if (from == to && !fresh) return;
  r.fresh = false;
  SortItems(r);
  const size_t n = r.items.size();
  if (to >= from) {
    for (size_t i = 0; i < n; ++i) {
      SequenceItem& it = r.items[i];
      // Steps are sorted by begin, so none after this one has started.
      if (it.at > to) break;
      if (it.isCallback) {
        // A callback at 1.0 runs on a move from 0.5 to 1.0, but not on the next one from 1.0, so
        // landing on it does not run it twice.
        if (callbacks && (it.at > from || (fresh && it.at >= from))) {
          Fire(it.callback);
          if (r.killed) return;
        }
        continue;
      }
      if (it.end < from) continue;
      // A step from 2 to 3 is sent to 0.4 at time 2.4, and to its end of 1 when the move goes past
      // it.
      GotoFull(At(it.index), std::clamp(to - it.at, 0.0, it.end - it.at), callbacks);
      // A callback may have killed the sequence; its steps can still be read, as records are freed
      // later, but must not be driven on.
      if (r.killed) return;
    }
  } else {
    for (size_t i = n; i-- > 0;) {
      SequenceItem& it = r.items[i];
      if (it.at > from) continue;
      if (it.isCallback) {
        // The mirror of the forward test: the time left behind is excluded and the time arrived at
        // is included.
        if (callbacks && it.at >= to && it.at < from) {
          Fire(it.callback);
          if (r.killed) return;
        }
        continue;
      }
      if (it.end < to) continue;
      Record& child = At(it.index);
      // A step that never ran has nothing to undo, and GotoFull would capture its start value too
      // early.
      if (!child.started) continue;
      GotoFull(child, std::clamp(to - it.at, 0.0, it.end - it.at), callbacks);
      if (r.killed) return;
    }
  }
}

void TweenManager::NextLoop(Record& r) {
  ++r.loop;
  r.pos = 0;
  // A yoyo sequence turns round where it stands, so its steps need no rewind.
  if (r.kind == Kind::Sequence && r.loopType != LoopType::Yoyo) {
    // The loop starts over: the steps go back to their start, silently.
    RenderSequence(r, MapSequenceTime(r, r.duration), 0, false);
    // Set after the rewind, because RenderSequence clears it.
    r.fresh = true;
  }
}

void TweenManager::PrevLoop(Record& r) {
  --r.loop;
  r.pos = r.duration;
  if (r.kind == Kind::Sequence && r.loopType != LoopType::Yoyo) {
    // The earlier loop ended with its steps at their end.
    r.fresh = true;
    // Clears fresh on the way, which suits a loop entered at its end: its steps at time 0 count as
    // played.
    RenderSequence(r, 0, MapSequenceTime(r, r.duration), false);
  }
}

}  // namespace platform::tween
