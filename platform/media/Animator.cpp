/*
 * Runs an animator's state machine: it tracks normalized time, takes transitions and tells the
 * owner's components about states and events. A controller is first compiled into flat lists that
 * refer to each other by index and point into the controller's data, then reset to its start
 * state. A step reports a pending state change, tries the transitions, and only then moves time
 * and fires events, starting over when the state changes. Receivers may play another state,
 * replace the controller or destroy the animator from inside a call, so a change serial and a Ref
 * are checked before the step goes on.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace platform {
namespace {

// Absorbs rounding in summed steps: 0.9999995 counts as the end of a cycle.
constexpr double END_TOLERANCE = 1e-6;    // in normalized time
constexpr double MIN_LENGTH = 1e-4;       // seconds; shorter states count as this long
constexpr int MAX_CHANGES_PER_STEP = 32;  // guards chains of zero-length states
// A step that would wrap more often jumps to its target time, and the cycles between fire no
// events.
constexpr int MAX_LOOPS_PER_STEP = 64;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Decides which parameter types Holds may read for a condition. Greater and less also take an int,
// which Holds converts to float.
bool ConditionFits(AnimatorCondition when, AnimatorParameterType type) {
  switch (when) {
    case AnimatorCondition::Trigger: return type == AnimatorParameterType::Trigger;
    case AnimatorCondition::BoolTrue:
    case AnimatorCondition::BoolFalse: return type == AnimatorParameterType::Bool;
    case AnimatorCondition::IntEquals: return type == AnimatorParameterType::Int;
    case AnimatorCondition::FloatGreater:
    case AnimatorCondition::FloatLess:
      return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
  }
  return false;
}

// CurrentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string EMPTY;

// Sorting, skipping and firing all use this clamped time, so an event authored at 1.2 fires at the
// end of the cycle.
float EventTime(const AnimationEvent* e) { return std::clamp(e->normalizedTime, 0.0f, 1.0f); }

}  // namespace

Animator::~Animator() = default;

// ---------------------------------------------------------------------------
// Controller

void Animator::SetController(AnimatorController controller) {
  SetController(std::make_shared<const AnimatorController>(std::move(controller)));
}

// The assignment may free the old controller, so the lists that point into it are rebuilt at once.
// Reset then raises the change serial, which stops a step that is under way.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  Compile();
  Reset();
}

// Bad entries are logged and left out while the rest of the controller stays usable. Parameters
// and states come first, because transitions are stored as indices into them.
void Animator::Compile() {
  _params.clear();
  _states.clear();
  _transitions.clear();
  _events.clear();
  _anyStateCount = 0;
  // A new controller may warn again about names the old one already warned about.
  _warned.clear();
  if (!_controller) return;
  const AnimatorController& c = *_controller;
  const std::string where = "animator controller '" + c.name + "'";

  for (const AnimatorParameter& p : c.parameters) {
    // The first declaration of a name wins, here and for states, so lookups can stop at the first
    // match.
    if (std::any_of(_params.begin(), _params.end(), [&](const Param& q) { return q.name == p.name; })) {
      Log::Error(where + ": parameter '" + p.name + "' is declared twice");
      continue;
    }
    _params.push_back({p.name, p.type, 0, 0, false, &p});
  }
  for (const AnimatorStateDesc& d : c.states) {
    if (FindState(d.name) >= 0) {
      Log::Error(where + ": state '" + d.name + "' is declared twice");
      continue;
    }
    _states.emplace_back();
    // Set right away, since FindState reads the desc of each listed state when the next one is
    // checked for a duplicate.
    _states.back().desc = &d;
  }

  // Appends a transition only once its target, parameter and condition are known to fit, so Holds
  // and EnterState can index without checks.
  auto resolve = [&](const AnimatorTransition& t, const std::string& from) {
    int target = FindState(t.to);
    if (target < 0) {
      Log::Error(where + ", " + from + ": transition to unknown state '" + t.to + "'");
      return;
    }
    int param = -1;
    for (size_t p = 0; p < _params.size(); ++p)
      if (_params[p].name == t.parameter) param = static_cast<int>(p);
    if (param < 0) {
      Log::Error(where + ", " + from + ": transition on unknown parameter '" + t.parameter + "'");
      return;
    }
    if (!ConditionFits(t.when, _params[static_cast<size_t>(param)].type)) {
      Log::Error(where + ", " + from + ": parameter '" + t.parameter + "' (" +
                 TypeName(_params[static_cast<size_t>(param)].type) + ") cannot be tested that way");
      return;
    }
    _transitions.push_back({t.when, param, target, t.threshold});
  };
  // Any-state transitions fill the front of the list and each state's own follow as one block.
  // With 2 for any state and 3 for the first state, the second state's block starts at 5.
  for (const AnimatorTransition& t : c.anyState) resolve(t, "any state");
  _anyStateCount = static_cast<uint32_t>(_transitions.size());

  for (size_t s = 0; s < _states.size(); ++s) {
    State& state = _states[s];
    const AnimatorStateDesc& d = *state.desc;
    // The minimum keeps the rate finite when Advance divides by the length.
    state.length = std::max(static_cast<double>(d.length), MIN_LENGTH);
    // A negative speed counts as 0: the state stands still and does not run backwards.
    state.speed = std::max(0.0, static_cast<double>(d.speed));
    state.loop = d.loop;
    // -1 means no follower, and the state then runs on past its end.
    state.next = -1;
    if (!d.next.empty()) {
      state.next = FindState(d.next);
      if (state.next < 0) Log::Error(where + ", state '" + d.name + "': unknown next state '" + d.next + "'");
    }
    state.firstTransition = static_cast<uint32_t>(_transitions.size());
    for (const AnimatorTransition& t : d.transitions) resolve(t, "state '" + d.name + "'");
    // Counted from the list and not from the content, so transitions that were dropped leave no
    // gap.
    state.transitionCount = static_cast<uint32_t>(_transitions.size()) - state.firstTransition;
    state.firstEvent = static_cast<uint32_t>(_events.size());
    for (const AnimationEvent& e : d.events) {
      if (e.normalizedTime < 0 || e.normalizedTime > 1)
        Log::Warning(where + ", state '" + d.name + "': event '" + e.name + "' lies outside 0..1 and is clamped");
      _events.push_back(&e);
    }
    state.eventCount = static_cast<uint32_t>(_events.size()) - state.firstEvent;
    // Few events per state: an insertion sort keeps equal times in authored order
    // without the scratch buffer a stable sort takes.
    for (size_t i = state.firstEvent + 1; i < _events.size(); ++i)
      for (size_t j = i; j > state.firstEvent && EventTime(_events[j]) < EventTime(_events[j - 1]); --j)
        std::swap(_events[j], _events[j - 1]);
  }
}

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].desc->name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------
// Lifecycle

void Animator::Reset() {
  ++_changeSerial;
  _initialized = true;
  for (Param& p : _params) {
    p.f = p.defaults->defaultFloat;
    p.i = p.defaults->defaultInt;
    // A trigger starts unset whatever defaultBool says.
    p.b = p.type != AnimatorParameterType::Trigger && p.defaults->defaultBool;
  }
  // The state held before a reset gets no exit report. The start state's entry is reported by the
  // next Advance, not here.
  _reported = -1;
  _current = -1;
  _norm = 0;
  if (_states.empty()) return;
  // Without a default name the first state starts.
  int start = _controller->defaultState.empty() ? 0 : FindState(_controller->defaultState);
  if (start < 0) {
    WarnOnce("default", _controller->defaultState,
             "animator controller '" + _controller->name + "': unknown default state '" + _controller->defaultState +
                 "', the first state is used");
    start = 0;
  }
  EnterState(start, 0);
}

void Animator::OnEnabled() {
  // With keepStateOnDisable the state, its time and the parameters survive a disable; the first
  // enable still resets if nothing has initialized the animator.
  if (!keepStateOnDisable || !_initialized) Reset();
  StartTicking(Owner().GetEngine());
}

void Animator::OnDisabled() { StopTicking(); }

// ---------------------------------------------------------------------------
// Parameters

void Animator::WarnOnce(std::string_view kind, std::string_view name, const std::string& message) const {
  // Compares the stored "kind:name" keys in two parts, so a repeated warning builds no key.
  // "state:Show" has 5 + 1 + 4 characters.
  for (const std::string& w : _warned)
    if (w.size() == kind.size() + 1 + name.size() && w.compare(0, kind.size(), kind) == 0 &&
        w.compare(kind.size() + 1, std::string::npos, name) == 0)
      return;
  std::string key(kind);
  key += ':';
  key += name;
  _warned.push_back(std::move(key));
  Log::Warning(message);
}

// Types must match exactly: SetFloat on an int parameter warns once and changes nothing, and
// GetFloat on it returns 0.
const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type,
                                           const char* operation) const {
  for (const Param& p : _params) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    WarnOnce("type", name,
             "animator on '" + Owner().Name() + "': " + operation + " on the " + TypeName(p.type) + " parameter '" +
                 std::string(name) + "'");
    return nullptr;
  }
  WarnOnce("parameter", name, "animator on '" + Owner().Name() + "': no parameter '" + std::string(name) + "'");
  return nullptr;
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* operation) {
  // The cast is sound because this overload is only reached through a non-const animator, whose
  // parameters are not const.
  return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, type, operation));
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetTrigger(std::string_view name) {
  // Stays set until a transition uses it up, or until ResetTrigger or Reset clears it.
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Int, "GetInteger");
  return p ? p->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  // Triggers can be read as bools too, without the type warning FindParam would give.
  for (const Param& p : _params)
    if (p.name == name && p.type == AnimatorParameterType::Trigger) return p.b;
  const Param* p = FindParam(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(_params.begin(), _params.end(), [&](const Param& p) { return p.name == name; });
}

// ---------------------------------------------------------------------------
// States

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

// The name belongs to the controller, so copy it to keep it past a SetController.
const std::string& Animator::CurrentStateName() const {
  return _current >= 0 ? _states[static_cast<size_t>(_current)].desc->name : EMPTY;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
  if (_current < 0) return {};
  const State& s = _states[static_cast<size_t>(_current)];
  // Gives the authored length, not the raised minimum. The time is not wrapped: 2.25 in a looping
  // state is a quarter into its third cycle.
  return {s.desc->name, s.desc->length, _norm, s.loop};
}

// Restarts the state even if it is the current one. Exit and entry are not reported here but by
// the next step, and a negative time counts as 0.
bool Animator::Play(std::string_view state, float normalizedTime) {
  int index = FindState(state);
  if (index < 0) {
    WarnOnce("state", state, "animator on '" + Owner().Name() + "': no state '" + std::string(state) + "' to play");
    return false;
  }
  ++_changeSerial;
  EnterState(index, std::max(0.0, static_cast<double>(normalizedTime)));
  return true;
}

int Animator::StringToHash(std::string_view name) {
  // FNV-1a over the bytes: the same name gives the same hash in every run and build.
  uint32_t h = 2166136261u;
  for (const char c : name) {
    // Through uint8_t, because a signed char would extend its sign into the upper bits and change
    // the hash on some platforms.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool Animator::Play(int stateNameHash, float normalizedTime) {
  // Hashes the names on each call; if two states share a hash, the first one plays.
  for (const State& s : _states)
    if (StringToHash(s.desc->name) == stateNameHash) return Play(s.desc->name, normalizedTime);
  WarnOnce("state hash", std::to_string(stateNameHash),
           "animator on '" + Owner().Name() + "': no state of hash " + std::to_string(stateNameHash) + " to play");
  return false;
}

void Animator::EnterState(int state, double normalizedTime) {
  // Only a state whose entry was reported gets an exit, so only its time is saved. If A was
  // reported and B and then C are played before the next step, the exit of A still carries the
  // time at which B replaced it.
  if (_current >= 0 && _current == _reported && _currentSerial == _reportedSerial) _exitNorm = _norm;
  _current = state;
  // Tells a new entry into the same state from staying in it.
  ++_currentSerial;
  _norm = normalizedTime;
  // Events at or after the starting point of this cycle are still to come.
  const State& s = _states[static_cast<size_t>(state)];
  // A looping state played at 2.25 skips the events before 0.25. One that does not loop, played at
  // 1.5, skips all of its events, as none lies after 1.
  const double cycleTime = normalizedTime - std::floor(normalizedTime);
  const double from = s.loop ? cycleTime : normalizedTime;
  _eventCursor = 0;
  while (_eventCursor < s.eventCount &&
         EventTime(_events[s.firstEvent + _eventCursor]) < from - END_TOLERANCE)
    ++_eventCursor;
}

// ---------------------------------------------------------------------------
// Stepping

bool Animator::Interrupted(uint64_t changeSerial) const { return _changeSerial != changeSerial || !IsActiveAndEnabled(); }

// Moves the machine on by one step. A step of zero seconds still reports state changes and takes
// transitions.
void Animator::Advance(float deltaTime, float unscaledDeltaTime) {
  if (_current < 0) return;
  // Receivers may destroy this animator; after each report it is looked up again.
  const Ref<Animator> self(this);
  // A negative animator speed counts as 0.
  double seconds = (updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime) *
                   static_cast<double>(std::max(0.0f, speed));
  // Transitions taken by the step itself do not raise this serial; Play and Reset do, and so end
  // the step.
  const uint64_t serial = _changeSerial;
  auto stopped = [&] { return !self.Get() || Interrupted(serial); };

  for (int changes = 0;; ++changes) {
    if (changes == MAX_CHANGES_PER_STEP) {
      WarnOnce("chain", CurrentStateName(),
               "animator on '" + Owner().Name() + "': states keep changing within one step at '" +
                   CurrentStateName() + "'");
      break;
    }
    if (!Report() || stopped()) return;
    // A transition uses up no time: the new state gets all the seconds still left. Entries are
    // reported before this test, so a parameter set in OnStateEnter can already trigger it.
    if (TakeTransition()) continue;

    const State& s = _states[static_cast<size_t>(_current)];
    // A 0.5 second state at speed 2 has a rate of 4, so 0.1 seconds move it by 0.4.
    const double rate = s.speed / s.length;  // normalized time per second
    const double target = _norm + seconds * rate;
    const bool loop = s.loop;
    const int next = s.next;

    if (loop) {
      // From 0.9 to 2.3, this fires the rest of the first cycle, then the whole second one, then
      // the third up to 0.3. The cursor goes back to 0 at each wrap.
      for (int loops = 0;; ++loops) {
        const double cycleStart = std::floor(_norm);
        if (target < cycleStart + 1 - END_TOLERANCE || loops == MAX_LOOPS_PER_STEP) {
          if (!FireEventsUpTo(target - cycleStart) || stopped()) return;
          _norm = std::max(_norm, target);  // a target just short of the wrap stays wrapped
          break;
        }
        if (!FireEventsUpTo(1) || stopped()) return;
        _norm = cycleStart + 1;
        _eventCursor = 0;
      }
      break;
    }
    // True only in the step that crosses the end, so next is followed once. A state played from 1
    // or later does not follow it.
    if (_norm < 1 - END_TOLERANCE && target >= 1 - END_TOLERANCE) {
      if (!FireEventsUpTo(1) || stopped()) return;
      if (next >= 0) {
        // Time left over goes to the next state: at a rate of 2, a target of 1.5 leaves 0.25
        // seconds. The max covers a target that reached the end only by the tolerance.
        seconds = rate > 0 ? std::max(0.0, (target - 1) / rate) : 0;
        EnterState(next, 0);
        continue;
      }
      // Without a next state the time keeps growing past 1, while its events are already done.
      _norm = target;
      break;
    }
    if (!FireEventsUpTo(std::min(target, 1.0)) || stopped()) return;
    _norm = target;
    break;
  }
}

// Reports the exit of the state last reported and the entry of the current one, when
// they differ. False when a receiver changed the animator from outside.
bool Animator::Report() {
  // Playing the current state again changes only the serial, and that still gives an exit and an
  // entry.
  if (_reported == _current && _reportedSerial == _currentSerial) return true;
  const Ref<Animator> self(this);
  const uint64_t serial = _changeSerial;
  if (_reported >= 0) {
    const int left = _reported;
    _reported = -1;  // nothing counts as entered while the exit is heard
    Notify(false, left, _exitNorm);
    if (!self.Get() || Interrupted(serial)) return false;
  }
  // Marked before the listeners run, so a Play from OnStateEnter finds this state reported and
  // saves its exit time.
  _reported = _current;
  _reportedSerial = _currentSerial;
  Notify(true, _current, _norm);
  return self.Get() && !Interrupted(serial);
}

bool Animator::Holds(const Transition& t) const {
  const Param& p = _params[static_cast<size_t>(t.parameter)];
  const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
  switch (t.when) {
    case AnimatorCondition::Trigger:
    case AnimatorCondition::BoolTrue: return p.b;
    case AnimatorCondition::BoolFalse: return !p.b;
    // The threshold is a float in content and is rounded to the nearest int, so 2.6 matches 3.
    case AnimatorCondition::IntEquals: return p.i == static_cast<int>(std::lround(t.threshold));
    case AnimatorCondition::FloatGreater: return value > t.threshold;
    case AnimatorCondition::FloatLess: return value < t.threshold;
  }
  return false;
}

// Takes the first transition that holds, with any-state ones ahead of the state's own and each
// group in authored order.
bool Animator::TakeTransition() {
  const State& s = _states[static_cast<size_t>(_current)];
  auto take = [&](const Transition& t) {
    // Only the trigger of the transition taken is used up; other set triggers wait for later
    // tests.
    if (t.when == AnimatorCondition::Trigger) _params[static_cast<size_t>(t.parameter)].b = false;
    EnterState(t.target, 0);
  };
  for (uint32_t i = 0; i < _anyStateCount; ++i) {
    const Transition& t = _transitions[i];
    // Skips the current state, or a bool that stays true would enter it again and again within one
    // step. A state's own transitions may lead back to it.
    if (t.target != _current && Holds(t)) {
      take(t);
      return true;
    }
  }
  for (uint32_t i = 0; i < s.transitionCount; ++i) {
    const Transition& t = _transitions[s.firstTransition + i];
    if (Holds(t)) {
      take(t);
      return true;
    }
  }
  return false;
}

// Fires the current cycle's events up to cycleTime. False when a receiver changed the
// animator from outside.
bool Animator::FireEventsUpTo(double cycleTime) {
  const State& s = _states[static_cast<size_t>(_current)];
  const uint32_t first = s.firstEvent, count = s.eventCount;
  const Ref<Animator> self(this);
  const uint64_t serial = _changeSerial;
  // Also catches a state entered without a raised change serial, as when a receiver steps this
  // animator itself.
  const uint64_t entry = _currentSerial;
  while (_eventCursor < count && EventTime(_events[first + _eventCursor]) <= cycleTime + END_TOLERANCE) {
    // The cursor moves on before delivery, so a nested step does not fire the same event twice.
    const AnimationEvent& e = *_events[first + _eventCursor++];
    DeliverEvent(e);
    if (!self.Get() || Interrupted(serial) || _currentSerial != entry) return false;
  }
  return true;
}

void Animator::Notify(bool enter, int state, double normalizedTime) {
  const std::shared_ptr<const AnimatorController> keep = _controller;  // receivers may replace it
  const State& s = _states[static_cast<size_t>(state)];
  // Filled before the first call, because a receiver that replaces the controller rebuilds _states
  // under s.
  const AnimatorStateInfo info{s.desc->name, s.desc->length, normalizedTime, s.loop};
  const Ref<Animator> self(this);
  // Listeners may add or remove components while they are called, so the loop runs over a
  // snapshot.
  ComponentSnapshot components(Module(), Owner());
  for (size_t i = 0; i < components.Size(); ++i) {
    auto* listener = dynamic_cast<IAnimatorStateListener*>(components.At(i));
    if (!listener) continue;
    // A listener that plays another state does not cut off the rest: they still hear this change,
    // and Report stops afterwards.
    if (enter) listener->OnStateEnter(*this, info);
    else listener->OnStateExit(*this, info);
    if (!self.Get()) return;
  }
}

void Animator::DeliverEvent(const AnimationEvent& event) {
  // The event lies inside the controller and must survive a receiver that replaces it.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  const Ref<Animator> self(this);
  bool heard = false;
  {
    ComponentSnapshot components(Module(), Owner());
    for (size_t i = 0; i < components.Size(); ++i) {
      Component* c = components.At(i);
      // The event goes on to the remaining components even after one has answered.
      if (c && c->OnEvent(event.name, event.argument)) heard = true;
      // Once the animator is gone its members must not be touched, so the warning below is skipped
      // too.
      if (!self.Get()) return;
    }
  }
  if (!heard)
    WarnOnce("event", event.name, "animator on '" + Owner().Name() + "': no component answered the event '" + event.name + "'");
}

}  // namespace platform
