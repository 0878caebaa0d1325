/*
 * Runs one active state at a time and changes it through a queue of events and switch requests.
 * SendEvent and SwitchState append a request and call HandleEvents, which works the queue off by
 * pairing Leave with Enter. While _busy is set, nested calls just leave their request for the loop
 * already running. FINISHED takes the same queue, sent by Enter when all actions are done at once
 * and by ActionFinished when the last one ends later.
 */
#include "platform/fsm/StateMachine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace platform::fsm {
namespace {
// A graph that keeps switching without ever waiting is a content fault, not a game.
constexpr int MAX_CHANGES_PER_CALL = 1000;
}  // namespace

void FsmVariables::Describe(serial::Fields<FsmVariables>& f) {
  f("bools", &FsmVariables::bools)("ints", &FsmVariables::ints)("floats", &FsmVariables::floats)(
      "strings", &FsmVariables::strings)("vectors", &FsmVariables::vectors)("objects", &FsmVariables::objects)(
      "stringLists", &FsmVariables::stringLists);
}

void FsmState::Describe(serial::Fields<FsmState>& f) {
  f("name", &FsmState::name)("actions", &FsmState::actions)("transitions", &FsmState::transitions);
}

// When several transitions name the same event, the first in order wins. The pointer is into the
// transition itself and lasts as long as the list is unchanged.
const std::string* FsmState::TargetOf(std::string_view event) const {
  for (const FsmTransition& t : transitions)
    if (t.event == event) return &t.to;
  return nullptr;
}

void StateMachine::Describe(serial::Fields<StateMachine>& f) {
  f("states", &StateMachine::states)("startState", &StateMachine::startState)("variables", &StateMachine::variables);
}

FsmState& StateMachine::AddState(std::string name) {
  if (_running) throw MisuseError("StateMachine::AddState while the machine runs");
  states.push_back(std::make_unique<FsmState>());
  states.back()->name = std::move(name);
  return *states.back();
}

FsmState* StateMachine::FindState(std::string_view name) {
  for (auto& s : states)
    if (s && s->name == name) return s.get();
  return nullptr;
}

const std::string& StateMachine::ActiveStateName() const {
  static const std::string none;
  return _active ? _active->name : none;
}

// Start calls this again, so actions added after the component was created also get their machine.
void StateMachine::Bind() {
  for (auto& s : states)
    if (s)
      for (auto& a : s->actions)
        if (a) a->_fsm = this;
}

void StateMachine::Inject(di::Container& container) {
  for (auto& s : states)
    if (s)
      for (auto& a : s->actions)
        if (a) a->Inject(container);
}

bool StateMachine::Start() {
  FsmState* start = startState.empty() ? (states.empty() ? nullptr : states.front().get()) : FindState(startState);
  if (!start) {
    Log::Error("State machine '" + Owner().Path() + "': no start state '" + startState + "'");
    return false;
  }
  return Start(*start);
}

bool StateMachine::Start(FsmState& state) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("State machine '" + Owner().Path() + "' cannot start while it is disabled");
    return false;
  }
  Bind();
  if (_busy) {
    // From inside an action: once the change under way is done.
    _running = true;
    // The request carries the name, and FindState looks it up when its turn comes.
    Queue(true, state.name);
    return true;
  }
  _requests.clear();
  if (_running) Leave();
  _running = true;
  _busy = true;
  Enter(state);
  // Cleared first, because HandleEvents returns at once while busy. It then delivers what Enter
  // and the actions' OnEnter queued.
  _busy = false;
  HandleEvents();
  return true;
}

void StateMachine::Stop() {
  if (!_running) return;
  // Cleared before Leave, so events, switches or another Stop from an OnExit do nothing.
  _running = false;
  _requests.clear();
  Leave();
}

void StateMachine::SwitchState(FsmState& state) {
  if (!_running) return;
  Queue(true, state.name);
  HandleEvents();
}

bool StateMachine::SwitchState(std::string_view name) {
  FsmState* state = FindState(name);
  if (!state) return false;
  SwitchState(*state);
  return true;
}

