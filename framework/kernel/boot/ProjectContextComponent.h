#pragma once
// The project-wide container context of the core scene: when it is created it keeps its
// object across scene loads (the services it binds from scene objects live as long as the
// project container, which is the whole process), builds the project container from its
// installers in their listed order, injects the core scene's components, and only then
// initializes the container, so the kernel starts its graph with injected tasks. Objects
// built later in any scene are injected by the engine with this container.
//
// Place it first in the core scene, with the framework's objects as its children, so
// they are injected before their own creation hooks run.
#include <vector>

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"

namespace framework {

class ProjectContextComponent : public platform::Component {
 public:
  std::vector<platform::Ref<platform::di::IInstaller>> installers;

  static void Describe(platform::serial::Fields<ProjectContextComponent>& f) {
    f("installers", &ProjectContextComponent::installers);
  }

  // Whether this component built the project container (a second core scene does not).
  bool Built() const { return _built; }

 protected:
  void OnCreated() override;
  // Tears the project container down with the objects it was built from.
  void OnDestroyed() override;
  // Ticks the container's per-frame services (the server clock, say).
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  bool _built = false;
};

}  // namespace framework
