/*
 * Ties the camera, select, dialog and tutorial modules to the life of a scene component and logs
 * what they report. InstallBindings gives the container three listeners, Inject fetches the
 * modules, OnStart initialises them and connects the event buttons, OnFrame ticks the camera and
 * the dialogs, and OnDestroyed disposes of the modules. A missing module is logged at start and
 * skipped from then on. Button clicks go to the active tutorial as events named after the button's
 * object, and reports come back through the listeners.
 */
#include "modules/guidance/tutorial/TextTutorialHost.h"

#include "modules/guidance/commands/TxtCommandBase.h"
#include "modules/guidance/tutorial/TutorialModuleController.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

namespace modules::Morvane::Tutorial {
namespace {

// Held by the container, which may outlive the host: they forward only while it lives.
class HostCommandListener final : public guidance::ITxtEngineEventListener {
 public:
  explicit HostCommandListener(TextTutorialHost& host) : _host(&host) {}
  void OnCommandCompleted(guidance::TxtCommandBase& command, int position, const std::string& dialogPath) override {
    if (TextTutorialHost* host = _host.Get())
      host->OnCommandCompleted("'" + dialogPath + "' command " + std::to_string(position) + " (line " +
                               std::to_string(command.LineNumber) + ") completed");
  }
  void OnTxtFileCompleted(const std::string& dialogPath) override {
    if (TextTutorialHost* host = _host.Get()) host->OnCommandCompleted("'" + dialogPath + "' script completed");
  }

 private:
  platform::Ref<TextTutorialHost> _host;
};

class HostTutorialListener final : public ITutorialEventsListener {
 public:
  explicit HostTutorialListener(TextTutorialHost& host) : _host(&host) {}
  void OnTutorialStarted(TutorialController& t) override { Tell("tutorial " + t.Id() + " started"); }
  void OnTutorialAutocompleted(TutorialController& t) override { Tell("tutorial " + t.Id() + " auto-completed"); }
  void OnTutorialFinished(TutorialController& t) override { Tell("tutorial " + t.Id() + " finished"); }
  void OnReturnToGameplay() override {
    if (TextTutorialHost* host = _host.Get()) host->OnReturnToGameplay();
  }

 private:
  // The start, auto-completion and finish notices share this path, so the check that the host
  // still lives stands in one place for them.
  void Tell(const std::string& line) {
    if (TextTutorialHost* host = _host.Get()) host->OnTutorialEvent(line);
  }
  platform::Ref<TextTutorialHost> _host;
};

// Only logs and keeps no host, so it needs no check that one still lives.
class HostSelectListener final : public guidance::ISelectServiceEventsListener {
 public:
  void OnSceneObjectSelected(platform::SceneObject& sceneObject) override {
    platform::Log::Info("#Guidance# selected '" + sceneObject.Path() + "'");
  }
};

}  // namespace

void TextTutorialHost::Describe(platform::serial::Fields<TextTutorialHost>& f) {
  f("_eventButtons", &TextTutorialHost::_eventButtons);
}

void TextTutorialHost::InstallBindings(platform::di::Container& container) {
  container.Bind<guidance::ITxtEngineEventListener>().FromInstance(std::make_shared<HostCommandListener>(*this));
  container.Bind<ITutorialEventsListener>().FromInstance(std::make_shared<HostTutorialListener>(*this));
  container.Bind<guidance::ISelectServiceEventsListener>().FromInstance(std::make_shared<HostSelectListener>());
}

// A module that is not bound is left null here and reported in OnStart.
void TextTutorialHost::Inject(platform::di::Container& container) {
  _camera = container.TryResolve<guidance::ICameraService>();
  _select = container.TryResolve<guidance::ISelectService>();
  _dialog = container.TryResolve<guidance::IDialogService>();
  _tutorials = container.TryResolve<ITutorialsSystem>();
}

void TextTutorialHost::OnStart() {
  if (!_camera || !_select || !_dialog || !_tutorials)
    platform::Log::Error("'" + Owner().Path() + "': the camera, select, dialog and tutorial modules are not all installed");
  if (_camera) _camera->Initialize();
  if (_select) _select->Initialize();
  if (_dialog) _dialog->Initialize();
  if (_tutorials) _tutorials->Initialize();
  for (const auto& ref : _eventButtons) {
    platform::ui::Button* button = ref.Get();
    if (!button) continue;
    platform::Ref<TextTutorialHost> self(this);
    // The name is copied now, so renaming the object later does not change the event its button
    // sends.
    const std::string name = button->Owner().Name();
    _clickListeners.push_back(button->onClick.AddListener([self, name] {
      TextTutorialHost* host = self.Get();
      if (!host || !host->_tutorials) return;
      // Looked up at click time, so one listener serves whichever tutorial is active then, and a
      // click with none active does nothing.
      if (TutorialController* tutorial = host->_tutorials->ActiveTutorial()) tutorial->Event(name);
    }));
  }
  _started = true;
}

void TextTutorialHost::OnFrame() {
  // Keeps ticks from reaching a module before OnStart has initialised it.
  if (!_started) return;
  if (_camera) _camera->Tick(platform::Time::DeltaTime());
  if (_dialog) _dialog->Tick(platform::Time::DeltaTime());
}

void TextTutorialHost::OnDestroyed() {
  _clickListeners.clear();
  // A host destroyed before OnStart has initialised nothing, so there is nothing to dispose of.
  if (!_started) return;
  // The reverse of the order in OnStart, so the tutorials shut down while the dialog, select and
  // camera modules are still up.
  if (_tutorials) _tutorials->Dispose();
  if (_dialog) _dialog->Dispose();
  if (_select) _select->Dispose();
  if (_camera) _camera->Dispose();
}

// Both notices of the command listener land here, so a finished script adds to the count as well:
// three commands and the end of their script make four.
void TextTutorialHost::OnCommandCompleted(const std::string& line) {
  ++_completedCommands;
  platform::Log::Info("#Guidance# " + line);
}

void TextTutorialHost::OnTutorialEvent(const std::string& line) { platform::Log::Info("#Guidance# " + line); }

void TextTutorialHost::OnReturnToGameplay() {
  platform::Log::Info("#Guidance# back to gameplay");
  if (_select) _select->Unlock();  // the scripts leave taps restricted
}

}  // namespace modules::Morvane::Tutorial