void StateMachine::SendEvent(std::string_view event) {
  if (!_running) return;
  Queue(false, event);
  HandleEvents();
}

void StateMachine::Queue(bool isSwitch, std::string_view name) { _requests.push_back({isSwitch, std::string(name)}); }

void StateMachine::Enter(FsmState& state) {
  _active = &state;
  // A Stop from inside OnEnter runs Leave immediately and moves _visit, say from 5 to 6. The
  // comparison below then keeps the remaining actions from being entered.
  const uint64_t visit = ++_visit;
  for (auto& a : state.actions) {
    if (!a) continue;
    // Reset for all actions before the first OnEnter, so none shows a finished flag from an
    // earlier visit, and finishers made before this entering no longer match.
    a->_finished = false;
    if (a->_visits) ++*a->_visits;
  }
  for (auto& a : state.actions) {
    if (!a) continue;
    a->_fsm = this;
    a->_active = true;
    a->OnEnter();
    if (_visit != visit) return;  // the action stopped the machine or left the state
  }
  // Null entries count as finished, and an empty list passes as well.
  if (std::all_of(state.actions.begin(), state.actions.end(), [](const auto& a) { return !a || a->_finished; }))
    Queue(false, FsmEvents::FINISHED);
}

void StateMachine::Leave() {
  FsmState* state = _active;
  if (!state) return;
  // Cleared before any OnExit, so a nested Leave finds nothing to leave.
  _active = nullptr;
  ++_visit;
  // Leave runs both inside HandleEvents and directly from Stop, so the earlier value is put back
  // rather than false.
  const bool wasBusy = _busy;
  _busy = true;
  for (auto& a : state->actions) {
    // Actions that were never entered get no OnExit: if the second of three stops the machine, the
    // third is skipped.
    if (!a || !a->_active) continue;
    a->_active = false;
    if (a->_visits) ++*a->_visits;  // late finishers of this visit do nothing
    a->OnExit();
  }
  _busy = wasBusy;
}

void StateMachine::ActionFinished() {
  if (!_active || _busy) return;  // an entering state checks its actions itself
  if (std::all_of(_active->actions.begin(), _active->actions.end(), [](const auto& a) { return !a || a->_finished; })) {
    Queue(false, FsmEvents::FINISHED);
    HandleEvents();
  }
}

void StateMachine::HandleEvents() {
  if (_busy) return;
  _busy = true;
  int changes = 0;
  while (_running && !_requests.empty()) {
    // Taken out of the queue before it is acted on, because OnExit and OnEnter may append to the
    // queue or clear it. The local copy also keeps the name that target may point to.
    const Request request = std::move(_requests.front());
    _requests.erase(_requests.begin());
    // An event is looked up in the state active now, not the one active when it was sent. If the
    // first of two queued events changes the state, the second is matched against the new state's
    // transitions.
    const std::string* target = request.isSwitch ? &request.name : (_active ? _active->TargetOf(request.name) : nullptr);
    if (!target) continue;  // no transition for the event here
    FsmState* next = FindState(*target);
    if (!next) {
      Log::Error("State machine '" + Owner().Path() + "': no state '" + *target + "'");
      continue;
    }
    // Counts changes within this call: 1000 are carried out, and the next one is dropped with
    // everything still queued. The machine keeps running in its current state.
    if (++changes > MAX_CHANGES_PER_CALL) {
      Log::Error("State machine '" + Owner().Path() + "' changed state " + std::to_string(MAX_CHANGES_PER_CALL) +
                 " times without waiting; it stops in '" + ActiveStateName() + "'");
      _requests.clear();
      break;
    }
    Leave();
    // An OnExit may have stopped the machine, and then the next state must not be entered.
    if (!_running) break;
    Enter(*next);
  }
  _busy = false;
}

void RegisterFsmComponents() { ComponentRegistry::Register<StateMachine>("StateMachine"); }

}  // namespace platform::fsm
