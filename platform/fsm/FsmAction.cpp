/*
 * Lets an action report that it is done, now or through a callback kept for later, and reach its
 * machine, which decides whether the whole state has finished.
 */
#include "platform/fsm/FsmAction.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/fsm/StateMachine.h"

namespace platform::fsm {

void FsmAction::Finish() {
  if (!_active || _finished) return;
  _finished = true;
  _fsm->ActionFinished();
}

std::function<void()> FsmAction::Finisher() {
  if (!_visits) _visits = std::make_shared<uint64_t>(0);
  std::weak_ptr<uint64_t> visits = _visits;
  // The count at this moment identifies the visit: a callback made at 3 stops matching when
  // leaving the state makes it 4. The counter is held weakly, so the lock fails once the action is
  // gone and its pointer is not used.
  const uint64_t visit = *_visits;
  return [this, visits, visit] {
    const std::shared_ptr<uint64_t> alive = visits.lock();
    if (alive && *alive == visit) Finish();
  };
}

StateMachine& FsmAction::Fsm() const {
  if (!_fsm) throw MisuseError("FsmAction: the action is in no state machine");
  return *_fsm;
}

SceneObject& FsmAction::Owner() const { return Fsm().Owner(); }

const FsmVariables* FsmAction::Variables() const { return _fsm ? &_fsm->variables : nullptr; }
FsmVariables* FsmAction::Variables() { return _fsm ? &_fsm->variables : nullptr; }

void FsmAction::MissingVariable(std::string_view name) const {
  Log::Error("State machine '" + (_fsm ? _fsm->Owner().Path() : std::string("(none)")) + "': no variable '" +
             std::string(name) + "' of the setting's type");
}

}  // namespace platform::fsm
