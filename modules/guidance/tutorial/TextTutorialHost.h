#pragma once
// A scene's host of the text tutorials: it initializes the camera, select, dialog and
// tutorial modules when it starts, ticks the camera and dialog each frame and disposes them
// at the end; as the command engine's, the tutorials' and the select service's listener (bound by itself as an
// installer) it logs each completed command and each tutorial event; it turns clicks of
// the buttons it lists into the running tutorial's events (the button object's name) and
// gives taps back when play resumes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/guidance/camera/ICameraService.h"
#include "modules/guidance/camera/ISelectService.h"
#include "modules/guidance/dialog/DialogService.h"
#include "modules/guidance/tutorial/TutorialsSystem.h"
#include "platform/core/Connection.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths

namespace platform::ui {
class Button;
}

namespace modules::Morvane::Tutorial {

class TextTutorialHost : public platform::Component, public platform::di::IInstaller, public platform::di::IInjectable {
 public:
  std::vector<platform::Ref<platform::ui::Button>> _eventButtons;

  static void Describe(platform::serial::Fields<TextTutorialHost>& f);
  void InstallBindings(platform::di::Container& container) override;
  void Inject(platform::di::Container& container) override;

  void OnCommandCompleted(const std::string& line);
  void OnTutorialEvent(const std::string& line);
  void OnReturnToGameplay();
  int CompletedCommands() const { return _completedCommands; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<guidance::ICameraService> _camera;
  std::shared_ptr<guidance::ISelectService> _select;
  std::shared_ptr<guidance::IDialogService> _dialog;
  std::shared_ptr<ITutorialsSystem> _tutorials;
  std::vector<platform::Connection> _clickListeners;
  bool _started = false;
  int _completedCommands = 0;
};

}  // namespace modules::Morvane::Tutorial
