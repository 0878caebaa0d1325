/*
 * Opens a small panel that sends an echo call and shows its outcome as text. Enable fetches the
 * call factory from the overlay's scene, SendEcho uses it, and the call's callbacks write the
 * status that DrawEditor shows on the next draw.
 */
#include "framework/meta/editor/CoreServerGameEditorMenu.h"

#include "framework/server/engine/CallEcho.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/ui/Gui.h"

namespace framework {

using platform::ui::Gui;

CoreServerGameEditorMenu& CoreServerGameEditorMenu::instance() {
  static CoreServerGameEditorMenu menu;
  return menu;
}

void CoreServerGameEditorMenu::Enable() {
  GameEditorMenuBase::Enable();
  status = "Not sent";
  if (!_calls)
    if (platform::di::Container* c = Container()) _calls = c->TryResolve<CallFactory>();
}

void CoreServerGameEditorMenu::Disable() {
  // The menu outlives scenes, so it lets go of the factory here and the next Enable looks it up
  // afresh.
  _calls.reset();
  lastCall.reset();
}

void CoreServerGameEditorMenu::SendEcho() {
  status = "Sent, not replied";
  // Without a factory this is null as well, so one check covers both failures.
  lastCall = _calls ? _calls->Create<CallEcho>() : nullptr;
  if (!lastCall) {
    platform::Log::Error("CoreServer menu: no call factory with an echo call in this scene");
    status = "echo fail";
    return;
  }
  lastCall->voice(ECHO_TEXT);
  // The menu lives for the process, so the callbacks may hold it.
  lastCall->Call([this](CallBase&) { status = "echo success"; }, [this](CallBase&) { status = "echo fail"; });
}

void CoreServerGameEditorMenu::DrawEditor() {
  Gui::BeginHorizontal();
  if (Gui::Button("Echo")) SendEcho();
  Gui::Label(status);
  Gui::EndHorizontal();
}

}  // namespace framework
