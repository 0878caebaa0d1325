#pragma once
// Brains turn whatever drives a snake into one horizontal wish per frame: the "Move"
// action for the player, a wandering rule for rivals, a slow weave for the menu snake.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace platform {
class InputAction;
}

namespace game {

// Movement.x wishes toward world +X, Movement.y toward world +Z.
struct SnakeInputSnapshot {
  platform::Vec2 Movement{0};
  bool HasMovement() const { return glm::dot(Movement, Movement) > 0; }
  static SnakeInputSnapshot None() { return {}; }
};

class ISnakeBrain {
 public:
  virtual ~ISnakeBrain() = default;
  virtual SnakeInputSnapshot ReadInput() = 0;
};

class PlayerSnakeBrain : public platform::Component, public ISnakeBrain {
 public:
  bool _alwaysInMovement = false;
  float _boundaryDetectionDistance = 1;

  SnakeInputSnapshot ReadInput() override;
  // A ray from the snake's root toward the movement hits an object named "SnakeBoundary".
  bool HitsSnakeBoundary(const platform::Vec2& movement) const;

  static void Describe(platform::serial::Fields<PlayerSnakeBrain>& f);

 protected:
  void OnCreated() override;

 private:
  platform::InputAction* _playerInput = nullptr;  // owned by the engine's input system
  platform::Vec2 _lastNonZeroMovement{0};
  bool _hasLastMovement = false;
};

class WanderingSnakeBrain : public platform::Component, public ISnakeBrain {
 public:
  platform::Ref<platform::Transform> _areaOrigin;
  platform::Vec2 _minBounds{-10, -10};
  platform::Vec2 _maxBounds{10, 10};
  float _arrivalDistance = 1;
  float _decisionCooldown = 0.2f;

  SnakeInputSnapshot ReadInput() override;
  const platform::Vec3& CurrentTarget() const { return _currentTarget; }
  bool HasTarget() const { return _hasTarget; }

  static void Describe(platform::serial::Fields<WanderingSnakeBrain>& f);

 protected:
  void OnEnabled() override;

 private:
  void ChooseTarget(double now);

  platform::Vec3 _currentTarget{0};
  double _nextDecisionTime = 0;
  bool _hasTarget = false;
};

class SnakeMainMenuBrain : public platform::Component, public ISnakeBrain {
 public:
  float _angleSpeed = 0.1f;
  float _speed = 1;

  SnakeInputSnapshot ReadInput() override;

  static void Describe(platform::serial::Fields<SnakeMainMenuBrain>& f);

 private:
  float _currentAngle = 0;
};

}  // namespace game
