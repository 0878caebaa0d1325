#pragma once
// The tween manager: an engine module (engine.Module<TweenManager>()) that owns every
// tween and advances them in the frame's tween phase, scaled tweens by Time::DeltaTime()
// first, then unscaled ones by Time::UnscaledDeltaTime(). When a new tween first
// advances is written down in Tween.h.
//
// Records live in a pool with stable addresses and are reused: a dead tween's record is
// released at the end of the next tween phase (so a tween killed inside its own callback
// is never freed under it), and advancing running tweens allocates nothing.
//
// Most code uses the free functions of Tweens.h and the handles of Tween.h, which reach
// this module through the current engine.
#include <memory>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

namespace platform::tween {

namespace detail {

inline constexpr uint32_t NO_PARENT = std::numeric_limits<uint32_t>::max();

enum class Kind : uint8_t { Value, Sequence, Call };

struct SequenceItem {
  double at = 0;   // sequence time where the step begins (a nested tween's delay included)
  double end = 0;  // and ends
  uint32_t index = 0;  // the nested tween's slot, for tween steps
  int32_t order = 0;   // keeps steps at the same time in the order they were added (prepends below 0)
  bool isCallback = false;
  std::function<void()> callback;
};

struct TweenRecord {
  uint32_t serial = 0;  // 0 while free
  uint32_t parent = NO_PARENT;
  Kind kind = Kind::Value;

  bool killed = false;
  bool playing = true;
  bool started = false;    // OnStart ran (or was skipped by a silent jump)
  bool delayDone = false;
  bool complete = false;
  bool unscaled = false;
  bool relative = false;
  bool startCaptured = false;
  bool busy = false;       // being advanced or completed right now
  bool pendingComplete = false;
  bool pendingCompleteCallbacks = true;
  bool locked = false;     // nested in a sequence
  bool sorted = true;
  bool fresh = true;       // sequence at its very start: steps at time 0 have not run
  bool hasIntId = false;
  bool hasStringId = false;

  float delay = 0;
  double delayElapsed = 0;
  double duration = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  int loop = 0;     // loops completed
  double pos = 0;   // position within the current loop
  uint64_t advancedFrame = 0;

  EaseSettings ease;
  AnimationCurve curve;

  std::string stringId;
  int intId = 0;
  TargetKey target;
  ObjectId link;

  std::function<void()> callbacks[5];

  ValueType type = ValueType::None;
  ValueTarget access;
  TweenValue start;
  TweenValue end;  // before the start is read: the end as given (an offset when relative)

  std::vector<SequenceItem> items;
  double lastInsert = 0;
  int32_t nextOrder = 0;
  int32_t nextPrependOrder = -1;

