#pragma once
// The engine: owns the scenes, runs the frame loop and the routines, and hosts the
// modules of the other platform layers (physics, input, tweens, rendering, ...).
//
// One Frame(dt):
//  1. pending starts
//  2. physics steps from an accumulator: OnPhysicsStep, simulate, contact reports,
//     routines waiting for the physics step
//  3. input and pointer events
//  4. starts of objects created since, then OnFrame
//  5. work posted from other threads; routines waiting for the next frame, seconds,
//     a condition or an operation
//  6. tweens
//  7. OnLateFrame, then rendering
//  8. routines waiting for the end of the frame, deferred destroys, scene switches
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace platform {

class EngineContext;

// Where a module runs within each phase of the frame it serves: lower first, equal orders
// in the order the modules were made. One table, so the order between layers reads in one
// place.
struct ModuleOrder {
  static constexpr int PHYSICS = 100;  // the 3D world steps before the 2D one
  static constexpr int PHYSICS_2D = 110;
  static constexpr int INPUT = 200;  // devices and pointer handlers, then scripted input over them
  static constexpr int INPUT_SCRIPT = 210;
  static constexpr int TWEENS = 300;  // tweens move things; animators follow; canvases lay out last
  static constexpr int MEDIA = 310;
  static constexpr int CANVAS = 320;
  static constexpr int GUI = 390;  // the immediate-mode GUI's pass, after the late frame, before drawing
  static constexpr int RENDER = 400;
  static constexpr int DEFAULT = 1000;
};

// A facility of another platform layer attached to an engine; it is told about the
// phases of each frame it cares for, in its PhaseOrder among the others.
class IEngineModule {
 public:
  virtual ~IEngineModule() = default;
  virtual int PhaseOrder() const { return ModuleOrder::DEFAULT; }
  virtual void OnPhysicsSimulate(float /*dt*/) {}
  virtual void OnInput() {}
  virtual void OnTweens() {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  virtual void OnSceneUnloaded(Scene&) {}
};

// Keeps component pointers in visiting order; removal leaves a hole that is closed
// after the frame, so removal during iteration is safe and O(1).
class ComponentList {
 public:
  explicit ComponentList(int slot) : _slot(slot) {}
  void Add(Component* c);
  void Remove(Component* c);
  void Compact();
  size_t Size() const { return _items.size(); }
  Component* At(size_t i) const { return _items[i]; }

 private:
  int _slot;
  size_t _holes = 0;
  std::vector<Component*> _items;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that static accessors (Time, WallClock, Destroy, Instance, Random,
  // Preferences, the component registry, ...) talk to. A new engine is current; when the
  // current one goes, the newest engine left is.
  static Engine* Current();
  static Engine& Get();
  void MakeCurrent();

  // ---- frame loop ----
  void Frame(float dt);
  // Frames of dt until seconds of unscaled time have passed.
  void RunFor(float seconds, float dt);
  TimeState& GetTimeState() { return _time; }
  const TimeState& GetTimeState() const { return _time; }
  bool InFrame() const { return _inFrame; }

  // Runs one hook of a component for the frame loop and the modules that report to
  // components. What the hook throws is logged as an error (HOOK_FAILURE, the hook, the
  // object's path, the component's type, the message) and the component is disabled, as
  // a throwing routine is stopped: one faulty component does not end the game. False
  // when the hook threw.
  static constexpr std::string_view HOOK_FAILURE = "Engine: a component threw";
  template <class Fn>
  bool RunHook(Component& component, const char* hook, Fn&& call) {
    try {
      call();
      return true;
    } catch (const std::exception& e) {
      HookFailed(component, hook, e.what());
    } catch (...) {
      HookFailed(component, hook, "an exception of unknown type");
    }
    return false;
  }

  // ---- wall clock ----
  void SetRealClock(bool real) { _realClock = real; }
  bool UsesRealClock() const { return _realClock; }
  void SetWallClockTicks(int64_t ticks);  // simulated clock: now = ticks
  void AdvanceWallClock(double seconds);  // may be negative
  int64_t WallClockTicks() const;
  // Local time minus UTC, in seconds. Unless set: the device's zone with the real clock,
  // UTC (0) with the simulated one, so headless runs do not depend on the machine.
  void SetLocalTimeOffset(int32_t seconds) {
    _localOffsetSeconds = seconds;
    _localOffsetSet = true;
  }
  void ClearLocalTimeOffset() { _localOffsetSet = false; }
  int32_t LocalTimeOffsetSeconds() const;

  // ---- objects ----
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  void DontDestroyOnLoad(SceneObject& object);

  // Objects created between BeginBatch and EndBatch get their creation hooks at
  // EndBatch, depth first in creation order, after the whole batch was built.
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return _batchDepth > 0; }
  // Runs before the creation hooks of a batch (a scene load or an instantiation), for
  // the injection of dependencies.
  using BatchHook = std::function<void(const std::vector<SceneObject*>& roots)>;
  void AddBeforeCreationHook(BatchHook hook) { _beforeCreation.push_back(std::move(hook)); }

  // ---- scenes ----
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Asked for scenes that were not registered (content loaded from assets).
  void SetSceneSource(std::function<bool(const std::string&, Scene&)> source) { _sceneSource = std::move(source); }
  bool HasScene(const std::string& name) const;
  // Inside a frame the switch happens at the end of the frame; outside, at once.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
  Scene* GetScene(std::string_view name) const;
  Scene* ActiveScene() const { return _activeScene; }
  bool SetActiveScene(Scene& scene);
  Scene& PersistentScene() { return *_persistent; }
  std::vector<Scene*> LoadedScenes() const;  // persistent scene last
  using SceneCallback = std::function<void(Scene&, LoadSceneMode)>;
  // Told after each load and unload until the connection ends.
  Connection AddSceneLoadedListener(SceneCallback cb);
  Connection AddSceneUnloadedListener(std::function<void(Scene&)> cb);

  // ---- lookups across all loaded scenes, persistent ones included ----
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : LoadedScenes())
      for (auto& root : s->RootObjects())
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : LoadedScenes())
      for (auto& root : s->RootObjects()) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // "Root/Child" among active objects.
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;

  // ---- application events ----
  void SendApplicationFocus(bool focused);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // ---- routines ----
  RoutineHandle StartRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines(const Component& host);
  bool IsRoutineRunning(RoutineHandle handle) const;
  size_t RunningRoutineCount() const;
  // Makes the records of count more routines now, so that starting them later allocates
  // nothing (objects switched on mid-play that start routines of their own).
  void ReserveRoutines(size_t count);

  // ---- modules ----
  template <class T>
  T& Module() {
    auto it = _moduleIndex.find(typeid(T));
    if (it != _moduleIndex.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    _moduleIndex.emplace(typeid(T), owned.get());
    _modules.push_back(std::move(owned));
    PlaceModule(ref);
    return ref;
  }
  template <class T>
  T* FindModule() const {
    auto it = _moduleIndex.find(typeid(T));
    return it == _moduleIndex.end() ? nullptr : static_cast<T*>(it->second);
  }

  uint64_t PhysicsStepCount() const { return _physicsSteps; }

  // Work run each frame before the routines (for example draining work posted from
  // other threads).
  void AddFrameWork(std::function<void()> work) { _frameWork.push_back(std::move(work)); }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class MovedTransforms;
  friend class Scene;
  friend void detail::BeginWait(Routine::Handle, WaitKind);
  friend struct WaitSeconds;
  friend struct WaitRealSeconds;
  friend struct WaitUntil;
  friend struct WaitWhile;
  friend struct WaitOperation;

  void HookFailed(Component& component, const char* hook, const char* what);

  // hierarchy plumbing
  SceneObject& CreateObjectIn(Scene& scene, std::string name);
  void Reparent(SceneObject& object, SceneObject* newParent);
  int SiblingIndex(const SceneObject& object) const;
  void SetSiblingIndex(SceneObject& object, int index);
  std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject& object);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void SetSceneOfTree(SceneObject& object, Scene* scene);
  void OnActiveSelfChanged(SceneObject& object);
  // Sets the active flags of `object`'s tree after its own flag or its parent changed: while
  // a tree is built only the flags, else with the hooks of what became active or inactive.
  void SettleActive(SceneObject& object, bool parentActive);
  Scene& TargetScene();

  // lifecycle plumbing
  void OnObjectEntered(SceneObject& root);
  void RunCreation(SceneObject& root);
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DeactivateTree(SceneObject& object);
  void DestroyComponentHooks(SceneObject& object);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void StartComponent(Component& c);
  void ForgetComponent(Component& c);
  void ProcessDestroys();
  void ProcessSceneOperations();
  void UnloadSceneNow(Scene& scene);
  Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode);
  void StopRoutinesOfObject(const SceneObject& object);
  template <class Fn>
  void ForEachActiveComponent(Fn&& fn);

  // routines
  RoutineRecord& NewRecord();
  void ResumeRecord(RoutineRecord& r);
  void FinishRecord(RoutineRecord& r);
  void ResumeWaiting(WaitKind kind);
  void ResumeFramePhase();

  static void SetCurrent(Engine* engine);

  std::unique_ptr<EngineContext> _context;  // first in, last out: every object of the engine lives in it
  // The modules' lists of moved transforms, by bit; before the modules, which end them.
  MovedTransforms* _movedLists[MovedTransforms::MAX_LISTS] = {};
  uint8_t _movedListBits = 0;
  TimeState _time;
  bool _inFrame = false;
  bool _tearingDown = false;
  bool _realClock = false;
  int64_t _wallTicksAtZero = 0;  // simulated wall clock = this + unscaled time
  int32_t _localOffsetSeconds = 0;
  bool _localOffsetSet = false;
  double _physicsAccumulator = 0;
  uint64_t _physicsSteps = 0;

  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  Scene* _activeScene = nullptr;
  int _nextSceneHandle = 1;
  std::unordered_map<std::string, SceneBuilder> _sceneBuilders;
  std::function<bool(const std::string&, Scene&)> _sceneSource;
  std::vector<std::shared_ptr<SceneOperation>> _sceneOps;
  ListenerList<Scene&, LoadSceneMode> _sceneLoaded;
  ListenerList<Scene&> _sceneUnloaded;

  ComponentList _frameList{0};
  ComponentList _physicsList{1};
  ComponentList _lateList{2};
  std::vector<Ref<Component>> _pendingStarts;
  std::vector<Ref<SceneObject>> _destroyObjects;
  std::vector<Ref<Component>> _destroyComponents;
  std::vector<Ref<SceneObject>> _destroyingObjects;  // being destroyed by ProcessDestroys
  std::vector<Ref<Component>> _destroyingComponents;

  std::vector<Ref<SceneObject>> _creating;  // RunCreation's snapshots of children, nested calls after
  std::deque<std::vector<SceneObject*>> _deactivateScratch;  // one per nesting level of DeactivateTree
  size_t _deactivateDepth = 0;
  int _batchDepth = 0;
  std::vector<Ref<SceneObject>> _batchRoots;
  std::vector<BatchHook> _beforeCreation;
  std::deque<std::function<void()>> _frameWork;  // a deque: adding keeps the running hook in place

  std::vector<std::unique_ptr<RoutineRecord>> _routines;  // index 0 unused
  std::vector<uint32_t> _freeRoutines;
  RoutineRecord* _runningRoutine = nullptr;
  uint64_t _waitSequence = 1;
  Scene* _buildingScene = nullptr;

  std::vector<std::unique_ptr<IEngineModule>> _modules;  // in order of creation
  // Each phase walks these: by PhaseOrder, then creation. One made while a phase walks
  // them waits in _unplaced until that walk is over.
  std::vector<IEngineModule*> _phased;
  std::vector<IEngineModule*> _unplaced;
  bool _walkingModules = false;
  void PlaceModule(IEngineModule& module);
  template <class Fn>
  void ForEachModule(Fn&& fn);
  std::unordered_map<std::type_index, IEngineModule*> _moduleIndex;
};

// Shorthands on the current engine.
inline void Destroy(SceneObject& object) { Engine::Get().Destroy(object); }
inline void Destroy(Component& component) { Engine::Get().Destroy(component); }

}  // namespace platform
