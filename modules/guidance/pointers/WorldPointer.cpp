/*
 * Drives the world hand through one replaceable sequence and a per-frame update. Show, Follow and
 * Hide all go through Replace, which ends any following, clears the offset and queues the animator
 * change, a wait and the caller's callback. OnFrame rescales the hand and, while following, moves
 * it to the followed object, even as the sequence waits. The camera service is optional: without
 * it the main camera gives the direction and the zoom counts as 0.
 */
#include "modules/guidance/pointers/WorldPointer.h"

#include "platform/di/Container.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/media/Animator.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace modules::guidance {

using platform::Vec3;

void WorldPointer::Describe(platform::serial::Fields<WorldPointer>& f) {
  f("_animator", &WorldPointer::_animator)("_scaleOnMinZoom", &WorldPointer::_scaleOnMinZoom)(
      "_scaleOnMaxZoom", &WorldPointer::_scaleOnMaxZoom);
}

void WorldPointer::Inject(platform::di::Container& container) {
  // A failed resolve leaves a service set earlier through SetCameraService in place.
  if (auto service = container.TryResolve<IPointersCameraService>()) _cameraService = std::move(service);
}

Vec3 WorldPointer::PlaceFor(const Vec3& point) const {
  const platform::Camera* camera = _cameraService ? _cameraService->Camera() : nullptr;
  if (!camera) camera = platform::Camera::Main();
  const Vec3 forward = camera ? camera->GetTransform().Forward() : platform::math::FORWARD;
  // Forward points away from the viewer, so subtracting it brings the hand nearer: point (2, 0,
  // 30), forward (0, 0, 1) and offset (0, 1, 0) give (2, -1, 15).
  return point - (_offset + DISTANCE_TOWARDS_CAMERA * forward);
}

void WorldPointer::MoveTo(const Vec3& point) { GetTransform().SetPosition(PlaceFor(point)); }

void WorldPointer::StopFollowing() {
  _isFollowing = false;
  _followingObject = nullptr;
}

void WorldPointer::Show(const Vec3& point, std::function<void()> onFinished) {
  Replace(
      [point](WorldPointer& p) {
        p.MoveTo(point);
        if (platform::Animator* a = p._animator.Get()) a->SetBool(VISIBLE_HASH, true);
      },
      SHOW_SECONDS, std::move(onFinished));
}

void WorldPointer::Follow(platform::SceneObject* object, const Vec3& offset, std::function<void()> onFinished) {
  Show(object ? object->GetTransform().Position() : GetTransform().Position(), std::move(onFinished));
  // The follow state is set after Show because Replace, called inside it, resets these three
  // fields. The queued move runs later and so already uses the new offset.
  _followingObject = object;
  _isFollowing = object != nullptr;
  _offset = offset;
}

void WorldPointer::Hide(std::function<void()> onFinished) {
  Replace(
      [](WorldPointer& p) {
        if (platform::Animator* a = p._animator.Get()) a->SetBool(VISIBLE_HASH, false);
      },
      HIDE_SECONDS, std::move(onFinished));
}

void WorldPointer::Replace(std::function<void(WorldPointer&)> first, float seconds, std::function<void()> onFinished) {
  StopFollowing();
  _offset = Vec3(0);
  _sequence.Kill();
  platform::Ref<WorldPointer> self(this);
  _sequence = platform::tween::NewSequence();
  _sequence.SetId(SEQUENCE_ID);
  _sequence.AppendCallback([self, first = std::move(first)] {
    if (WorldPointer* p = self.Get()) first(*p);
  });
  _sequence.AppendInterval(seconds);
  if (onFinished) _sequence.AppendCallback(std::move(onFinished));
}

float WorldPointer::ComputeScale() const {
  const float zoom = _cameraService ? platform::math::Clamp01(_cameraService->ZoomFactor()) : 0.0f;
  // With scales 1 and 3, a zoom of 0.25 gives 1.5.
  return platform::math::LerpUnclamped(_scaleOnMinZoom, _scaleOnMaxZoom, zoom);
}

void WorldPointer::OnFrame() {
  _scale = ComputeScale();
  GetTransform().SetLocalScale(Vec3(_scale));
  // When the followed object is gone the hand stays at its last place, and _isFollowing stays true
  // until StopFollowing runs.
  if (_isFollowing)
    if (platform::SceneObject* followed = _followingObject.Get()) MoveTo(followed->GetTransform().Position());
}

}  // namespace modules::guidance