  void Reset();
};

}  // namespace detail

class TweenManager : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::TWEENS; }
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current engine's manager, made on first use.
  static TweenManager& Get();
  // The current engine's manager if it has one (handles never create it).
  static TweenManager* Find();

  // ---- creation (the tween is a root, playing, with the default settings) ----
  TweenId CreateValue(detail::ValueTarget target, const TweenValue& end, float duration);
  TweenId CreateSequence();
  TweenId CreateDelayedCall(float seconds, std::function<void()> fn, bool unscaled);

  // ---- settings ----
  void SetDelay(TweenId id, float seconds);
  void SetLoops(TweenId id, int loops, LoopType type);
  void SetEase(TweenId id, const EaseSettings& ease);
  void SetEase(TweenId id, const AnimationCurve& curve);
  void SetUpdate(TweenId id, bool unscaled);
  void SetAutoPlay(TweenId id, bool autoPlay);
  void SetId(TweenId id, std::string stringId);
  void SetId(TweenId id, int intId);
  void SetTarget(TweenId id, detail::TargetKey key);
  void SetLink(TweenId id, ObjectId object);
  void SetRelative(TweenId id, bool relative);
  void From(TweenId id, bool relative);
  void ChangeEndValue(TweenId id, ValueType type, const TweenValue& end, bool snapStartValue);
  void SetCallback(TweenId id, TweenCallback which, std::function<void()> fn);

  // ---- control ----
  void Kill(TweenId id, bool complete);
  void Complete(TweenId id, bool withCallbacks);
  void Pause(TweenId id);
  void Play(TweenId id);
  void Restart(TweenId id);
  void Goto(TweenId id, float time, bool andPlay);

  // ---- queries ----
  bool IsActive(TweenId id) const;
  bool IsPlaying(TweenId id) const;
  bool IsComplete(TweenId id) const;
  bool IsSequence(TweenId id) const;
  float Duration(TweenId id, bool includeLoops) const;
  float Elapsed(TweenId id, bool includeLoops) const;
  int CompletedLoops(TweenId id) const;
  float Delay(TweenId id) const;

  // ---- sequences ----
  void Insert(TweenId sequence, double atTime, TweenId tween);
  void Append(TweenId sequence, TweenId tween);
  void Join(TweenId sequence, TweenId tween);
  void Prepend(TweenId sequence, TweenId tween);
  void AppendInterval(TweenId sequence, float seconds);
  void PrependInterval(TweenId sequence, float seconds);
  void InsertCallback(TweenId sequence, double atTime, std::function<void()> fn);
  void AppendCallback(TweenId sequence, std::function<void()> fn);
  void PrependCallback(TweenId sequence, std::function<void()> fn);

  // ---- many at once (root tweens only: nested ones follow their sequence) ----
  int Kill(std::string_view stringId, bool complete);
  int Kill(int intId, bool complete);
  int KillTarget(detail::TargetKey key, bool complete);
  int KillAll(bool complete);
  bool IsTweening(detail::TargetKey key) const;

  // Live root tweens and sequences.
  size_t ActiveCount() const;
  // Records ever made (live, dead and free), for pooling checks.
  size_t PoolSize() const { return _recordCount; }

  void OnTweens() override;

 private:
  using Record = detail::TweenRecord;

  uint32_t Acquire(detail::Kind kind);
  void Release(uint32_t index);
  void Compact();
  Record* Live(TweenId id);
  const Record* Live(TweenId id) const;
  // Live and not inside a sequence; logs and answers null for nested tweens.
  Record* Controllable(TweenId id, const char* operation);
  Record* LiveSequence(TweenId id);
  const Record& RootOf(const Record& r) const;
  bool TargetsAlive(const Record& r) const;

  void Advance(Record& r, double dt);
  void CompleteRoot(Record& r, bool withCallbacks);
  void KillRecord(Record& r);
  void FinishPending(Record& r);
  void Fire(Record& r, TweenCallback which);
  void Fire(std::function<void()>& slot);

  void EnsureStarted(Record& r, bool callbacks);
  void CaptureStart(Record& r);
  void GotoFull(Record& r, double position, bool callbacks);
  void RenderTo(Record& r, int loop, double pos, bool callbacks);
  void RenderSequence(Record& r, double from, double to, bool callbacks);
  void NextLoop(Record& r);
  void PrevLoop(Record& r);
  void SortItems(Record& r);
  double MapSequenceTime(const Record& r, double displayed) const;
  // The tween to nest into seq, checked; null (logged) when it is dead.
  Record* Nestable(const Record& seq, TweenId tween);
  void Place(Record& seq, uint32_t seqIndex, Record& child, uint32_t childIndex, double atTime, int32_t order);

  template <class Match>
  int KillMatching(Match&& match, bool complete);

  static constexpr size_t SEQUENCE_STEPS_RESERVED = 8;

  // Records in chunks: stable addresses (callbacks may create tweens while a record is
  // in use) and neighbours close in memory.
  static constexpr uint32_t CHUNK_BITS = 6;
  static constexpr uint32_t CHUNK = 1u << CHUNK_BITS;
  Record& At(uint32_t index) { return _chunks[index >> CHUNK_BITS][index & (CHUNK - 1)]; }
  const Record& At(uint32_t index) const { return _chunks[index >> CHUNK_BITS][index & (CHUNK - 1)]; }

  Engine& _engine;
  std::vector<std::unique_ptr<Record[]>> _chunks;
  uint32_t _recordCount = 0;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _freeWithSteps;  // free records whose step list kept its room
  std::vector<uint32_t> _roots;
  std::vector<uint32_t> _releaseScratch;
  bool _rootsDirty = false;
  bool _tearingDown = false;
};

}  // namespace platform::tween
