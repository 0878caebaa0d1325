#pragma once
// Where a world point shows inside a screen canvas: the canvas above a rect, the camera
// that canvas is seen through (none for an overlay), and the world point as a local
// point of the rect. Shared by the HUD's pooled effects.
#include "platform/core/Math.h"

namespace platform {
class Camera;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace platform

namespace game::canvas_points {

platform::ui::Canvas* CanvasAbove(const platform::ui::RectTransform& rect);
// The camera screen points of the rect's canvas are read through; none for an overlay.
platform::Camera* CanvasCamera(const platform::ui::RectTransform& rect);
// The world point seen through worldCamera (without one its x and y are the screen
// point), then a local point of rect through uiCamera; false when that misses.
bool WorldToLocal(const platform::Camera* worldCamera, const platform::Vec3& world, const platform::ui::RectTransform& rect,
                  const platform::Camera* uiCamera, platform::Vec2& local);

}  // namespace game::canvas_points
