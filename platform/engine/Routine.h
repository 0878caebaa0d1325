#pragma once
// Routines: C++20 coroutines hosted by a component and stepped by the frame loop.
//
//   Routine Blink(Light& l) {
//     for (;;) { l.Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   handle = StartRoutine(Blink(light));
//
// A routine body runs synchronously up to its first wait. `co_await Other()` runs the
// nested routine at once and resumes when it ends.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"

namespace platform {

class Component;
struct RoutineRecord;

// Something a routine can wait for: a scene load, a web request, ...
class IAsyncOperation {
 public:
  virtual ~IAsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

struct RoutineHandle {
  uint32_t index = 0;  // 0 is none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // True while the routine has neither ended nor been stopped.
  bool IsRunning() const;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;
    Handle parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a pool of blocks: starting a routine in play reaches the heap only
    // while the pool warms up.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame) noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(_handle); }
  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, PhysicsStep, EndOfFrame, Condition, Operation };

// The scheduler's record of one running routine (its root and the innermost nested
// routine it is currently waiting in).
struct RoutineRecord {
  Routine::Handle root;
  Routine::Handle leaf;
  Component* host = nullptr;
  ObjectId hostId;
  ObjectId hostObjectId;
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;
  uint64_t waitPhysics = 0;
  uint64_t waitSequence = 0;
  double waitUntil = 0;
  std::function<bool()> condition;
  bool conditionValue = true;  // resume when condition() == conditionValue
  std::shared_ptr<IAsyncOperation> operation;
  uint32_t generation = 1;
  uint32_t index = 0;
  bool active = false;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

namespace detail {
// Registers the wait on the record of the routine being suspended.
void BeginWait(Routine::Handle h, WaitKind kind);
RoutineRecord& RecordOf(Routine::Handle h);
}  // namespace detail

template <WaitKind K>
struct SimpleWait {
  SimpleWait() {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::BeginWait(h, K); }
  void await_resume() const noexcept {}
};

using WaitNextFrame = SimpleWait<WaitKind::NextFrame>;
using WaitPhysicsStep = SimpleWait<WaitKind::PhysicsStep>;
using WaitEndOfFrame = SimpleWait<WaitKind::EndOfFrame>;

// The waits have constructors on purpose: g++ 12 destroys an aggregate-initialised
// awaiter temporary twice, which frees a held std::function or shared_ptr twice.

// Game time: stops while the time scale is 0.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Checked once a frame from the next frame on.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitOperation {
  explicit WaitOperation(std::shared_ptr<IAsyncOperation> op) : operation(std::move(op)) {}
  std::shared_ptr<IAsyncOperation> operation;
  bool await_ready() const noexcept { return !operation || operation->IsDone(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace platform
