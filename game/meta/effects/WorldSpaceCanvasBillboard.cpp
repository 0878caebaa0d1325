/*
 * Points the object's forward axis from the camera to the object, on enabling and again on late
 * frames. A canvas that is not in world space is left alone; an object with no canvas is still
 * turned.
 */
#include "game/meta/effects/WorldSpaceCanvasBillboard.h"

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Canvas.h"

namespace game {

void WorldSpaceCanvasBillboard::Describe(platform::serial::Fields<WorldSpaceCanvasBillboard>& f) {
  f("_targetCamera", &WorldSpaceCanvasBillboard::_targetCamera);
  f("_lockVerticalAxis", &WorldSpaceCanvasBillboard::_lockVerticalAxis);
}

void WorldSpaceCanvasBillboard::SetCamera(platform::Camera* camera) { _targetCamera.Reset(camera); }

void WorldSpaceCanvasBillboard::Face() {
  if (!_canvas) _canvas.Reset(GetComponent<platform::ui::Canvas>());
  if (const platform::ui::Canvas* canvas = _canvas.Get(); canvas && canvas->renderMode != platform::ui::RenderMode::WorldSpace)
    return;
  const platform::Camera* camera = _targetCamera ? _targetCamera.Get() : platform::Camera::Main();
  if (!camera) return;
  platform::Vec3 d = GetTransform().Position() - camera->GetTransform().Position();
  if (_lockVerticalAxis) d.y = 0;
  // Within 0.01 units there is no usable direction to normalize, so the old rotation stays. With
  // the axis locked this also covers a camera straight above or below.
  if (glm::dot(d, d) < 0.0001f) return;
  GetTransform().SetRotation(platform::math::LookRotation(glm::normalize(d), platform::math::UP));
}

}  // namespace game
