/*
 * Runs the script commands that wait for time or events, steer the camera and restrict taps. Parse
 * turns a script line into fields, and Process carries them out as a coroutine with the services
 * that Inject resolved. The event waits share one pattern: register with the event service,
 * suspend until OnEvent sets _eventReached, then unregister. A service may be null, and the code
 * tests for that before each use.
 */
#include "modules/guidance/commands/FlowCommands.h"

#include "framework/kernel/ui/FilteredInputModule.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace modules::guidance {

void TxtEventWaitingCommand::Inject(platform::di::Container& container) {
  _events = container.TryResolve<ITxtEventService>();
  _select = container.TryResolve<ITxtCommandsSelectService>();
}

void TxtEventWaitingCommand::StartListening() {
  // Cleared before registering, so that a command run a second time does not end on the event of
  // its first run. The Active test keeps it to one registration.
  _eventReached = false;
  if (_events && !_listening.Active()) _listening = _events->AddListener(this);
}

void TxtEventWaitingCommand::StopListening() { _listening.Dispose(); }

void TxtCommandWait::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  // Without a number the time stays 0.
  if (RequireWord(words, 1, "a number of seconds")) time = ReadFloat(words[1]);
}

platform::Routine TxtCommandWait::Process() { co_await platform::WaitSeconds(time); }

void TxtCommandWaitEvent::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (!RequireWord(words, 1, "an event name")) return;
  eventName = words[1];
  if (words.size() > 2) ReadBoolean(words, 2, lockInput);
  checkHistory = HasExactWord(words, "CHECK_HISTORY");
}

platform::Routine TxtCommandWaitEvent::Process() {
  // An event that has already fired might not come again. The test stands before the listening and
  // the lock, so leaving here has nothing to undo.
  if (checkHistory && _events && _events->HasBeenFired(eventName)) co_return;
  StartListening();
  // This command does not lift the lock when its wait ends; a later command has to change it.
  if (lockInput && _select) _select->Lock(framework::FilteredInputModule::LOCKED_NAME);
  // The condition reads the member through this, so the command must outlive its suspended
  // routine.
  co_await platform::WaitUntil([this] { return _eventReached; });
  StopListening();
}

void TxtCommandWaitEvent::OnEvent(const std::string& name) {
  if (name == eventName) _eventReached = true;
}

void TxtCommandWaitMultipleEvents::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (!RequireWord(words, 1, "an event name")) return;
  // Every word after the command is a name: "WAIT_MULTI_EVENT A B" waits for A or B.
  eventNames.assign(words.begin() + 1, words.end());
}

platform::Routine TxtCommandWaitMultipleEvents::Process() {
  StartListening();
  co_await platform::WaitUntil([this] { return _eventReached; });
  StopListening();
}

// One match is enough to end the wait; the other names need not follow.
void TxtCommandWaitMultipleEvents::OnEvent(const std::string& name) {
  for (const std::string& wanted : eventNames)
    if (wanted == name) _eventReached = true;
}

void TxtCommandCamera::Inject(platform::di::Container& container) {
  TxtCommandTargetable::Inject(container);
  _camera = container.TryResolve<ITxtCommandsCameraService>();
}

void TxtCommandCamera::Parse(const std::string& line) {
  words = GetParsedLine(line);
  if (!RequireWord(words, 1, "UNLOCK, LOCK, CENTER or ZOOM")) return;
  action = words[1];
  // Word 2 is a number for ZOOM and a target for the other actions, while words 3 and 4 are time
  // and offset for all. "CAMERA CENTER Crate 2" centres on Crate with a time of 2.
  if (action == "ZOOM") {
    if (RequireWord(words, 2, "a zoom")) zoom = ReadFloat(words[2]);
  } else if (words.size() > 2) {
    targetWord = words[2];
  }
  if (words.size() > 3) time = ReadFloat(words[3]);
  if (words.size() > 4) offset = ParseToVector3(words[4]);
  wait = !HasExactWord(words, "NO_WAIT");
}

platform::Routine TxtCommandCamera::Process() {
  // The target is looked up when the command runs, not when its line is parsed.
  if (words.size() > 2 && action != "ZOOM") ParseTarget(targetWord);
  if (!_camera) {
    platform::Log::Error("CAMERA: no camera adapter is bound");
    co_return;
  }
  if (action == "UNLOCK") {
    _camera->Unlock();
  } else if (action == "LOCK") {
    // A target that was not found falls back to the plain lock.
    if (Target) _camera->LockOnElement(&Target->Owner());
    else _camera->Lock();
  } else if (action == "CENTER") {
    // Without a target there is nothing to centre on: the command ends.
    if (!Target) co_return;
    _camera->Lock();
    _camera->CenterOn(Target->Position() + offset, time);
    // Waits slightly longer than the move: a time of 2 waits 2.1 seconds. With NO_WAIT the script
    // goes on while the camera is still moving.
    if (wait) co_await platform::WaitSeconds(time + 0.1f);
  } else if (action == "ZOOM") {
    _camera->Lock();
    _camera->ZoomTo(zoom, time);
    if (wait) co_await platform::WaitSeconds(time + 0.1f);
  } else {
    platform::Log::Error("Invalid camera command");
  }
}

void TxtCommandFilterInput::Inject(platform::di::Container& container) {
  _camera = container.TryResolve<ITxtCommandsCameraService>();
  _select = container.TryResolve<ITxtCommandsSelectService>();
}

void TxtCommandFilterInput::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (RequireWord(words, 1, "an object name")) nameToFilter = words[1];
}

platform::Routine TxtCommandFilterInput::Process() {
  // FILTER holds the camera as well as the taps; either service may be absent without stopping the
  // other.
  if (_camera) _camera->Lock();
  if (_select) _select->Lock(nameToFilter);
  co_return;
}

void TxtCommandFilterInputByComponent::Parse(const std::string& line) {
  TxtCommandFilterInput::Parse(line);
  // Stops before the search, since an empty name would match a marker whose tag is empty.
  if (nameToFilter.empty()) return;
  if (platform::Engine* engine = platform::Engine::Current())
    for (ComponentFindable* findable : engine->FindObjectsOfType<ComponentFindable>())
      if (findable->tag == nameToFilter) {
        // The tag is swapped for the object's name, so the inherited Process can lock on it just
        // as FILTER does.
        nameToFilter = findable->Owner().Name();
        return;
      }
}

}  // namespace modules::guidance
