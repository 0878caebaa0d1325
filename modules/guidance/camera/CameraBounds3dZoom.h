#pragma once
// Pinch zoom of the drag camera between two limits: the zoom value multiplies the drag
// camera's distance (perspective) or the camera's orthographic size, both as they were
// when the component was first enabled. A pinch suspends dragging until it ends. The
// pinch handlers follow the component's enabled state.
#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"
#include "platform/tween/Tween.h"

namespace platform {
class Camera;
struct Gesture;
}  // namespace platform

namespace modules::guidance {

class CameraBounds3d;

class CameraBounds3dZoom : public platform::Component {
 public:
  // ---- settings ----
  float ReducePinchFactor = 7500;  // pinch pixels per unit of zoom value
  platform::Ref<CameraBounds3d> _cameraBounds3d;  // empty: the one on this object
  float maximumZoom = 1.2f;  // camera farthest
  float minimumZoom = 0.8f;  // camera nearest

  // ---- state ----
  float _originalDistance = 0;
  float _originalOrthoSize = 0;
  float _currentZoom = 0;  // 1 once first enabled
  bool _wasCameraMovementEnabled = false;

  static void Describe(platform::serial::Fields<CameraBounds3dZoom>& f);

  // 0 at the nearest, 1 at the farthest; 0 when the limits are equal.
  float ZoomFactor() const;
  bool ListeningEvents() const { return _listeningEvents; }
  bool IsInitialized() const { return _initialized; }
  CameraBounds3d* DragCamera() const { return _cameraBounds3d.Get(); }

  void EnableZoom();
  void DisableZoom();
  // A normalised zoom; values outside [0, 1] apply the nearer limit.
  void ApplyZoom(float zoom);
  platform::tween::Tween ApplyZoomTween(float zoom, float duration);

 protected:
  void OnEnabled() override;
  void OnDisabled() override { DisableZoom(); }
  void OnDestroyed() override { DisableZoom(); }

 private:
  void FirstEnable();
  void Change(float change);
  void ApplyValue(float zoom);
  void OnPinch(const platform::Gesture& gesture);
  void OnPinchEnd();

  platform::Ref<platform::Camera> _currentCamera;
  bool _initialized = false;
  bool _listeningEvents = false;
  platform::Connection _pinchIn, _pinchOut, _pinch, _pinchEnd;
};

}  // namespace modules::guidance
