/*
 * Turns a simple tap into the scene object under it and reports that object to the listener.
 * Initialize clears the name filter and subscribes to the current engine; from then on a tap runs
 * through OnSimpleTap into Pick. Pick turns down points over UI, casts a camera ray against one
 * layer and applies the filter last.
 */
#include "modules/guidance/camera/SelectService.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace modules::guidance {

SelectService::SelectService(std::shared_ptr<ISelectServiceEventsListener> listener_,
                             std::shared_ptr<ICameraService> cameraService_)
    : listener(std::move(listener_)), cameraService(std::move(cameraService_)) {}

// The tap handler captures this, so the connection must end before the object does.
SelectService::~SelectService() { UnsubscribeToEvents(); }

void SelectService::Initialize() {
  SetFilter({});
  SubscribeToEvents();
}

void SelectService::Dispose() { UnsubscribeToEvents(); }

void SelectService::Lock(const std::string& objectName) { SetFilter(objectName); }

void SelectService::Unlock() { SetFilter({}); }

// An empty name means no filter, and the module's optional is then reset rather than set to an
// empty string. Without a module only the stored name changes.
void SelectService::SetFilter(const std::string& objectName) {
  _objectNameFilter = objectName;
  if (framework::FilteredInputModule* module = InputModule()) {
    if (objectName.empty()) module->clickableObject.reset();
    else module->clickableObject = objectName;
  }
}

framework::FilteredInputModule* SelectService::InputModule() {
  // The lookup is repeated as long as no module is held. The cast yields null for another kind of
  // input module, and the filter then acts in Pick alone.
  if (!_filteredInputModule.Get())
    if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current())
      _filteredInputModule = dynamic_cast<framework::FilteredInputModule*>(events->CurrentInputModule());
  return _filteredInputModule.Get();
}

void SelectService::SubscribeToEvents() {
  // Dropping the old connection first keeps repeated calls from reporting one tap twice.
  UnsubscribeToEvents();
  _engine = platform::Engine::Current();
  if (!_engine) return;
  _tap = platform::TouchGestures::Of(*_engine).onSimpleTap.AddListener(
      [this](const platform::Gesture& g) { OnSimpleTap(g); });
}

void SelectService::UnsubscribeToEvents() {
  _tap.Dispose();
}

void SelectService::OnSimpleTap(const platform::Gesture& gesture) {
  platform::SceneObject* selected = Pick(gesture.position);
  if (selected && listener) listener->OnSceneObjectSelected(*selected);
}

platform::SceneObject* SelectService::Pick(const platform::Vec2& screenPoint) {
  // Never through UI.
  if (platform::ui::EventSystem* events = platform::ui::EventSystem::Current()) {
    events->RaycastAll(screenPoint, _uiHits);
    if (!_uiHits.empty()) return nullptr;
  }
  const platform::Camera* camera = cameraService ? cameraService->Camera() : nullptr;
  platform::Engine* engine = platform::Engine::Current();
  const int mask = platform::LayerNames::GetMask({LAYER_MASK_NAME});
  // A mask of 0 selects no layer, so there is nothing the ray could hit.
  if (!camera || !engine || mask == 0) return nullptr;
  platform::PhysicsWorld& physics = platform::PhysicsWorld::Of(*engine);
  physics.SyncTransforms();  // objects moved since the last physics step are hit where they are now
  platform::RaycastHit hit;
  if (!physics.Raycast(camera->ScreenPointToRay(screenPoint), hit, platform::PhysicsWorld::NO_LIMIT, mask,
                       platform::QueryTriggers::Collide))
    return nullptr;
  platform::SceneObject& object = hit.collider->Owner();
  // The filter looks only at the object the ray returned: another object on the layer in front of
  // the wanted one makes the tap select nothing.
  if (IsFilterEnabled() && object.Name() != _objectNameFilter) return nullptr;
  return &object;
}

}  // namespace modules::guidance
