#pragma once
// The world hand: it stands 15 units from its point towards the camera (shifted by minus
// the follow offset), follows an object when told to, and scales with the camera's zoom
// from _scaleOnMinZoom at the nearest to _scaleOnMaxZoom at the farthest.
#include <functional>
#include <memory>

#include "modules/guidance/pointers/IPointerServices.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
}

namespace modules::guidance {

class WorldPointer : public platform::Component, public platform::di::IInjectable {
 public:
  static constexpr const char* VISIBLE_HASH = "IsVisible";
  static constexpr const char* SEQUENCE_ID = "UI";
  static constexpr float DISTANCE_TOWARDS_CAMERA = 15;
  static constexpr float SHOW_SECONDS = 1;
  static constexpr float HIDE_SECONDS = 1;

  platform::Ref<platform::Animator> _animator;
  float _scaleOnMinZoom = 1;
  float _scaleOnMaxZoom = 1;

  static void Describe(platform::serial::Fields<WorldPointer>& f);
  void Inject(platform::di::Container& container) override;
  void SetCameraService(std::shared_ptr<IPointersCameraService> service) { _cameraService = std::move(service); }

  void Show(const platform::Vec3& point, std::function<void()> onFinished);
  void Follow(platform::SceneObject* object, const platform::Vec3& offset, std::function<void()> onFinished);
  void Hide(std::function<void()> onFinished);
  void StopFollowing();

  bool IsFollowing() const { return _isFollowing; }
  float Scale() const { return _scale; }
  // Where the hand stands for a point.
  platform::Vec3 PlaceFor(const platform::Vec3& point) const;

 protected:
  void OnFrame() override;
  void OnDestroyed() override { _sequence.Kill(); }

 private:
  void MoveTo(const platform::Vec3& point);
  // Stops following and replaces the running sequence: first (on the next update), the
  // wait, then onFinished.
  void Replace(std::function<void(WorldPointer&)> first, float seconds, std::function<void()> onFinished);
  float ComputeScale() const;

  std::shared_ptr<IPointersCameraService> _cameraService;
  platform::tween::Sequence _sequence;
  bool _isFollowing = false;
  platform::Ref<platform::SceneObject> _followingObject;
  platform::Vec3 _offset{0};
  float _scale = 0;
};

}  // namespace modules::guidance
