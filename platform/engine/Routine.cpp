/*
 * Binds each started coroutine to a record in the engine and resumes it once its wait is over. An
 * awaiter suspends the coroutine and notes on the record what it waits for; ResumeFramePhase and
 * ResumeWaiting scan the records in index order and resume the leaf frame of those that are due.
 * Awaiting a nested routine moves leaf down to it, and FinalAwaiter moves leaf back up. When the
 * root ends or is stopped, FinishRecord destroys the frames and frees the record for reuse under a
 * new generation.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/core/BlockPool.h"
#include "platform/core/Log.h"
#include "platform/core/LogListeners.h"
#include "platform/engine/Engine.h"

namespace platform {

// ---------------------------------------------------------------------------
// Coroutine plumbing

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A nested routine hands control straight to the one awaiting it. A requested stop breaks that
  // chain, so the parent is never resumed and ResumeRecord tears down the whole routine.
  if (p.parent && p.record && !p.record->stopRequested) {
    p.record->leaf = p.parent;
    return p.parent;
  }
  if (p.record) p.record->finished = true;
  return std::noop_coroutine();
}

namespace {
// Never destroyed: a frame may still be freed while statics are torn down. Every size
// class is filled at once, so a routine of a size not started before (a reward's flight
// in the middle of play) reaches the heap no more than one started at a level's start.
BlockPool& FramePool() {
  static BlockPool* pool = [] {
    auto* p = new BlockPool;
    for (size_t block = BlockPool::SMALLEST; block <= BlockPool::LARGEST; block <<= 1)
      p->Free(p->Allocate(block - BlockPool::ALIGNMENT));
    return p;
  }();
  return *pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return FramePool().Allocate(size); }

void Routine::promise_type::operator delete(void* frame) noexcept { FramePool().Free(frame); }

// Rethrowing is how the handler gets at the exception's type and message. It is logged here and
// does not reach the awaiting routine.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogException(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    LogException("routine stopped by an exception");
  }
  // FinalAwaiter sees this flag next and does not continue into the parent, so an exception in a
  // nested routine ends the outer ones too.
  if (record) record->stopRequested = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

// The nested frame shares its parent's record, so a wait begun at any depth lands on that one
// record. Returning the handle starts the nested body at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineRecord* record = parent.promise().record;
  _handle.promise().record = record;
  _handle.promise().parent = parent;
  if (record) record->leaf = _handle;
  return _handle;
}

namespace detail {
RoutineRecord& RecordOf(Routine::Handle h) {
  RoutineRecord* r = h.promise().record;
  if (!r) throw MisuseError("a routine waited without being started by StartRoutine");
  return *r;
}

void BeginWait(Routine::Handle h, WaitKind kind) {
  RoutineRecord& r = RecordOf(h);
  Engine& e = Engine::Get();
  r.wait = kind;
  // These stamps are what the resume passes compare with. The sequence number grows with each
  // wait, which lets a pass tell waits begun before it from those begun while it runs.
  r.waitFrame = e._time.frameCount;
  r.waitPhysics = e._physicsSteps;
  r.waitSequence = e._waitSequence++;
}
}  // namespace detail

void WaitSeconds::await_suspend(Routine::Handle h) {
  detail::BeginWait(h, WaitKind::GameSeconds);
  detail::RecordOf(h).waitUntil = Engine::Get()._time.time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) {
  detail::BeginWait(h, WaitKind::RealSeconds);
  detail::RecordOf(h).waitUntil = Engine::Get()._time.realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  detail::BeginWait(h, WaitKind::Condition);
  RoutineRecord& r = detail::RecordOf(h);
  r.condition = std::move(condition);
  r.conditionValue = true;
}

void WaitWhile::await_suspend(Routine::Handle h) {
  detail::BeginWait(h, WaitKind::Condition);
  RoutineRecord& r = detail::RecordOf(h);
  r.condition = std::move(condition);
  r.conditionValue = false;
}

void WaitOperation::await_suspend(Routine::Handle h) {
  detail::BeginWait(h, WaitKind::Operation);
  detail::RecordOf(h).operation = std::move(operation);
}

bool RoutineHandle::IsRunning() const {
  Engine* e = Engine::Current();
  return e && e->IsRoutineRunning(*this);
}

// ---------------------------------------------------------------------------
// Scheduler

RoutineRecord& Engine::NewRecord() {
  // A freed index is taken before the list grows. Records sit behind unique_ptr because promises
  // and callers keep pointers to them while _routines may reallocate. The generation is left
  // alone, as FinishRecord has already advanced it.
  uint32_t index;
  if (!_freeRoutines.empty()) {
    index = _freeRoutines.back();
    _freeRoutines.pop_back();
  } else {
    index = static_cast<uint32_t>(_routines.size());
    _routines.push_back(std::make_unique<RoutineRecord>());
  }
  RoutineRecord& r = *_routines[index];
  r.index = index;
  r.active = true;
  r.finished = false;
  r.stopRequested = false;
  r.running = false;
  r.wait = WaitKind::None;
  return r;
}

void Engine::ReserveRoutines(size_t count) {
  _routines.reserve(_routines.size() + count);
  _freeRoutines.reserve(_freeRoutines.size() + count);
  for (size_t i = 0; i < count; ++i) {
    _freeRoutines.push_back(static_cast<uint32_t>(_routines.size()));
    _routines.push_back(std::make_unique<RoutineRecord>());
  }
}

RoutineHandle Engine::StartRoutine(Component& host, Routine routine) {
  if (!routine.Valid()) return {};
  if (!host.Owner().ActiveInHierarchy()) {
    Log::Error("routine not started: object '" + host.Owner().Name() + "' is inactive");
    return {};
  }
  RoutineRecord& r = NewRecord();
  r.root = routine.Release();
  r.leaf = r.root;
  r.root.promise().record = &r;
  r.host = &host;
  r.hostId = host.Id();
  r.hostObjectId = host.Owner().Id();
  // The handle is taken before the first run: a body that ends without waiting bumps the
  // generation, and the caller then gets a handle that correctly reads as not running.
  RoutineHandle handle{r.index, r.generation};
  ResumeRecord(r);
  return handle;
}

void Engine::ResumeRecord(RoutineRecord& r) {
  // The old wait is cleared before the resume, since the body registers its next one during it;
  // clearing afterwards would erase that.
  r.wait = WaitKind::None;
  r.condition = nullptr;
  r.operation.reset();
  r.running = true;
  // A routine may start another from its body, so the outer one is put back as the running routine
  // afterwards.
  RoutineRecord* previous = _runningRoutine;
  _runningRoutine = &r;
  r.leaf.resume();
  _runningRoutine = previous;
  r.running = false;
  // Only here is the coroutine suspended again, so its frames can be destroyed.
  if (r.finished || r.stopRequested) FinishRecord(r);
}

void Engine::FinishRecord(RoutineRecord& r) {
  if (!r.active) return;
  // The record is retired before the frame is destroyed, because destructors of the routine's
  // locals may call back into the engine. Its index is freed last, so a routine started from such
  // a destructor cannot take this record.
  r.active = false;
  Routine::Handle root = r.root;
  r.root = {};
  r.leaf = {};
  r.host = nullptr;
  r.condition = nullptr;
  r.operation.reset();
  r.wait = WaitKind::None;
  // Old handles stop matching: one holding generation 1 no longer names a record that has moved on
  // to 2.
  ++r.generation;
  if (root) root.destroy();  // nested routines die with the frames that await them
  _freeRoutines.push_back(r.index);
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
  if (handle.index == 0 || handle.index >= _routines.size()) return false;
  const RoutineRecord& r = *_routines[handle.index];
  return r.active && r.generation == handle.generation && !r.stopRequested;
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (size_t i = 1; i < _routines.size(); ++i) n += _routines[i]->active && !_routines[i]->stopRequested;
  return n;
}

void Engine::StopRoutine(RoutineHandle& handle) {
  if (IsRoutineRunning(handle)) {
    RoutineRecord& r = *_routines[handle.index];
    // A running routine is on the call stack, so its frame cannot be destroyed yet; it is only
    // marked, and ends at its next suspension.
    if (r.running) r.stopRequested = true;
    else FinishRecord(r);
  }
  handle = {};
}

void Engine::StopAllRoutines(const Component& host) {
  for (size_t i = 1; i < _routines.size(); ++i) {
    RoutineRecord& r = *_routines[i];
    if (!r.active || r.hostId != host.Id()) continue;
    if (r.running) r.stopRequested = true;
    else FinishRecord(r);
  }
}

void Engine::StopRoutinesOfObject(const SceneObject& object) {
  for (size_t i = 1; i < _routines.size(); ++i) {
    RoutineRecord& r = *_routines[i];
    if (!r.active || r.hostObjectId != object.Id()) continue;
    if (r.running) r.stopRequested = true;
    else FinishRecord(r);
  }
}

void Engine::ResumeWaiting(WaitKind kind) {
  // Records added during the pass lie beyond count, and waits begun during it have a sequence at
  // or above this one. Without both limits a routine could be resumed twice in one pass.
  const uint64_t sequence = _waitSequence;
  const size_t count = _routines.size();
  for (size_t i = 1; i < count; ++i) {
    RoutineRecord& r = *_routines[i];
    if (!r.active || r.running || r.wait != kind || r.waitSequence >= sequence) continue;
    if (!ObjectTable::IsAlive(r.hostId)) {
      FinishRecord(r);
      continue;
    }
    bool ready = false;
    switch (kind) {
      // A wait begun when 4 steps were done is due once the count reaches 5.
      case WaitKind::PhysicsStep: ready = r.waitPhysics < _physicsSteps; break;
      // Equality counts, so a wait begun earlier in this frame ends with this same frame.
      case WaitKind::EndOfFrame: ready = r.waitFrame <= _time.frameCount; break;
      default: break;
    }
    if (ready) ResumeRecord(r);
  }
}

void Engine::ResumeFramePhase() {
  const uint64_t sequence = _waitSequence;
  const size_t count = _routines.size();
  for (size_t i = 1; i < count; ++i) {
    RoutineRecord& r = *_routines[i];
    if (!r.active || r.running || r.waitSequence >= sequence) continue;
    if (r.waitFrame >= _time.frameCount) continue;  // waits begun this frame are checked from the next
    bool ready = false;
    switch (r.wait) {
      case WaitKind::NextFrame: ready = true; break;
      // The tiny tolerance keeps rounding in the summed clock from costing an extra frame.
      case WaitKind::GameSeconds: ready = _time.time + 1e-9 >= r.waitUntil; break;
      case WaitKind::RealSeconds: ready = _time.realtimeSinceStartup + 1e-9 >= r.waitUntil; break;
      case WaitKind::Condition: ready = !r.condition || r.condition() == r.conditionValue; break;
      case WaitKind::Operation: ready = !r.operation || r.operation->IsDone(); break;
      // Physics and end-of-frame waits belong to ResumeWaiting.
      default: continue;
    }
    if (!r.active) continue;  // a condition may stop routines
    if (!ObjectTable::IsAlive(r.hostId)) {
      FinishRecord(r);
      continue;
    }
    if (ready) ResumeRecord(r);
  }
}

}  // namespace platform
