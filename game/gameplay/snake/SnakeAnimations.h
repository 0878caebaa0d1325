#pragma once
// The head's mouth (the animator's "eating" bool, held for a while after each bite) and
// the pulse that runs down the body when the snake eats.
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
}

namespace game {

class SnakeHeadAnimationController : public platform::Component {
 public:
  static constexpr const char* EatingParameter = "eating";
  float _eatingDuration = 1;

  // A negative duration takes the default.
  void NotifyEating(float durationOverride);
  void ResetEating();
  void SetEating(bool eating);
  bool IsEating() const { return _isEating; }

  static void Describe(platform::serial::Fields<SnakeHeadAnimationController>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override { ResetEating(); }
  void OnDisabled() override { ResetEating(); }
  void OnFrame() override;

 private:
  platform::Ref<platform::Animator> _animator;
  double _eatingUntil = 0;
  bool _isEating = false;
};

class SnakeSegmentAnimationScale : public platform::Component, public ISnakeSegmentAnimation {
 public:
  float _scaleMultiplier = 2;
  float _duration = 0.3f;

  bool Play() override;

  static void Describe(platform::serial::Fields<SnakeSegmentAnimationScale>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override { Stop(); }
  void OnDestroyed() override { Stop(); }

 private:
  void Stop();

  platform::Vec3 _originalScale{1};
  bool _hasOriginalScale = false;
  // Out and back: the second waits for the first, as one sequence would.
  platform::tween::Tween _grow;
  platform::tween::Tween _shrink;
  platform::Ref<SnakeSegmentController> _segmentController;
};

}  // namespace game
