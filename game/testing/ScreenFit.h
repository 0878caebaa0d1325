#pragma once
// The screens the menus are laid out for (phones 16:9 to 21:9, a 4:3 tablet) and a check
// that a tree of rects lies inside the safe area the host reports.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"

namespace game::testing {

struct ScreenSize {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
  // Makes it the screen, at a phone's density, with the whole screen safe.
  void Use() const { platform::Screen::Set(width, height, 160); }
};
inline constexpr ScreenSize SCREEN_SIZES[] = {{1080, 1920}, {1080, 2400}, {1080, 2520}, {1536, 2048}};

// The object's screen rectangle (overlay canvas), lower-left and upper-right corners.
inline bool ScreenBox(const platform::SceneObject& object, platform::Vec2& low, platform::Vec2& high) {
  auto* rect = dynamic_cast<const platform::ui::RectTransform*>(&object.GetTransform());
  if (!rect) return false;
  platform::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  low = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
  high = platform::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
  return true;
}

// Every active rect of the tree lies inside the safe area (half a pixel of rounding). A
// scroll view's content scrolls past its viewport by design: the view is checked, not it.
inline void ExpectInsideSafeArea(const platform::SceneObject& root, const std::string& size,
                                 const platform::SceneObject* skip = nullptr) {
  if (!root.ActiveInHierarchy() || &root == skip) return;
  platform::Vec2 low, high;
  if (ScreenBox(root, low, high)) {
    const platform::Rect safe = platform::Screen::SafeArea();
    EXPECT_TRUE(low.x >= safe.x - 0.5f && low.y >= safe.y - 0.5f && high.x <= safe.x + safe.width + 0.5f &&
                high.y <= safe.y + safe.height + 0.5f)
        << root.Name() << " at " << size << ": " << low.x << "," << low.y << " to " << high.x << "," << high.y;
  }
  const platform::SceneObject* content = skip;
  if (const auto* scroll = root.GetComponent<platform::ui::ScrollRect>(); scroll && scroll->content.Get())
    content = &scroll->content.Get()->Owner();
  for (int i = 0; i < root.GetTransform().ChildCount(); ++i)
    ExpectInsideSafeArea(root.GetTransform().GetChild(i)->Owner(), size, content);
}

}  // namespace game::testing
