/*
 * Sizes a named render target when created and leaves the camera disabled. TakeSnapshot enables it
 * and restarts the clock, and OnFrame disables it once the exposure is reached.
 */
#include "framework/meta/templates/SnapshotCamera.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/serial/Serial.h"

namespace framework {

void SnapshotCamera::Describe(platform::serial::Fields<SnapshotCamera>& f) {
  f("resolutionDownsampling", &SnapshotCamera::resolutionDownsampling)("exposureTime", &SnapshotCamera::exposureTime)(
      "targetTexture", &SnapshotCamera::targetTexture);
}

platform::Camera* SnapshotCamera::GetCamera() const { return Owner().GetComponent<platform::Camera>(); }

void SnapshotCamera::OnCreated() {
  if (_initialized) return;
  _initialized = true;
  // Values below 1 count as 1, which also rules out a division by zero. The settings are read only
  // here, so later changes do not resize the target.
  const float downsampling = static_cast<float>(std::max(1, resolutionDownsampling));
  platform::RenderTarget& target = platform::RenderWorld::Of(Owner().GetEngine()).Target(targetTexture);
  target.width = static_cast<int>(platform::math::RoundHalfEven(static_cast<float>(platform::Screen::Width()) / downsampling));
  target.height = static_cast<int>(platform::math::RoundHalfEven(static_cast<float>(platform::Screen::Height()) / downsampling));
  if (platform::Camera* camera = GetCamera()) {
    camera->targetTexture = targetTexture;
    camera->SetEnabled(false);
  }
}

void SnapshotCamera::TakeSnapshot() {
  if (platform::Camera* camera = GetCamera()) camera->SetEnabled(true);
  _elapsed = 0;
  _open = true;
}

void SnapshotCamera::OnFrame() {
  if (!_open) return;
  // Tested before the frame's time is added, so the closing falls on a frame after the one that
  // reaches the exposure. With an exposure of 0 the first OnFrame closes it.
  if (_elapsed >= exposureTime) {
    if (platform::Camera* camera = GetCamera()) camera->SetEnabled(false);
    _open = false;
  } else {
    _elapsed += platform::Time::DeltaTime();
  }
}

}  // namespace framework
