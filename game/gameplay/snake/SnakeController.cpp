#include "game/gameplay/snake/SnakeController.h"

#include <algorithm>

#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

void SnakeController::Describe(platform::serial::Fields<SnakeController>& f) {
  f("speed", &SnakeController::speed);
  f("acceleration", &SnakeController::acceleration);
  f("inputThreshold", &SnakeController::inputThreshold);
  f("rotationSpeed", &SnakeController::rotationSpeed);
}

void SnakeController::OnCreated() {
  const bool isPlayer = GetComponent<SnakePlayerComponent>() != nullptr;
  platform::FollowCamera* camera = Owner().GetEngine().FindObjectOfType<platform::FollowCamera>();
  _cameraRig = SnakeCameraRig(camera);
  if (isPlayer) {
    if (GameSystem* shell = GameSystem::Instance()) {
      _level = std::max(1, shell->PlayerModel.InitialLevel);
      speed *= 1.0f + static_cast<float>(shell->PlayerModel.InitialSpeed) * 0.01f;
    }
    if (camera) camera->follow.Reset(&GetTransform());
  }
}

void SnakeController::OnStart() { _cameraRig.Initialize(); }

// Without a view the root stands for the head and the tail.
platform::Transform* SnakeController::Visual() const { return &GetTransform(); }
platform::Transform* SnakeController::LastSegmentVisual() const { return &GetTransform(); }

void SnakeController::SpawnAndInitilizeRecording(const platform::Vec3& newPosition, const platform::Quat& newRotation) {
  GetTransform().SetPositionAndRotation(newPosition, newRotation);
  _distanceTraveled = 0;
}

void SnakeController::OnEndOfStartSequence() {
  _startSequenceEnded = true;
  _stopped = false;
}

void SnakeController::ActivateSpeedBoost(float multiplier, float duration) {
  _speedMultiplier = multiplier;
  _speedBoostTime = duration;
}

void SnakeController::ActivateInvulnerability(float duration) { _invulnerableTime = std::max(_invulnerableTime, duration); }

void SnakeController::ActivateMagnet(float duration) { _magnetTime = duration; }

float SnakeController::MagnetProgress(float duration) const {
  if (duration <= 0 || _magnetTime <= 0) return 0;
  return std::clamp(_magnetTime / duration, 0.0f, 1.0f);
}

void SnakeController::OnFrame() {
  const float dt = platform::Time::DeltaTime();
  _invulnerableTime = std::max(0.0f, _invulnerableTime - dt);
  _magnetTime = std::max(0.0f, _magnetTime - dt);
  _speedBoostTime = std::max(0.0f, _speedBoostTime - dt);
  if (!_stopped) _cameraRig.Tick(dt);
}

}  // namespace game
