#pragma once
// One segment of a snake (head, body or tail): its role, its length, its visual, and the
// eating wave that runs down the chain.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Rigidbody;
class Template;
}

namespace game {

class SnakeView;

enum class SnakeSegmentRole { Head = 0, Body = 1, Tail = 2 };
PLATFORM_SERIAL_ENUM_NAMES(SnakeSegmentRole, Head, Body, Tail)

// A segment's own animation, run by the eating wave: Play answers whether it runs; one
// that runs calls its segment's TriggerChainAdvance when the wave may go on and
// AnimationEnded when it is over or stopped.
class ISnakeSegmentAnimation {
 public:
  virtual ~ISnakeSegmentAnimation() = default;
  virtual bool Play() = 0;
};

class SnakeSegmentController : public platform::Component {
 public:
  platform::Ref<platform::Transform> _visual;
  float _length = 2;
  // What this segment leaves when a bite or an elimination destroys it; the snake's own
  // leftover when unset.
  platform::AssetRef<platform::Template> _collectibleAtDestroy;
  platform::Color _splashColor{1, 1, 1, 1};
  SnakeSegmentRole _segmentRole = SnakeSegmentRole::Body;

  platform::Transform* Visual() const { return _visual ? _visual.Get() : &GetTransform(); }
  float Length() const { return _length > 0 ? _length : 0; }
  float RawLength() const { return _length; }
  const platform::Template* CollectibleAtDestroy() const { return _collectibleAtDestroy.Get(); }
  const platform::Color& SplashColor() const { return _splashColor; }
  SnakeSegmentRole SegmentRole() const { return _segmentRole; }
  void SetSegmentRole(SnakeSegmentRole role) { _segmentRole = role; }

  void PlaceAt(const platform::Vec3& position, const platform::Quat& rotation);
  void PlayAnimationChain();
  void TriggerChainAdvance();
  void AnimationEnded();
  bool IsAnimating() const { return _isAnimating; }

  platform::Ref<SnakeSegmentController> NextSegment;
  // The view whose chain holds this segment; told when the segment's object goes.
  platform::Ref<SnakeView> _chainView;
  // The view that made it and the template it came from: where it goes back for reuse.
  platform::Ref<SnakeView> _madeBy;
  const platform::Template* _madeFrom = nullptr;

  // Out of every chain and wave, ready to be switched off and handed out again.
  void ResetForReuse();

  static void Describe(platform::serial::Fields<SnakeSegmentController>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::Ref<platform::Rigidbody> _rigidbody;
  bool _isAnimating = false;
  bool _hasTriggeredChain = false;
};

}  // namespace game
