#pragma once
// Flies icons to on-screen targets and calls back when each lands. A flight grows the
// icon in, moves it in a straight line in spawnParent's space and shrinks it away, on
// real time; the callback runs at the landing. Icons are pooled under spawnParent; without
// one a flight is its timing alone.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Camera;
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace game {

class UIElementMover : public platform::Component {
 public:
  std::string itemTemplate;  // the icon's template: a rect with an image; empty makes a plain one
  int initialPoolSize = 10;
  float appearDuration = 0.3f;
  float moveDuration = 0.8f;
  float disappearDuration = 0.3f;
  // Scale, share of the way and share of the scale taken away, by a phase's progress 0..1.
  platform::AnimationCurve appearCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  platform::AnimationCurve moveCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  platform::AnimationCurve disappearCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float spawnRandomOffset = 30;
  platform::Ref<platform::ui::RectTransform> spawnParent;
  // The canvas's camera when it renders through one; none for an overlay canvas.
  platform::Ref<platform::Camera> uiCamera;

  static UIElementMover* Instance();

  // onArrival runs once, when the icon reaches the target and before it shrinks away.
  // From a random point near the top of spawnParent.
  void SpawnImage(const std::string& sprite, platform::Transform* target, std::function<void()> onArrival);
  // From the origin's place on the screen, moved by the offset (canvas units).
  void SpawnSprite(const std::string& sprite, platform::Transform* origin, platform::Transform* target,
                   std::function<void()> onArrival, platform::Vec2 offset = platform::Vec2(0));
  // From the origin's place to spawnParent itself, for a reward with no counter on screen.
  void SpawnSpriteInverse(const std::string& sprite, platform::Transform* origin, std::function<void()> onArrival);
  // Flights started and not finished.
  int PendingElements() const { return _activeItemCounter; }
  // Idle icons in the pool.
  size_t PooledIcons() const { return _poolCount; }

  static void Describe(platform::serial::Fields<UIElementMover>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  struct Icon {
    platform::Ref<platform::ui::RectTransform> rect;
    platform::Ref<platform::ui::Image> image;
  };
  struct Flight {
    float elapsed = 0;
    bool arrived = false;
    bool endKnown = false;
    std::function<void()> onArrival;
    Icon icon;
    platform::Ref<platform::Transform> target;
    platform::Vec2 start{0};
    platform::Vec2 end{0};
  };
  void Spawn(const std::string& sprite, platform::Vec2 start, platform::Transform* target,
             std::function<void()> onArrival);
  // A world position in spawnParent's space, as an anchored position of an icon.
  bool ToLocal(const platform::Transform& transform, platform::Vec2& local) const;
  Icon MakeIcon();
  Icon TakeIcon();
  void ReturnIcon(const Icon& icon);
  void Place(const Flight& flight);

  std::vector<Flight> _flights;
  // The idle icons, oldest first, in a ring that grows only when a new icon joins it.
  std::vector<Icon> _pool;
  size_t _poolHead = 0;
  size_t _poolCount = 0;
  int _activeItemCounter = 0;
};

}  // namespace game
