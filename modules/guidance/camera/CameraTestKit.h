#pragma once
// Test helpers of the guidance camera: a portrait 1080 x 1920 screen at 160 dpi (the UI
// fixture's), a perspective camera 10 up and 10 back looking down at 45 degrees onto the
// ground plane y = 0 with the drag camera and its zoom on it, and fingers scripted through
// the input system, one frame per step.
#include <cmath>
#include <string>

#include "modules/guidance/camera/CameraBounds3d.h"
#include "modules/guidance/camera/CameraBounds3dZoom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiTestFixture.h"

namespace modules::guidance::testing {

using platform::Vec2;
using platform::Vec3;

inline const Vec3 CAMERA_START{0, 10, -10};
inline const float CAMERA_DISTANCE = std::sqrt(200.0f);  // to the ground point under the centre

// The camera object with its camera and a drag camera of type T (and a zoom when asked).
template <class T = CameraBounds3d>
T& MakeDragCamera(platform::Engine& engine, bool withZoom = true, const std::string& name = "World Camera") {
  platform::SceneObject& o = engine.CreateObject(name);
  o.SetTag(platform::Camera::MAIN_CAMERA_TAG);
  o.GetTransform().SetPosition(CAMERA_START);
  o.GetTransform().SetRotation(platform::math::Euler(45, 0, 0));
  o.AddComponent<platform::Camera>();
  T& drag = o.AddComponent<T>();
  drag.Distance = CAMERA_DISTANCE;
  if (withZoom) o.AddComponent<CameraBounds3dZoom>();
  return drag;
}

// Bound markers at the two corners; answers the upper one.
inline platform::SceneObject& SetMarkers(platform::Engine& engine, CameraBounds3d& drag, const Vec3& lower,
                                         const Vec3& upper) {
  platform::SceneObject& lo = engine.CreateObject("Lower");
  lo.GetTransform().SetPosition(lower);
  platform::SceneObject& hi = engine.CreateObject("Upper");
  hi.GetTransform().SetPosition(upper);
  drag.lowerBound = &lo.GetTransform();
  drag.upperBound = &hi.GetTransform();
  return hi;
}

// Moves a finger from `from` to `to` in `seconds`, one pointer event per frame of dt,
// calling frame(dt) after each; lifts it at the end when asked.
template <class FrameFn>
void ScriptDrag(platform::InputSystem& input, FrameFn&& frame, int id, Vec2 from, Vec2 to, float seconds, float dt,
                bool lift) {
  input.InjectPointer({id, platform::PointerPhase::Down, from});
  frame(dt);
  const int steps = static_cast<int>(std::lround(seconds / dt));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    input.InjectPointer({id, platform::PointerPhase::Move, from + (to - from) * t});
    frame(dt);
  }
  if (lift) {
    input.InjectPointer({id, platform::PointerPhase::Up, to});
    frame(dt);
  }
}

class CameraTest : public platform::ui::testing::UiTest {
 protected:
  CameraTest() : drag(MakeDragCamera(engine)) {}

  // One frame, then the drag camera's tick (the camera service's host does the same).
  void Frame(float dt = DT) {
    engine.Frame(dt);
    drag.Tick(dt);
  }
  void Frames(int n, float dt = DT) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void Drag(Vec2 from, Vec2 to, float seconds, bool lift = true, int id = 0, float dt = DT) {
    ScriptDrag(Input(), [this](float d) { Frame(d); }, id, from, to, seconds, dt, lift);
  }
  Vec3 CameraPosition() const { return drag.GetTransform().Position(); }
  Vec3 Ground(Vec2 screen) const { return drag.GroundPoint(screen).value_or(Vec3(NAN)); }
  CameraBounds3dZoom& Zoom() { return *drag.GetComponent<CameraBounds3dZoom>(); }

  CameraBounds3d& drag;
};

}  // namespace modules::guidance::testing
