#pragma once
// A scene's host of the camera and select modules: it initializes both services when it
// starts, ticks the camera service each frame, disposes both when it goes, and, as the
// select service's listener (bound by itself as an installer), logs each selection.
#include <cstdint>
#include <memory>
#include <string>

#include "modules/guidance/camera/ICameraService.h"
#include "modules/guidance/camera/ISelectService.h"
#include "platform/di/Injectable.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace modules::guidance {

class GuidanceHost : public platform::Component, public platform::di::IInstaller, public platform::di::IInjectable {
 public:
  void InstallBindings(platform::di::Container& container) override;
  void Inject(platform::di::Container& container) override;

  void OnSceneObjectSelected(platform::SceneObject& sceneObject);
  int Selections() const { return _selections; }
  const std::string& LastSelection() const { return _lastSelection; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<ICameraService> _camera;
  std::shared_ptr<ISelectService> _select;
  bool _started = false;
  int _selections = 0;
  std::string _lastSelection;
};

}  // namespace modules::guidance
