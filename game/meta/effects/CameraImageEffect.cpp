/*
 * Hooks a material pass onto the camera of the same object for as long as the component is
 * enabled.
 */
#include "game/meta/effects/CameraImageEffect.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderImage.h"
#include "platform/serial/Serial.h"

namespace game {

void CameraImageEffect::Describe(platform::serial::Fields<CameraImageEffect>& f) {
  f("EffectMaterial", &CameraImageEffect::EffectMaterial);
}

void CameraImageEffect::OnEnabled() {
  platform::Camera* camera = GetComponent<platform::Camera>();
  if (!camera) {
    platform::Log::Error("CameraImageEffect: " + Owner().Name() + " has no camera");
    return;
  }
  // EffectMaterial is read when the pass runs, so a later change still counts. The lambda holds a
  // bare this, so the connection is kept for OnDisabled to drop.
  _pass = camera->AddPostRenderPass([this](platform::RenderImage& image) { image.Blit(EffectMaterial); });
}

}  // namespace game
