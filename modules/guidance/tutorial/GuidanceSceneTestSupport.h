#pragma once
// What the guidance scenes' tests register before loading a scene from the assets: the
// platform's and the framework's components, the camera, the pointers and the tutorial
// tasks. Each test adds its own module's components after it.
#include "framework/kernel/boot/KernelComponents.h"
#include "framework/kernel/ui/KernelUiComponents.h"
#include "framework/server/installer/DICoreServerInstaller.h"
#include "framework/services/analytics/DIAnalyticsControllerInstaller.h"
#include "framework/services/analytics/attribution/AppsflyerTasks.h"
#include "modules/guidance/camera/CameraComponents.h"
#include "modules/guidance/pointers/PointersInstallers.h"
#include "modules/guidance/tutorial/TutorialTasks.h"
#include "platform/media/MediaComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace modules::guidance {

inline void RegisterGuidanceSceneComponents() {
  platform::RegisterRenderComponents();
  platform::ui::RegisterUiComponents();
  platform::RegisterPhysicsComponents();
  platform::RegisterMediaComponents();
  framework::RegisterKernelComponents();
  framework::RegisterKernelUiComponents();
  framework::RegisterAnalyticsComponents();
  framework::RegisterAttributionComponents();
  framework::RegisterServerComponents();
  RegisterCameraComponents();
  RegisterPointerComponents();
  Core::Tutorial::RegisterTutorialComponents();
}

}  // namespace modules::guidance
