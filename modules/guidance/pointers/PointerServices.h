/*
 * Declares adapters that let callers depend on the pointer and camera interfaces alone. The two
 * hand services receive their hand through the constructor, from a factory in the installers,
 * whereas the camera port lists ICameraService as a dependency for the container to supply. Of the
 * two hand services, only the screen one keeps a running sequence, because it times its own hide.
 */
#pragma once
// The pointer services over the two hands, and the camera port over the camera service.
// Both hands' objects are inactive once their service is built and between a hide's end
// and the next show.
#include <functional>
#include <memory>
#include <tuple>

#include "modules/guidance/camera/ICameraService.h"
#include "modules/guidance/pointers/IPointerServices.h"
#include "platform/di/Container.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace modules::guidance {

class ScreenPointer;
class WorldPointer;

class ScreenPointerService : public IScreenPointerService {
 public:
  using Interfaces = std::tuple<IScreenPointerService>;
  // Time between telling the hand to hide and switching its object off. The hide's callback
  // follows the switch, so it comes no sooner than this.
  static constexpr float HIDE_SECONDS = 0.25f;

  explicit ScreenPointerService(platform::Ref<ScreenPointer> pointer);

  void ShowScreenPointer(platform::ui::RectTransform* element, const platform::Vec2& offset, bool isStatic,
                         std::function<void()> onFinished) override;
  void HideScreenPointer(std::function<void()> onFinished) override;

 private:
  platform::Ref<ScreenPointer> _pointer;
  // Killed at the start of each show and hide, so at most one hide is pending.
  platform::tween::Sequence _hideSequence;
};

class WorldPointerService : public IWorldPointerService {
 public:
  using Interfaces = std::tuple<IWorldPointerService>;

  explicit WorldPointerService(platform::Ref<WorldPointer> pointer);

  void ShowWorldPointer(const platform::Vec3& worldPoint, std::function<void()> onFinished) override;
  void ShowWorldPointer(platform::SceneObject* worldObject, const platform::Vec3& offset,
                        std::function<void()> onFinished) override;
  void HideWorldPointer(std::function<void()> onFinished) override;

 private:
  platform::Ref<WorldPointer> _pointer;
};

class PointersCameraService : public IPointersCameraService {
 public:
  using Interfaces = std::tuple<IPointersCameraService>;
  using Dependencies = platform::di::Deps<ICameraService>;

  explicit PointersCameraService(std::shared_ptr<ICameraService> cameraService) : _cameraService(std::move(cameraService)) {}

  platform::Camera* Camera() const override;
  float ZoomFactor() const override;

 private:
  // May be null: Camera then returns null and ZoomFactor returns 0.
  std::shared_ptr<ICameraService> _cameraService;
};

}  // namespace modules::guidance
