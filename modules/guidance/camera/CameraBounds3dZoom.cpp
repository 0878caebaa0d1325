/*
 * Turns pinch gestures and direct calls into one zoom value, which scales either the orthographic
 * size or the drag camera's distance. Pinch deltas pass through Change, which caps them, while
 * ApplyZoom maps a 0 to 1 value onto the limits; both end in ApplyValue. The first enable captures
 * the base sizes that ApplyValue multiplies, so it has to come before any zoom. OnPinch and
 * OnPinchEnd share a flag that records whether dragging was suspended here.
 */
#include "modules/guidance/camera/CameraBounds3dZoom.h"

#include <algorithm>

#include "modules/guidance/camera/CameraBounds3d.h"
#include "platform/engine/Engine.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace modules::guidance {

void CameraBounds3dZoom::Describe(platform::serial::Fields<CameraBounds3dZoom>& f) {
  f("ReducePinchFactor", &CameraBounds3dZoom::ReducePinchFactor)("_cameraBounds3d", &CameraBounds3dZoom::_cameraBounds3d)(
      "maximumZoom", &CameraBounds3dZoom::maximumZoom)("minimumZoom", &CameraBounds3dZoom::minimumZoom);
}

float CameraBounds3dZoom::ZoomFactor() const {
  // With limits 0.8 and 1.2, a current zoom of 1 gives 0.2 / 0.4 = 0.5.
  const float range = maximumZoom - minimumZoom;
  return range == 0 ? 0.0f : (_currentZoom - minimumZoom) / range;
}

void CameraBounds3dZoom::OnEnabled() {
  if (!_initialized) FirstEnable();
  EnableZoom();
}

void CameraBounds3dZoom::FirstEnable() {
  // Set once and not cleared on disable, so a later enable keeps the zoom value and the captured
  // bases.
  _initialized = true;
  _currentZoom = 1;
  _currentCamera.Reset(GetComponent<platform::Camera>());
  if (!_cameraBounds3d.Get()) _cameraBounds3d.Reset(GetComponent<CameraBounds3d>());
  if (CameraBounds3d* drag = _cameraBounds3d.Get()) _originalDistance = drag->Distance;
  if (platform::Camera* camera = _currentCamera.Get()) _originalOrthoSize = camera->orthographicSize;
}

void CameraBounds3dZoom::EnableZoom() {
  if (_listeningEvents) return;
  platform::TouchGestures& gestures = platform::TouchGestures::Of(Owner().GetEngine());
  // Pinch in closes the fingers and moves the camera away: both deltas come positive.
  _pinchIn = gestures.onPinchIn.AddListener([this](const platform::Gesture& g) { Change(g.deltaPinch / ReducePinchFactor); });
  // Negated so that opening the fingers lowers the zoom.
  _pinchOut = gestures.onPinchOut.AddListener([this](const platform::Gesture& g) { Change(-g.deltaPinch / ReducePinchFactor); });
  _pinch = gestures.onPinch.AddListener([this](const platform::Gesture& g) { OnPinch(g); });
  _pinchEnd = gestures.onPinchEnd.AddListener([this](const platform::Gesture&) { OnPinchEnd(); });
  _listeningEvents = true;
}

void CameraBounds3dZoom::DisableZoom() {
  if (!_listeningEvents) return;
  _pinchIn.Dispose();
  _pinchOut.Dispose();
  _pinch.Dispose();
  _pinchEnd.Dispose();
  _listeningEvents = false;
  // With the listeners gone the end event can't arrive, so a pinch in progress is ended here;
  // otherwise dragging would stay suspended.
  OnPinchEnd();
}

void CameraBounds3dZoom::Change(float change) {
  if (maximumZoom == minimumZoom) return;
  // Capped only on the side the pinch moves towards.
  const float zoom = change > 0 ? std::min(_currentZoom + change, maximumZoom) : std::max(_currentZoom + change, minimumZoom);
  ApplyValue(zoom);
}

void CameraBounds3dZoom::OnPinch(const platform::Gesture&) {
  if (maximumZoom == minimumZoom) return;
  CameraBounds3d* drag = _cameraBounds3d.Get();
  // Later pinch events find dragging already off and leave the flag as it is. Dragging that was
  // off before the pinch is not switched on by its end.
  if (drag && drag->ListeningEvents()) {
    _wasCameraMovementEnabled = true;
    drag->UnsubscribeToEvents();
  }
}

void CameraBounds3dZoom::OnPinchEnd() {
  CameraBounds3d* drag = _cameraBounds3d.Get();
  if (drag && _wasCameraMovementEnabled && maximumZoom != minimumZoom) drag->SubscribeToEvents();
  _wasCameraMovementEnabled = false;
}

void CameraBounds3dZoom::ApplyValue(float zoom) {
  _currentZoom = zoom;
  platform::Camera* camera = _currentCamera.Get();
  if (camera && camera->orthographic) {
    camera->orthographicSize = _originalOrthoSize * zoom;
  } else if (CameraBounds3d* drag = _cameraBounds3d.Get()) {
    drag->SetNewDistance(_originalDistance * zoom);
  }
}

void CameraBounds3dZoom::ApplyZoom(float zoom) {
  ApplyValue(minimumZoom + platform::math::Clamp01(zoom) * (maximumZoom - minimumZoom));
}

platform::tween::Tween CameraBounds3dZoom::ApplyZoomTween(float zoom, float duration) {
  // The lambdas hold a Ref and check it on each call, so a tween that outlives the component reads
  // 0 and writes nothing.
  platform::Ref<CameraBounds3dZoom> self(this);
  return platform::tween::To([self] { return self.Get() ? self->ZoomFactor() : 0.0f; },
                             [self](float f) {
                               if (CameraBounds3dZoom* z = self.Get()) z->ApplyZoom(f);
                             },
                             zoom, duration)
      .SetTarget(*this);
}

}  // namespace modules::guidance
