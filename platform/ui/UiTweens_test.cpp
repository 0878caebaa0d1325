/*
 * Runs tweens on one image side by side, checks a midpoint and the exact end values, then destroys
 * the image under a running tween.
 */
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

class UiTweens : public testing::UiTest {};

TEST_F(UiTweens, TargetsReachTheirEndsAndDieWithTheirComponent) {
  SceneObject& canvas = MakeCanvas("c");
  SceneObject& img = MakeImage("i", canvas, 0, 0, 100, 100);
  CanvasGroup& group = img.AddComponent<CanvasGroup>();
  RectTransform& rect = RectOf(img);
  Fade(group, 0.0f, 0.5f).SetEase(tween::Ease::Linear);
  AnchorPos(rect, {200, 300}, 0.5f);
  SizeDelta(rect, {50, 60}, 0.5f);
  TweenColor(*img.GetComponent<Image>(), Color(1, 0, 0, 1), 0.5f);
  // Fifteen steps are half of the 0.5 seconds, and a linear ease puts alpha halfway too. Twenty
  // more pass the end.
  Step(15);
  EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
  Step(20);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(200, 300));
  EXPECT_EQ(rect.SizeDelta(), Vec2(50, 60));
  EXPECT_EQ(img.GetComponent<Image>()->color, Color(1, 0, 0, 1));
  // A tween whose component is destroyed ends without touching it.
  tween::Tween t = Fade(group, 1.0f, 1.0f);
  // The group goes with its object, so `group` must not be used below.
  engine.Destroy(img);
  Step(2);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace platform::ui
