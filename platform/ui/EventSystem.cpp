/*
 * Joins the canvas system, which runs Process in the input phase, and passes input on to the
 * module found on its own object. Pointer and scroll input handed in directly goes to the same
 * module, after the canvases are brought up to date. Raycasts gather hits from the canvas system's
 * raycasters into one list sorted by RaycastBefore. OnEnabled has to run first: it fills _system,
 * without which raycasts return nothing.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Hierarchy.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/PointerEventData.h"

namespace platform::ui {

EventSystem* EventSystem::Current() {
  Engine* engine = Engine::Current();
  CanvasSystem* system = engine ? CanvasSystem::Find(*engine) : nullptr;
  return system ? system->CurrentEventSystem() : nullptr;
}

float EventSystem::DragThresholdPixels() const {
  const float dpi = Screen::Dpi();
  // A dpi of 0 or less leaves the threshold unscaled.
  return dpi > 0 ? pixelDragThreshold * dpi / REFERENCE_DPI : pixelDragThreshold;
}

BaseInputModule* EventSystem::CurrentInputModule() const { return FindEnabledOn<BaseInputModule>(Owner()); }

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  // Cleared before the early return, so a caller's reused vector holds no stale hits.
  results.clear();
  if (!_system) return;
  const auto& raycasters = _system->Raycasters();
  for (size_t i = 0; i < raycasters.size(); ++i)
    if (raycasters[i]->IsActiveAndEnabled()) raycasters[i]->Raycast(eventData, results);
  std::sort(results.begin(), results.end(), RaycastBefore);
}

void EventSystem::RaycastAll(const Vec2& screenPoint, std::vector<RaycastResult>& results) {
  PointerEventData data;
  data.position = screenPoint;
  RaycastAll(data, results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  BaseInputModule* module = CurrentInputModule();
  return module && module->IsPointerOverGameObject(pointerId);
}

bool EventSystem::BackPressedThisFrame() const {
  // 0 stands for no back press so far, so frame 0 can't match by accident.
  return _backFrame != 0 && _backFrame == Owner().GetEngine().GetTimeState().frameCount;
}

void EventSystem::ProcessPointer(const PointerEvent& e) {
  if (_system) _system->Update();
  if (BaseInputModule* module = CurrentInputModule()) module->ProcessPointer(*this, e);
}

void EventSystem::ProcessScroll(const Vec2& position, const Vec2& delta) {
  if (_system) _system->Update();
  if (BaseInputModule* module = CurrentInputModule()) module->ProcessScroll(*this, position, delta);
}

void EventSystem::Process() {
  if (!IsActiveAndEnabled()) return;
  if (BaseInputModule* module = CurrentInputModule()) module->Process(*this);
  Engine& engine = Owner().GetEngine();
  if (InputSystem::Of(engine).GetKeyDown(Key::Escape)) {
    // Recorded before onBack, so listeners that ask BackPressedThisFrame() get true.
    _backFrame = engine.GetTimeState().frameCount;
    onBack.Invoke();
  }
}

void EventSystem::OnEnabled() {
  _system = &CanvasSystem::Of(Owner().GetEngine());
  _system->Add(*this);
}

void EventSystem::OnDisabled() {
  if (_system) _system->Remove(*this);
}

}  // namespace platform::ui
