#pragma once
// The select service. It listens to the engine's simple taps while subscribed (from
// Initialize to Dispose); the filter survives Dispose. The filter is mirrored into the UI
// input module's clickableObject, so it restricts UI presses too: the module given, else
// the current event system's when it is a FilteredInputModule.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "modules/guidance/camera/ICameraService.h"
#include "modules/guidance/camera/ISelectService.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "platform/core/Connection.h"
#include "platform/di/Container.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Raycast.h"

namespace platform {
class Engine;
struct Gesture;
}  // namespace platform

namespace modules::guidance {

class SelectService : public ISelectService {
 public:
  using Interfaces = std::tuple<ISelectService>;
  using Dependencies = platform::di::Deps<ISelectServiceEventsListener, ICameraService>;

  static constexpr const char* LAYER_MASK_NAME = "Gameplay";

  SelectService(std::shared_ptr<ISelectServiceEventsListener> listener, std::shared_ptr<ICameraService> cameraService);
  ~SelectService() override;

  std::shared_ptr<ISelectServiceEventsListener> listener;
  std::shared_ptr<ICameraService> cameraService;

  bool IsSubscribedToEvents() const { return _tap.Active(); }
  bool IsFilterEnabled() const { return !_objectNameFilter.empty(); }

  const std::string& ObjectNameFilter() const override { return _objectNameFilter; }
  void Initialize() override;
  void Dispose() override;
  void Lock(const std::string& objectName) override;
  void Unlock() override;

  // What one tap at a screen point selects: the object, or nullptr.
  platform::SceneObject* Pick(const platform::Vec2& screenPoint);

  void SetInputModule(framework::FilteredInputModule* module) { _filteredInputModule = module; }
  framework::FilteredInputModule* InputModule();

 private:
  void SubscribeToEvents();
  void UnsubscribeToEvents();
  void OnSimpleTap(const platform::Gesture& gesture);
  void SetFilter(const std::string& objectName);

  std::string _objectNameFilter;
  platform::Ref<framework::FilteredInputModule> _filteredInputModule;
  platform::Engine* _engine = nullptr;
  platform::Connection _tap;
  std::vector<platform::ui::RaycastResult> _uiHits;
};

}  // namespace modules::guidance
