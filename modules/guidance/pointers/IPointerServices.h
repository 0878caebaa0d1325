#pragma once
// The two tutorial hands as services: the screen pointer points at a UI element, the
// world pointer at a point of the scene or at an object it follows. Each show or hide
// calls back once the hand is in place or gone; a show or hide that replaces another
// drops the other's callback. IPointersCameraService is the port the world hand reads the
// camera and its zoom through.
#include <functional>

#include "platform/core/Math.h"

namespace platform {
class Camera;
class SceneObject;
namespace ui {
class RectTransform;
}
}  // namespace platform

namespace modules::guidance {

class IScreenPointerService {
 public:
  virtual ~IScreenPointerService() = default;
  virtual void ShowScreenPointer(platform::ui::RectTransform* element, const platform::Vec2& offset, bool isStatic,
                                 std::function<void()> onFinished) = 0;
  virtual void HideScreenPointer(std::function<void()> onFinished) = 0;
};

class IWorldPointerService {
 public:
  virtual ~IWorldPointerService() = default;
  virtual void ShowWorldPointer(const platform::Vec3& worldPoint, std::function<void()> onFinished) = 0;
  virtual void ShowWorldPointer(platform::SceneObject* worldObject, const platform::Vec3& offset,
                                std::function<void()> onFinished) = 0;
  virtual void HideWorldPointer(std::function<void()> onFinished) = 0;
};

class IPointersCameraService {
 public:
  virtual ~IPointersCameraService() = default;
  virtual platform::Camera* Camera() const = 0;
  // 0 at the nearest zoom, 1 at the farthest; 0 without a zoom.
  virtual float ZoomFactor() const = 0;
};

}  // namespace modules::guidance
