/*
 * Runs the frame loop and the life cycle of scenes, objects and components. New objects go through
 * RunCreation, which calls OnCreated and OnEnabled; the first enabling queues a start, and after
 * OnStart the component joins the lists its hook bits ask for. Frame walks those lists and the
 * modules in fixed phases, and leaves queued destroys and scene operations to its end, when no
 * list is being walked. Batches hold hooks back until a whole tree is built. Hooks may change
 * objects under a running loop, hence the index loops, Ref handles and flags set before calls.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <typeindex>

#include "platform/core/Log.h"
#include "platform/core/LogListeners.h"
#include "platform/di/TypeName.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EngineContext.h"
#include "platform/system/MainThreadDispatcher.h"

namespace platform {
namespace {
Engine* g_currentEngine = nullptr;
// A function-local static, so the list exists by the time the first engine is made, even one made
// during static initialisation.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;  // in order of creation
  return engines;
}
}  // namespace

// ---------------------------------------------------------------------------
// ComponentList

void ComponentList::Add(Component* c) {
  // The component remembers its place in this list under the list's own slot, so membership is a
  // constant-time test and one component can sit in several lists. Adding it twice does nothing.
  if (c->_listIndex[_slot] >= 0) return;
  c->_listIndex[_slot] = static_cast<int32_t>(_items.size());
  _items.push_back(c);
}

void ComponentList::Remove(Component* c) {
  int32_t index = c->_listIndex[_slot];
  if (index < 0) return;
  // Leaves a hole instead of shifting the rest, so a loop that is walking the list by index
  // neither skips nor repeats a component. Walkers must therefore expect null entries.
  _items[static_cast<size_t>(index)] = nullptr;
  c->_listIndex[_slot] = -1;
  ++_holes;
}

// Closes the holes in place and keeps the order. [A, null, C] becomes [A, C]: C moves from 2 to 1,
// its stored index is rewritten to match, and the list is cut to 2. Call it only while nobody
// walks the list, because indices change.
void ComponentList::Compact() {
  if (_holes == 0) return;
  size_t out = 0;
  for (size_t i = 0; i < _items.size(); ++i) {
    Component* c = _items[i];
    if (!c) continue;
    c->_listIndex[_slot] = static_cast<int32_t>(out);
    _items[out++] = c;
  }
  _items.resize(out);
  _holes = 0;
}

// ---------------------------------------------------------------------------
// Engine: construction and current

Engine::Engine() : _context(std::make_unique<EngineContext>()) {
  LiveEngines().push_back(this);
  // Made current before the persistent scene is built, so whatever asks for the current engine
  // from here on gets this one.
  SetCurrent(this);
  // The persistent scene is kept apart from _scenes, so a Single load, which empties _scenes,
  // leaves it alone. It does not pass through LoadSceneNow, so its loaded flag is set by hand.
  _persistent.reset(new Scene(*this, "DontDestroyOnLoad", 0, true));
  _persistent->_loaded = true;
  _routines.emplace_back();  // index 0 is "no routine"
  _wallTicksAtZero = WallClock::RealUtcNowTicks();
}

Engine::~Engine() {
  // Torn down as the current engine, so destroy hooks reach this engine's instances and
  // registry; then the one that was current before, or the newest one left.
  Engine* restore = g_currentEngine == this ? nullptr : g_currentEngine;
  SetCurrent(this);
  // Only silences the unload log lines; hooks, modules and listeners are still called.
  _tearingDown = true;
  // Scenes go first (their destroy hooks may still use modules), then the modules.
  while (!_scenes.empty()) UnloadSceneNow(*_scenes.back());
  // The persistent scene goes after the ordinary ones, so their destroy hooks can still reach the
  // objects in it.
  UnloadSceneNow(*_persistent);
  for (size_t i = 1; i < _routines.size(); ++i)
    if (_routines[i] && _routines[i]->active) FinishRecord(*_routines[i]);
  // Modules go in reverse order of creation, each out of the index first, so one that
  // looks another up while it dies finds only live ones.
  while (!_modules.empty()) {
    IEngineModule* last = _modules.back().get();
    for (auto it = _moduleIndex.begin(); it != _moduleIndex.end(); ++it)
      if (it->second == last) {
        _moduleIndex.erase(it);
        break;
      }
    // Both lists hold plain pointers to what _modules owns, so the module must leave them before
    // pop_back frees it.
    std::erase(_phased, last);
    std::erase(_unplaced, last);
    _modules.pop_back();
  }
  std::erase(LiveEngines(), this);
  // With engines A, B and C alive and C current, destroying C makes B current. Destroying A
  // instead puts C back, since C was remembered in restore.
  if (!restore && !LiveEngines().empty()) restore = LiveEngines().back();
  SetCurrent(restore);
}

Engine* Engine::Current() { return g_currentEngine; }

Engine& Engine::Get() {
  if (!g_currentEngine) throw MisuseError("no engine exists");
  return *g_currentEngine;
}

void Engine::MakeCurrent() { SetCurrent(this); }

// The two globals have to move together: the component registry finds its tables through
// EngineContext, so a mismatch would let one engine use another's registrations.
void Engine::SetCurrent(Engine* engine) {
  g_currentEngine = engine;
  EngineContext::MakeCurrent(engine ? engine->_context.get() : nullptr);
}

// ---------------------------------------------------------------------------
// Frame loop

void Engine::Frame(float dt) {
  if (_inFrame) throw MisuseError("Frame called from inside a frame");
  if (dt < 0) dt = 0;
  _inFrame = true;
  TimeState& t = _time;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  // Only scaled time is clamped. With dt 0.5, a maximum of 0.1 and a time scale of 2, deltaTime is
  // 0.2 while unscaledTime moves on by the full 0.5.
  t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += dt;
  t.realtimeSinceStartup += dt;

  // 1.
  RunPendingStarts();

  // 2.
  _physicsAccumulator += t.deltaTime;
  const double fixed = t.fixedDeltaTime;
  int steps = 0;
  // The cap on steps in one frame. A maximum of 0.05 with a fixed step of 0.02 gives ceil(2.5) =
  // 3; if a fourth step is still due, the backlog is thrown away, so slow physics cannot make the
  // next frame slower still.
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)));
  // The small tolerance lets a step run when rounding has left the accumulator a hair below the
  // fixed step.
  while (_physicsAccumulator + 1e-9 >= fixed && fixed > 0) {
    _physicsAccumulator -= fixed;
    if (++steps > maxSteps) {
      _physicsAccumulator = 0;
      break;
    }
    t.inPhysicsStep = true;
    t.fixedTime += fixed;
    // Again before each step, so a component made by the previous step gets OnStart before its
    // first OnPhysicsStep.
    RunPendingStarts();
    // The size is read once, so a component that joins during the walk waits for the next step.
    // One that leaves turns into a null slot, which At reports.
    for (size_t i = 0, n = _physicsList.Size(); i < n; ++i)
      if (Component* c = _physicsList.At(i)) RunHook(*c, "OnPhysicsStep", [c] { c->OnPhysicsStep(); });
    ForEachModule([fixed](IEngineModule& m) { m.OnPhysicsSimulate(static_cast<float>(fixed)); });
    ++_physicsSteps;
    t.inPhysicsStep = false;
    // Routines resume after the components and modules have had the step, and with inPhysicsStep
    // already false again.
    ResumeWaiting(WaitKind::PhysicsStep);
  }

  // 3.
  ForEachModule([](IEngineModule& m) { m.OnInput(); });

  // 4.
  RunPendingStarts();
  // As with physics, components added by an OnFrame call are past n and get their first OnFrame in
  // the next frame.
  for (size_t i = 0, n = _frameList.Size(); i < n; ++i)
    if (Component* c = _frameList.At(i)) RunHook(*c, "OnFrame", [c] { c->OnFrame(); });

  // 5.
  MainThreadDispatcher::Instance().Drain();
  // By index: a hook may add another (a module made on first use), which runs next frame.
  for (size_t i = 0, n = _frameWork.size(); i < n; ++i) _frameWork[i]();
  ResumeFramePhase();

  // 6.
  ForEachModule([](IEngineModule& m) { m.OnTweens(); });

  // 7.
  for (size_t i = 0, n = _lateList.Size(); i < n; ++i)
    if (Component* c = _lateList.At(i)) RunHook(*c, "OnLateFrame", [c] { c->OnLateFrame(); });
  ForEachModule([](IEngineModule& m) { m.OnRender(); });

  // 8.
  ResumeWaiting(WaitKind::EndOfFrame);
  ForEachModule([](IEngineModule& m) { m.OnEndOfFrame(); });
  // Before the scene operations, so objects destroyed during this frame are gone when a new
  // scene's creation hooks run. The second call takes what unloading and loading have queued in
  // turn.
  ProcessDestroys();
  ProcessSceneOperations();
  ProcessDestroys();
  // Slots may move here because no walk over the lists is under way; during the phases above,
  // removal only leaves holes.
  _frameList.Compact();
  _physicsList.Compact();
  _lateList.Compact();
  _inFrame = false;
}

void Engine::HookFailed(Component& c, const char* hook, const char* what) {
  // Looked up by the exact dynamic type, so the log shows the name content uses. An unregistered
  // type falls back to its C++ type name.
  const ComponentRegistry::Entry* registered = ComponentRegistry::FindByType(typeid(c));
  const std::string type = registered ? registered->name : di::TypeName(std::type_index(typeid(c)));
  LogException(std::string(HOOK_FAILURE) + " in " + hook + ": " + c.Owner().Path() + " (" + type + "): " + what +
             "; the component is disabled");
  try {
    c.SetEnabled(false);
  } catch (...) {
    // Its OnDisabled failed as well: it is off all the same, out of every list before that ran.
  }
}

void Engine::RunFor(float seconds, float dt) {
  // The microsecond taken off keeps rounding from adding a frame: 1 second at 0.25 runs 4 frames.
  // A dt that does not divide the time overshoots, so 1 second at 0.3 also runs 4 and ends at 1.2.
  double end = _time.unscaledTime + seconds - 1e-6;
  while (_time.unscaledTime < end) Frame(dt);
}

// ---------------------------------------------------------------------------
// Wall clock

void Engine::SetWallClockTicks(int64_t ticks) {
  // Stores what the clock would have read at unscaled time zero. Set to T at 2 seconds, it keeps T
  // minus 2 seconds, so at 5 seconds WallClockTicks returns T plus 3 seconds.
  _wallTicksAtZero = ticks - static_cast<int64_t>(std::llround(_time.unscaledTime * WallClock::TICKS_PER_SECOND));
}

void Engine::AdvanceWallClock(double seconds) {
  _wallTicksAtZero += static_cast<int64_t>(std::llround(seconds * WallClock::TICKS_PER_SECOND));
}

int64_t Engine::WallClockTicks() const {
  // With the real clock on, the stored base is ignored, so setting or advancing the clock shows no
  // effect until it is switched off.
  if (_realClock) return WallClock::RealUtcNowTicks();
  return _wallTicksAtZero + static_cast<int64_t>(std::llround(_time.unscaledTime * WallClock::TICKS_PER_SECOND));
}

int32_t Engine::LocalTimeOffsetSeconds() const {
  // An offset set explicitly wins over both clocks; without one the simulated clock runs at UTC.
  if (_localOffsetSet) return _localOffsetSeconds;
  return _realClock ? WallClock::DeviceLocalOffsetSeconds() : 0;
}

// ---------------------------------------------------------------------------
// Objects and hierarchy

Scene& Engine::TargetScene() {
  // A scene under construction comes first, so objects a builder makes without naming a scene land
  // in the scene being built rather than in the active one.
  if (_buildingScene) return *_buildingScene;
  if (!_activeScene) {
    // With no scene at all, one is made on demand, so objects can be created before any load.
    auto scene = std::unique_ptr<Scene>(new Scene(*this, "Untitled", _nextSceneHandle++, false));
    scene->_loaded = true;
    _activeScene = scene.get();
    _scenes.push_back(std::move(scene));
  }
  return *_activeScene;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  if (!parent) return CreateObjectIn(TargetScene(), std::move(name));
  SceneObject& p = parent->Owner();
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *owned;
  o._parent = &p;
  o._scene = p._scene;
  // An object under a tree still being built counts as building too, even outside a batch, so its
  // hooks wait for the tree's.
  o._building = p._building || InBatch();
  o._activeInHierarchy = p._activeInHierarchy;
  p._children.push_back(std::move(owned));
  // Only the top of each new tree is recorded: under a building parent, EndBatch reaches this
  // object through that parent, and a second entry would repeat the work.
  if (InBatch() && !p._building) _batchRoots.emplace_back(&o);
  return o;
}

SceneObject& Engine::CreateObjectIn(Scene& scene, std::string name) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *owned;
  o._scene = &scene;
  o._building = InBatch();
  // A root has no parent to switch it off, so it starts active.
  o._activeInHierarchy = true;
  scene._roots.push_back(std::move(owned));
  if (InBatch()) _batchRoots.emplace_back(&o);
  return o;
}

std::vector<std::unique_ptr<SceneObject>>& Engine::SiblingsOf(SceneObject& object) {
  if (object._parent) return object._parent->_children;
  return object._scene->_roots;
}

// Hands ownership to the caller: dropping the result frees the object with its subtree. _parent
// and _scene still hold the old place, so the caller must set them when it puts the object
// elsewhere.
std::unique_ptr<SceneObject> Engine::Detach(SceneObject& object) {
  auto& siblings = SiblingsOf(object);
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
  if (it == siblings.end()) throw MisuseError("object '" + object.Name() + "' is not where its parent says");
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void Engine::SetSceneOfTree(SceneObject& object, Scene* scene) {
  object._scene = scene;
  for (auto& c : object._children) SetSceneOfTree(*c, scene);
}

void Engine::PlaceModule(IEngineModule& module) {
  // Inserting during a walk would shift the modules under ForEachModule's index, so one might run
  // twice. The new module waits in _unplaced instead and misses the walk in progress.
  if (_walkingModules) {
    _unplaced.push_back(&module);
    return;
  }
  const int order = module.PhaseOrder();
  // upper_bound puts a module after those of equal order, so ties run in the order they were
  // placed: a new 10 among 0, 10, 20 goes between 10 and 20.
  auto at = std::upper_bound(_phased.begin(), _phased.end(), order,
                             [](int o, const IEngineModule* m) { return o < m->PhaseOrder(); });
  _phased.insert(at, &module);
}

template <class Fn>
void Engine::ForEachModule(Fn&& fn) {
  // Walks can nest, as when a module's end-of-frame work unloads a scene. Only the outermost one
  // clears the flag and places the waiting modules, since an inner one would shift the list under
  // it.
  const bool outer = !_walkingModules;
  _walkingModules = true;
  for (size_t i = 0; i < _phased.size(); ++i) fn(*_phased[i]);
  if (!outer) return;
  _walkingModules = false;
  for (size_t i = 0; i < _unplaced.size(); ++i) PlaceModule(*_unplaced[i]);
  _unplaced.clear();
}

void Engine::Reparent(SceneObject& object, SceneObject* newParent) {
  // Must come before _parent changes, because Detach finds the owning list through the old parent.
  std::unique_ptr<SceneObject> owned = Detach(object);
  object._parent = newParent;
  // An object that loses its parent becomes a root of the scene it is already in.
  Scene* scene = newParent ? newParent->_scene : object._scene;
  SetSceneOfTree(object, scene);
  if (newParent) newParent->_children.push_back(std::move(owned));
  else scene->_roots.push_back(std::move(owned));
  // Last, when the tree is fully in place, because this may run creation or disable hooks that
  // look at the hierarchy.
  SettleActive(object, !newParent || newParent->_activeInHierarchy);
}

int Engine::SiblingIndex(const SceneObject& object) const {
  auto& siblings = const_cast<Engine*>(this)->SiblingsOf(const_cast<SceneObject&>(object));
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &object) return static_cast<int>(i);
  return -1;
}

void Engine::SetSiblingIndex(SceneObject& object, int index) {
  auto& siblings = SiblingsOf(object);
  int current = SiblingIndex(object);
  if (current < 0) return;
  // The index is the final position and is clamped to the ends. In [A, B, C], moving A to 2 first
  // leaves [B, C], and inserting at 2 gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (index == current) return;
  auto owned = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(owned));
  object.GetTransform().OnSiblingOrderChanged();
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive, std::vector<SceneObject*>* activated) {
  bool now = parentActive && _activeSelf;
  // Children depend on this object only through this flag, so if it stays the same the subtree is
  // right already. A child switched off itself likewise stops the walk at its own level.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  if (activated) activated->push_back(this);
  for (auto& c : _children) c->UpdateActiveInHierarchy(now, activated);
}

void Engine::OnActiveSelfChanged(SceneObject& object) {
  SettleActive(object, !object._parent || object._parent->_activeInHierarchy);
}

void Engine::SettleActive(SceneObject& object, bool parentActive) {
  const bool now = parentActive && object._activeSelf;
  if (now == object._activeInHierarchy) return;
  if (object._building) {
    // Hooks come when the batch ends; just keep the flags of the whole subtree right.
    object.UpdateActiveInHierarchy(parentActive, nullptr);
    return;
  }
  // Switching on sets the flags of the whole subtree before the first hook runs. RunCreation also
  // serves objects that were active before: created components are not created again, only
  // enabled.
  if (now) {
    object.UpdateActiveInHierarchy(parentActive, nullptr);
    RunCreation(object);
  } else {
    DeactivateTree(object);
  }
}

void Engine::BeginBatch() { ++_batchDepth; }

void Engine::EndBatch() {
  if (_batchDepth <= 0) throw MisuseError("EndBatch without BeginBatch");
  // Batches nest; only the outermost end releases the hooks, so an inner batch cannot wake a tree
  // that an outer one is still building.
  if (--_batchDepth > 0) return;
  std::vector<SceneObject*> roots;
  roots.reserve(_batchRoots.size());
  for (auto& r : _batchRoots)
    if (SceneObject* o = r.Get()) roots.push_back(o);
  // Emptied before any hook runs, so a batch opened by a hook starts with a list of its own.
  _batchRoots.clear();
  // All trees leave the building state before the first hook runs, so a hook that touches another
  // tree of the batch finds it ready for normal activation.
  for (SceneObject* r : roots) {
    struct Clear {
      static void Run(SceneObject& o) {
        o._building = false;
        for (auto& c : o._children) Run(*c);
      }
    };
    Clear::Run(*r);
  }
  // These see the finished trees before their pending OnCreated calls run.
  for (auto& hook : _beforeCreation) hook(roots);
  for (SceneObject* r : roots) {
    Ref<SceneObject> alive(r);
    if (alive) RunCreation(*r);
  }
}

void Engine::RunCreation(SceneObject& object) {
  if (!object._activeInHierarchy || object._building) return;
  Ref<SceneObject> alive(&object);
  // By index with the size read anew, because a hook may add components. After each hook the
  // object is checked again: if it was destroyed or switched off, the rest of its components and
  // its children are left alone.
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (!c._created) CreateComponent(c);
    if (!alive || !object._activeInHierarchy) return;
    if (c._enabled && !c._destroyQueued) EnableComponent(c);
    if (!alive || !object._activeInHierarchy) return;
  }
  // A snapshot: a child's creation hook may move its own object elsewhere (a game-wide
  // instance becoming a persistent root), which must not skip its next sibling. It goes
  // on a list kept for its capacity; the children's own snapshots go after it.
  if (object._children.empty()) return;
  // The shared list works as a stack. If this object's three children take 0 to 2, the first
  // child's own children go from 3 on and are cut off again before the second child is read.
  const size_t begin = _creating.size();
  for (auto& child : object._children) _creating.emplace_back(child.get());
  const size_t end = _creating.size();
  for (size_t k = begin; k < end; ++k) {
    // Read by index each time, since a nested call may grow the list and move its storage. The Ref
    // is empty if a sibling's hook destroyed this child.
    SceneObject* child = _creating[k].Get();
    if (!child) continue;
    RunCreation(*child);
    if (!alive || !object._activeInHierarchy) break;
  }
  _creating.resize(begin);
}

void Engine::CreateComponent(Component& c) {
  if (c._created) return;
  // Set before the hook, so an activation that OnCreated itself causes does not create the
  // component twice.
  c._created = true;
  c.OnCreated();
}

// Pairs with DisableComponent through _enabledCalled, so OnEnabled and OnDisabled alternate
// however often they are asked for. A component not yet created is passed over.
void Engine::EnableComponent(Component& c) {
  if (c._enabledCalled || !c._created) return;
  c._enabledCalled = true;
  c.OnEnabled();
  if (!c._enabledCalled) return;  // disabled again inside OnEnabled
  // The per-frame lists are open only to started components, so OnStart comes before the first
  // OnFrame. A component enabled for the first time is queued, and StartComponent adds it to the
  // lists.
  if (c._started) {
    if (c._hooks & Component::HOOK_FRAME) _frameList.Add(&c);
    if (c._hooks & Component::HOOK_PHYSICS) _physicsList.Add(&c);
    if (c._hooks & Component::HOOK_LATE) _lateList.Add(&c);
  } else {
    QueueStart(c);
  }
}

void Engine::DisableComponent(Component& c) {
  if (!c._enabledCalled) return;
  c._enabledCalled = false;
  // Out of the lists before the hook, so the component gets no more frame calls even if OnDisabled
  // throws. Remove ignores lists it is not in.
  _frameList.Remove(&c);
  _physicsList.Remove(&c);
  _lateList.Remove(&c);
  c.OnDisabled();
}

void Engine::DeactivateTree(SceneObject& object) {
  if (!object._activeInHierarchy) return;
  // Flags first so every hook sees the new state, then the hooks, parent first. A hook
  // may deactivate another tree: each nesting level has a list of its own, kept for reuse
  // so that switching objects off allocates nothing once warm.
  if (_deactivateDepth == _deactivateScratch.size()) _deactivateScratch.emplace_back();
  std::vector<SceneObject*>& changed = _deactivateScratch[_deactivateDepth++];
  changed.clear();
  struct Walk {
    static void Run(SceneObject& o, std::vector<SceneObject*>& out) {
      if (!o._activeInHierarchy) return;
      o._activeInHierarchy = false;
      out.push_back(&o);
      for (auto& c : o._children) Run(*c, out);
    }
  };
  Walk::Run(object, changed);
  // Gives the nesting level back on every way out, including an exception from OnDisabled.
  struct Release {
    size_t& depth;
    ~Release() { --depth; }
  } release{_deactivateDepth};
  for (size_t k = 0; k < changed.size(); ++k) {
    SceneObject* o = changed[k];
    // Routines stop before the object's components are disabled, so OnDisabled runs with them
    // already ended.
    StopRoutinesOfObject(*o);
    for (size_t i = 0; i < o->_components.size(); ++i) DisableComponent(*o->_components[i]);
  }
}

void Engine::DestroyComponentHooks(SceneObject& object) {
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    StopAllRoutines(c);
    // A component whose OnCreated never ran gets no OnDestroyed, and the flag keeps a second pass
    // over the same tree from calling it again.
    if (c._created && !c._destroyedCalled) {
      c._destroyedCalled = true;
      c.OnDestroyed();
    }
  }
  for (size_t i = 0; i < object._children.size(); ++i) DestroyComponentHooks(*object._children[i]);
}

void Engine::QueueStart(Component& c) {
  // A component switched off and on again before its start is still in the queue, so it is not
  // added a second time.
  if (c._startQueued || c._started) return;
  c._startQueued = true;
  _pendingStarts.emplace_back(&c);
}

void Engine::RunPendingStarts() {
  // The size is read anew each round, so starts queued by an OnStart run in this same pass.
  for (size_t i = 0; i < _pendingStarts.size(); ++i) {
    Component* c = _pendingStarts[i].Get();
    if (!c) continue;
    c->_startQueued = false;
    // Dropped, not kept: a component disabled before its start has left the queue, and enabling it
    // again queues it afresh.
    if (c->_started || c->_destroyQueued || !c->_enabledCalled || c->_owner->_destroyQueued) continue;
    StartComponent(*c);
  }
  _pendingStarts.clear();
}

void Engine::StartComponent(Component& c) {
  // Set before OnStart, so switching off and on inside the hook puts the component on its lists
  // instead of queueing another start. The adds below then do nothing.
  c._started = true;
  if (!RunHook(c, "OnStart", [&c] { c.OnStart(); })) return;
  // OnStart may have disabled its own component, which must then stay off the lists.
  if (!c._enabledCalled) return;
  if (c._hooks & Component::HOOK_FRAME) _frameList.Add(&c);
  if (c._hooks & Component::HOOK_PHYSICS) _physicsList.Add(&c);
  if (c._hooks & Component::HOOK_LATE) _lateList.Add(&c);
}

void Engine::Destroy(SceneObject& object) {
  if (object._destroyQueued) return;
  struct Mark {
    // The whole subtree is marked at once, so pending starts and later Destroy calls skip it, but
    // only its top is queued, as freeing that frees the rest.
    static void Run(SceneObject& o) {
      o._destroyQueued = true;
      for (auto& c : o._components) c->_destroyQueued = true;
      for (auto& ch : o._children) Run(*ch);
    }
  };
  Mark::Run(object);
  _destroyObjects.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) throw MisuseError("a transform cannot be destroyed on its own");
  if (component._destroyQueued) return;
  component._destroyQueued = true;
  _destroyComponents.emplace_back(&component);
}

void Engine::DestroyNow(SceneObject& object) {
  // An object that is inactive or still being built is not sent through the disable pass; its
  // destroy hooks below still depend on _created.
  if (object._activeInHierarchy && !object._building) DeactivateTree(object);
  DestroyComponentHooks(object);
  // Detached after the hooks, so they still see the object at its place in the hierarchy, and
  // freed only once it is out of its parent's list.
  std::unique_ptr<SceneObject> owned = Detach(object);
  owned.reset();
}

void Engine::DestroyNow(Component& component) {
  if (dynamic_cast<Transform*>(&component)) throw MisuseError("a transform cannot be destroyed on its own");
  // Taken now, because the component is freed by the erase below while its owner is still needed.
  SceneObject& owner = *component._owner;
  DisableComponent(component);
  StopAllRoutines(component);
  if (component._created && !component._destroyedCalled) {
    component._destroyedCalled = true;
    component.OnDestroyed();
  }
  auto& list = owner._components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
  ++owner._componentsVersion;
}

void Engine::ProcessDestroys() {
  // Each queue is swapped with a second list, so both keep their capacity.
  while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
    // Hooks that destroy more add to the other list, not the one being walked, and the outer loop
    // runs until both queues stay empty. A Ref whose target has already gone with its parent is
    // skipped.
    _destroyingComponents.swap(_destroyComponents);
    for (auto& r : _destroyingComponents)
      if (Component* c = r.Get()) DestroyNow(*c);
    _destroyingComponents.clear();
    _destroyingObjects.swap(_destroyObjects);
    for (auto& r : _destroyingObjects)
      if (SceneObject* o = r.Get()) DestroyNow(*o);
    _destroyingObjects.clear();
  }
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  if (object._parent) {
    Log::Warning("DontDestroyOnLoad works on root objects; '" + object.Name() + "' keeps its root alive instead");
    while (root->_parent) root = root->_parent;
  }
  if (root->_scene == _persistent.get()) return;
  std::unique_ptr<SceneObject> owned = Detach(*root);
  // The move changes only the scene of the tree; its active state stays as it was, so no hooks
  // run.
  SetSceneOfTree(*root, _persistent.get());
  _persistent->_roots.push_back(std::move(owned));
}

// ---------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { _sceneBuilders[name] = std::move(builder); }

bool Engine::HasScene(const std::string& name) const { return _sceneBuilders.count(name) > 0; }

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!_inFrame) {
    LoadSceneNow(name, mode);
    return;
  }
  auto op = std::make_shared<SceneOperation>();
  op->_sceneName = name;
  op->_mode = mode;
  // Ready in the current frame, so the load happens at this frame's end, once component hooks and
  // destroys are done. A load asked for while scene operations are being processed waits for the
  // next frame's end.
  op->_readyFrame = _time.frameCount;
  _sceneOps.push_back(std::move(op));
}

std::shared_ptr<SceneOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneOperation>();
  op->_sceneName = name;
  op->_mode = mode;
  // Done at the end of the frame after the one it was asked in: one frame of progress.
  op->_readyFrame = _time.frameCount + (_inFrame ? 1 : 2);
  _sceneOps.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> Engine::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneOperation>();
  op->_sceneName = name;
  op->_unload = true;
  op->_readyFrame = _time.frameCount + (_inFrame ? 1 : 2);
  _sceneOps.push_back(op);
  return op;
}

void Engine::ProcessSceneOperations() {
  if (_sceneOps.empty()) return;
  // Taken out first, so that operations put back or newly asked for by hooks collect in an empty
  // queue and are not handled twice in this pass.
  auto ops = std::move(_sceneOps);
  _sceneOps.clear();
  for (auto& op : ops) {
    if (op->_readyFrame > _time.frameCount) {
      op->_progress = 0.5f;
      _sceneOps.push_back(op);
      continue;
    }
    // Held at 0.9 and looked at again at the end of each frame until the caller allows it.
    // Operations behind it in the queue still go ahead.
    if (!op->allowSceneActivation) {
      op->_progress = 0.9f;
      _sceneOps.push_back(op);
      continue;
    }
    if (op->_unload) {
      if (Scene* s = GetScene(op->_sceneName)) UnloadSceneNow(*s);
      else Log::Error("cannot unload scene '" + op->_sceneName + "': it is not loaded");
    } else {
      LoadSceneNow(op->_sceneName, op->_mode);
    }
    // Done means handled, not successful: an unload of a scene that is not loaded, or a load of an
    // unknown name, logs an error and also ends here.
    op->_done = true;
    op->_progress = 1.0f;
  }
}

void Engine::UnloadSceneNow(Scene& scene) {
  if (!_tearingDown) Log::Info("Scene unloaded: " + scene.Name());
  // Every disable hook of the scene, then every destroy hook, then the objects go.
  std::vector<Ref<SceneObject>> roots;
  roots.reserve(scene._roots.size());
  for (auto& r : scene._roots) roots.emplace_back(r.get());
  for (auto& ref : roots)
    if (SceneObject* r = ref.Get(); r && r->_scene == &scene && r->_activeInHierarchy && !r->_building) DeactivateTree(*r);
  for (auto& ref : roots)
    if (SceneObject* r = ref.Get(); r && r->_scene == &scene) DestroyComponentHooks(*r);
  while (!scene._roots.empty()) {
    // Taken out of the list before it is freed, so the scene does not list a root that is being
    // destroyed.
    auto owned = std::move(scene._roots.back());
    scene._roots.pop_back();
    owned.reset();
  }
  scene._loaded = false;
  // Modules hear of it first, then listeners. The Scene is still valid for both, but its objects
  // are gone.
  ForEachModule([&scene](IEngineModule& m) { m.OnSceneUnloaded(scene); });
  _sceneUnloaded.Invoke(scene);
  if (&scene == _persistent.get()) return;
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& p) { return p.get() == &scene; });
  std::unique_ptr<Scene> owned = std::move(*it);
  _scenes.erase(it);
  // If the active scene went, the earliest loaded of those left takes over; with none left,
  // TargetScene makes a new one when needed.
  if (_activeScene == owned.get()) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
}

Scene& Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single)
    while (!_scenes.empty()) UnloadSceneNow(*_scenes.back());
  auto owned = std::unique_ptr<Scene>(new Scene(*this, name, _nextSceneHandle++, false));
  Scene& scene = *owned;
  _scenes.push_back(std::move(owned));
  // An additive load leaves the active scene as it is, unless there is none.
  if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = &scene;
  Scene* previousBuilding = _buildingScene;
  _buildingScene = &scene;
  // Holds the hooks back while the builder works, so no OnCreated sees a half-built scene.
  BeginBatch();
  bool built = false;
  // A registered builder takes precedence over the general scene source for the same name.
  auto it = _sceneBuilders.find(name);
  if (it != _sceneBuilders.end()) {
    it->second(scene);
    built = true;
  } else if (_sceneSource) {
    built = _sceneSource(name, scene);
  }
  // Put back before the hooks run: objects they create without naming a scene go to the active
  // scene. The saved value also lets one load run inside another's builder.
  _buildingScene = previousBuilding;
  if (!built) Log::Error("Scene '" + name + "' could not be loaded: no such scene");
  // An unknown name still ends as a loaded, empty scene, so the reference returned is valid. The
  // flag is set before EndBatch so that creation hooks see the scene as loaded. Inside an outer
  // batch those hooks wait for its end, after the loaded event.
  scene._loaded = true;
  EndBatch();
  Log::Info("Scene loaded: " + name + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
  _sceneLoaded.Invoke(scene, mode);
  return scene;
}

Scene* Engine::GetScene(std::string_view name) const {
  // Of several scenes with the same name, the one loaded first is found; the persistent scene is
  // tried last.
  for (auto& s : _scenes)
    if (s->Name() == name) return s.get();
  if (name == _persistent->Name()) return _persistent.get();
  return nullptr;
}

bool Engine::SetActiveScene(Scene& scene) {
  // The persistent scene is refused, so objects created without a scene do not outlive scene
  // changes by accident.
  if (!scene.IsLoaded() || scene.IsPersistentScene()) return false;
  _activeScene = &scene;
  return true;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  out.reserve(_scenes.size() + 1);
  for (auto& s : _scenes) out.push_back(s.get());
  out.push_back(_persistent.get());
  return out;
}

Connection Engine::AddSceneLoadedListener(SceneCallback cb) { return _sceneLoaded.Add(std::move(cb)); }
Connection Engine::AddSceneUnloadedListener(std::function<void(Scene&)> cb) {
  return _sceneUnloaded.Add(std::move(cb));
}

// ---------------------------------------------------------------------------
// Lookups and application events

SceneObject* Engine::Find(std::string_view path) const {
  // With a slash, the first part must name a root: "A/B/C" looks for B/C under root A. Without
  // one, the name may match at any depth, parents before children. Inactive roots are passed over,
  // and a matching root without that child does not end the search.
  size_t slash = path.find('/');
  for (Scene* s : LoadedScenes()) {
    for (auto& root : s->RootObjects()) {
      if (!root->ActiveInHierarchy()) continue;
      if (slash != std::string_view::npos) {
        if (root->Name() != path.substr(0, slash)) continue;
        SceneObject* o = root->FindChild(path.substr(slash + 1));
        if (o && o->ActiveInHierarchy()) return o;
        continue;
      }
      struct Search {
        static SceneObject* Run(SceneObject& o, std::string_view name) {
          if (!o.ActiveInHierarchy()) return nullptr;
          if (o.Name() == name) return &o;
          for (auto& c : o.Children())
            if (SceneObject* r = Run(*c, name)) return r;
          return nullptr;
        }
      };
      if (SceneObject* o = Search::Run(*root, path)) return o;
    }
  }
  return nullptr;
}

// Depth first in scene order, a parent before its children. An inactive object hides its whole
// subtree.
SceneObject* Engine::FindWithTag(std::string_view tag) const {
  struct Search {
    static SceneObject* Run(SceneObject& o, std::string_view t) {
      if (!o.ActiveInHierarchy()) return nullptr;
      if (o.CompareTag(t)) return &o;
      for (auto& c : o.Children())
        if (SceneObject* r = Run(*c, t)) return r;
      return nullptr;
    }
  };
  for (Scene* s : LoadedScenes())
    for (auto& root : s->RootObjects())
      if (SceneObject* o = Search::Run(*root, tag)) return o;
  return nullptr;
}

template <class Fn>
void Engine::ForEachActiveComponent(Fn&& fn) {
  // Collected first and called afterwards, so callbacks may create or destroy objects freely.
  // Destroyed components are skipped through their Ref; one that an earlier callback merely
  // disabled is still called, and new ones are not.
  std::vector<Ref<Component>> targets;
  struct Collect {
    static void Run(SceneObject& o, std::vector<Ref<Component>>& out) {
      if (!o.ActiveInHierarchy()) return;
      for (auto& c : o.Components())
        if (c->IsActiveAndEnabled()) out.emplace_back(c.get());
      for (auto& ch : o.Children()) Run(*ch, out);
    }
  };
  for (Scene* s : LoadedScenes())
    for (auto& root : s->RootObjects()) Collect::Run(*root, targets);
  for (auto& r : targets)
    if (Component* c = r.Get()) fn(*c);
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}
void Engine::SendApplicationPause(bool paused) {
  ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}
void Engine::SendApplicationQuit() {
  ForEachActiveComponent([&](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace platform
