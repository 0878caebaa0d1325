#include <gtest/gtest.h>

#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/tween/TweenFixture.h"
#include "platform/tween/Tweens.h"

namespace modules::ui {
namespace {

// A fade of one value: shows over 0.5 s to 1, hides over 0.25 s to 0.
class Fade : public TweenUIAnimation {
 public:
  float alpha = 0.5f;

 protected:
  platform::tween::Sequence ShowInternal() override { return Build(1, 0.5f); }
  platform::tween::Sequence HideInternal() override { return Build(0, 0.25f); }

 private:
  platform::tween::Sequence Build(float to, float d) {
    platform::tween::Sequence s = platform::tween::NewSequence();
    s.Append(platform::tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, to, d));
    return s;
  }
};

class VisibilityTest : public platform::tween::TweenTest {};

TEST_F(VisibilityTest, InitializeMeasuresWithoutChangingAnythingAndANewShowEndsTheOld) {
  Fade& fade = Make("Fade").AddComponent<Fade>();
  fade.Initialize();
  EXPECT_FLOAT_EQ(fade.LengthShowAnimation(), 0.5f);
  EXPECT_FLOAT_EQ(fade.LengthHideAnimation(), 0.25f);
  Frames(60);
  EXPECT_FLOAT_EQ(fade.alpha, 0.5f);  // the measuring sequences never ran

  bool shown = false;
  platform::tween::Sequence show = fade.Show();
  show.OnComplete([&] { shown = true; });
  Frames(1);  // a quarter second into the show
  EXPECT_GT(fade.alpha, 0.5f);
  fade.Hide();  // kills the show where it stands: no completion
  Frames(60);
  EXPECT_FALSE(shown);
  EXPECT_FLOAT_EQ(fade.alpha, 0);

  fade._completePrevious = true;
  show = fade.Show();
  show.OnComplete([&] { shown = true; });
  fade.Hide();  // completes the show first
  EXPECT_TRUE(shown);
  fade.ShowInstantly();
  EXPECT_FLOAT_EQ(fade.alpha, 1);
  fade.HideInstantly();
  EXPECT_FLOAT_EQ(fade.alpha, 0);
  fade.Dispose();
  EXPECT_FALSE(fade.CurrentSequence());
}

}  // namespace
}  // namespace modules::ui
