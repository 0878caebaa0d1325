/*
 * Turns a world position into a point local to a rect on a canvas. CanvasCamera finds the canvas
 * through CanvasAbove and picks its camera; WorldToLocal takes such a camera as uiCamera and goes
 * from world to screen to rect.
 */
#include "game/gameplay/services/CanvasPoints.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game::canvas_points {

platform::ui::Canvas* CanvasAbove(const platform::ui::RectTransform& rect) {
  // The walk starts at the rect itself, and the nearest canvas wins when they nest.
  for (const platform::Transform* t = &rect; t; t = t->Parent())
    if (auto* canvas = t->Owner().GetComponent<platform::ui::Canvas>()) return canvas;
  return nullptr;
}

platform::Camera* CanvasCamera(const platform::ui::RectTransform& rect) {
  const platform::ui::Canvas* canvas = CanvasAbove(rect);
  // Null covers both an overlay and no canvas at all.
  if (!canvas || canvas->EffectiveRenderMode() == platform::ui::RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas->worldCamera.Get();
}

bool WorldToLocal(const platform::Camera* worldCamera, const platform::Vec3& world, const platform::ui::RectTransform& rect,
                  const platform::Camera* uiCamera, platform::Vec2& local) {
  const platform::Vec2 screen = worldCamera ? platform::Vec2(worldCamera->WorldToScreenPoint(world)) : platform::Vec2(world);
  return platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, uiCamera, local);
}

}  // namespace game::canvas_points
