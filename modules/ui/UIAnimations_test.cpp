/*
 * Plays fade, scale and slide sequences on one canvas group and checks its values before the first
 * step, shortly after it and at the end. Within a test the group keeps the alpha and scale that
 * the previous sequence left, so the order of the sequences matters.
 */
#include "modules/ui/UIAnimations.h"

#include <gtest/gtest.h>

#include "modules/ui/WidgetTestFixture.h"

namespace modules::ui {
namespace {

using platform::Vec2;
using platform::Vec3;
namespace tween = platform::tween;

class UIAnimationsTest : public testing::WidgetTest {
 protected:
  platform::SceneObject& canvas = MakeCanvas("Canvas");
  platform::ui::CanvasGroup& group = MakeGroup("Panel", canvas, 540, 960, 400, 300);
};

TEST_F(UIAnimationsTest, FadesStartWhereTheyShouldAndEndExactly) {
  group.alpha = 0.6f;
  tween::Sequence in = UIAnimations::FadeIn(group, 0.5f);
  EXPECT_FLOAT_EQ(in.Duration(), 0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 0.6f) << "nothing happens before the sequence plays";
  Step();
  // The alpha of 0.6 set above would fail this bound; one step into a fade from 0 stays below it.
  EXPECT_LT(group.alpha, 0.2f) << "a fade in always starts transparent";
  Play(0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 1);

  group.alpha = 0;
  tween::Sequence out = UIAnimations::FadeOut(group, 0.5f);
  Step(15);
  EXPECT_TRUE(out.IsActive()) << "fading out a transparent group takes the full duration";
  EXPECT_FLOAT_EQ(group.alpha, 0);
  // Killed so that this fade cannot write over the 0.8 set next.
  out.Kill();
  group.alpha = 0.8f;
  // The handle is dropped at once, yet the sequence plays on.
  UIAnimations::FadeOut(group, 0.5f);
  Step();
  EXPECT_GT(group.alpha, 0.7f) << "from the alpha it has when it starts";
  Play(0.5f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(UIAnimationsTest, ZeroDurationsRunBothCallbacksInOrderAtOnce) {
  group.alpha = 0.5f;
  UIAnimations::FadeIn(group, 0);
  // One step has to run the opening callback, the tween and the closing callback. With the
  // callbacks swapped, alpha would end at 0 instead of 1.
  Step();
  EXPECT_FLOAT_EQ(group.alpha, 1);
  UIAnimations::FadeOut(group, 0);
  Step();
  EXPECT_FLOAT_EQ(group.alpha, 0);
  // The fade out has left alpha at 0, so the 1 expected below must come from this sequence's
  // opening callback.
  UIAnimations::BouncyScaleIn(group, 0, 1.7f);
  Step();
  EXPECT_EQ(group.GetTransform().LocalScale(), Vec3(1));
  EXPECT_FLOAT_EQ(group.alpha, 1);
  UIAnimations::BouncyScaleOut(group, 0, 1.7f);
  Step();
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_EQ(group.GetTransform().LocalScale(), UIAnimations::SmallVector());
}

TEST_F(UIAnimationsTest, BouncyScalesOvershootAndLeaveTheShrunkScaleBehind) {
  tween::Sequence in = UIAnimations::BouncyScaleIn(group, 0.5f, 1.7f);
  Step();
  EXPECT_LT(group.GetTransform().LocalScale().x, 0.5f);
  float peak = 0;
  // The overshoot shows only midway, so the largest scale is gathered step by step. The loop must
  // outlast the 0.5 s, as the sequence is expected to be inactive after it.
  for (int i = 0; i < 40; ++i) {
    Step();
    peak = std::max(peak, group.GetTransform().LocalScale().x);
  }
  EXPECT_GT(peak, 1.05f) << "OutBack swings past 1";
  EXPECT_FALSE(in.IsActive());
  EXPECT_FLOAT_EQ(group.GetTransform().LocalScale().x, 1);

  UIAnimations::BouncyScaleOut(group, 0.5f, 1.7f);
  Play(0.5f);
  EXPECT_EQ(group.GetTransform().LocalScale(), UIAnimations::SmallVector());
  EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(UIAnimationsTest, SlideVerticalKeepsTheXReadWhenBuilt) {
  platform::ui::RectTransform& rect = RectOf(group.Owner());
  rect.SetAnchoredPosition({10, 0});
  tween::Sequence s = UIAnimations::SlideVertical(rect, 500, 100, 0.5f);
  // Moved between build and first step: the x of 77 must give way to 10, and the y of 33 to the
  // start at 500.
  rect.SetAnchoredPosition({77, 33});
  Step();
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 10) << "back to the x read at build, at the first step";
  EXPECT_GT(rect.AnchoredPosition().y, 400);
  Play(0.5f);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(10, 100));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(UIAnimationsTest, CompletingAtOnceAppliesTheEndAndBothCallbacks) {
  group.alpha = 0.3f;
  // No step is run in this test, so the end values come from the Complete call itself.
  UIAnimations::FadeIn(group, 1).Complete(true);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  UIAnimations::BouncyScaleOut(group, 1, 1.7f).Complete(true);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_EQ(group.GetTransform().LocalScale(), UIAnimations::SmallVector());
}

TEST_F(UIAnimationsTest, ATargetDestroyedMidwayIsLeftAlone) {
  tween::Sequence s = UIAnimations::FadeIn(group, 0.5f);
  Step(3);
  engine.Destroy(group.Owner());
  // These steps run past the end of the fade with its target gone; the sequence still has to
  // finish.
  Step(40);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace modules::ui
