/*
 * Checks the builders on one real element by stepping time and reading its alpha, position, scale,
 * size and active state. A single step shows what the first callback set and that the tween has
 * begun; half a second shows the end state. Steps within a test build on each other, so their
 * order matters.
 */
#include "framework/kernel/ui/UIAnimations.h"

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiTestFixture.h"

namespace framework::Game::UI {
namespace {

using platform::Vec2;
using platform::ui::CanvasGroup;

class AnimationsTest : public platform::ui::testing::UiTest {
 protected:
  AnimationsTest() : canvas(MakeCanvas("Canvas")) {
    // The element begins 200 wide and 100 high at (30, 250); the kept x of 30 and y of 250 are
    // what the position tests look for.
    platform::SceneObject& o = MakeRect("Element", canvas, 0, 0, 200, 100);
    RectOf(o).SetAnchoredPosition({30, 250});
    group = &o.AddComponent<CanvasGroup>();
  }
  platform::ui::RectTransform& Rect() { return RectOf(group->Owner()); }
  // The sequence runs by itself as time moves on, so the argument is only there to build it in
  // place. Half a second outlasts the 0.2 second durations.
  void Play(platform::tween::Sequence) { StepSeconds(0.5f); }

  platform::SceneObject& canvas;
  CanvasGroup* group = nullptr;
};

TEST_F(AnimationsTest, FadesActivateOrDeactivateAndFadeInKeepsTheCurrentAlpha) {
  group->alpha = 0.5f;
  group->Owner().SetActive(false);
  platform::tween::Sequence s = UIAnimations::FadeIn(*group, 0.2f);
  Step();
  EXPECT_TRUE(group->Owner().ActiveSelf());
  EXPECT_GT(group->alpha, 0.5f) << "from where it was, not from 0";
  Play(s);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Play(UIAnimations::FadeOut(*group, 0.2f));
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->Owner().ActiveSelf());
}

TEST_F(AnimationsTest, AppearMovesBetweenAbsolutePositionsAndDisappearByOffsets) {
  group->alpha = 0.5f;
  // Positions are absolute here: y goes from -100 to 0 and the old 250 plays no part.
  UIAnimations::AppearVertical(*group, -100, 0, 0.2f);
  Step();
  EXPECT_LT(group->alpha, 0.5f) << "always from alpha 0";
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().x, 30);
  EXPECT_LT(Rect().AnchoredPosition().y, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(Rect().AnchoredPosition(), Vec2(30, 0));
  EXPECT_FLOAT_EQ(group->alpha, 1);

  Rect().SetAnchoredPosition({30, 250});
  // Offsets now: 250 + 0 at the start and 250 - 100 = 150 at the end.
  UIAnimations::DisappearVertical(*group, 0, -100, 0.2f);
  StepSeconds(0.5f);
  EXPECT_EQ(Rect().AnchoredPosition(), Vec2(30, 150));
  EXPECT_FALSE(group->Owner().ActiveSelf());

  Rect().SetAnchoredPosition({30, 250});
  UIAnimations::AppearHorizontal(*group, 0, -90, 0.2f);
  StepSeconds(0.5f);
  EXPECT_EQ(Rect().AnchoredPosition(), Vec2(-90, 250));
  EXPECT_TRUE(group->Owner().ActiveSelf());
}

TEST_F(AnimationsTest, BouncyScalesEndAtTheirScaleAlsoWithoutDuration) {
  UIAnimations::BouncyScaleOut(*group, 1.7f, 0);
  // With a duration of 0 one step has to carry both callbacks and the tween.
  Step();
  EXPECT_EQ(group->GetTransform().LocalScale(), platform::Vec3(0));
  EXPECT_FALSE(group->Owner().ActiveSelf());
  UIAnimations::BouncyScaleIn(*group, 1.7f, 0.2f);
  float largest = 0;
  // The overshoot lies between the ends, so the scale is sampled at each step and its largest
  // value kept.
  for (int i = 0; i < 20; ++i) {
    Step();
    largest = std::max(largest, group->GetTransform().LocalScale().x);
  }
  EXPECT_TRUE(group->Owner().ActiveSelf());
  EXPECT_GT(largest, 1.0f) << "out-back overshoots";
  EXPECT_FLOAT_EQ(group->GetTransform().LocalScale().x, 1);
}

TEST_F(AnimationsTest, ResizesSetTheirStartSizeAndKeepTheOtherAxis) {
  Rect().SetSizeDelta({500, 100});
  // Equal start and end widths leave the tween nothing to change, so 200 after one step must come
  // from the start value replacing 500.
  UIAnimations::ResizeHorizontal(*group, 200, 200, 0.2f);
  Step();
  EXPECT_EQ(Rect().SizeDelta(), Vec2(200, 100));
  UIAnimations::ResizeVertical(*group, 10, 60, 0.2f);
  StepSeconds(0.5f);
  EXPECT_EQ(Rect().SizeDelta(), Vec2(200, 60));

  auto& element = group->Owner().AddComponent<platform::ui::LayoutElement>();
  element.SetPreferredSize({80, 40});
  UIAnimations::ResizeHorizontalLayout(*group, 100, 300, 0.2f);
  StepSeconds(0.5f);
  EXPECT_EQ(element.PreferredSize(), Vec2(300, 40));
  // The height of 60 is left from the vertical resize and has to survive both calls below.
  UIAnimations::DisappearResizingHorizontal(*group, 300, 0, 0.2f);
  StepSeconds(0.5f);
  EXPECT_EQ(Rect().SizeDelta(), Vec2(0, 60));
  EXPECT_FALSE(group->Owner().ActiveSelf());
  UIAnimations::AppearResizingHorizontal(*group, 0, 120, 0.2f);
  StepSeconds(0.5f);
  EXPECT_TRUE(group->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(Rect().SizeDelta(), Vec2(120, 60));
}

}  // namespace
}  // namespace framework::Game::UI
