/*
 * Plays bars frame by frame and reads the results back from the slider and the label. LabelBar
 * ties a bar to the shared model; Animate sets a new amount, starts the animation and notes the
 * time. PlayTo then steps frames up to a time counted from that note, so successive calls continue
 * the same animation. The tests cover plain refreshes, both directions across the full mark, a
 * refresh during an animation, the bar without labels, and allocations.
 */
#include "modules/ui/ProgressBars.h"

#include <gtest/gtest.h>

#include "modules/ui/WidgetTestFixture.h"
#include "platform/text/Culture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace modules::ui {
namespace {

using platform::SceneObject;

// Amounts written with one decimal, so the tests read the counted value back.
struct Amounts : IProgressBarLabelModel {
  double current = 0, max = 100;
  double CurrentAmount() const override { return current; }
  double MaxAmount() const override { return max; }
  const NumberToText& NumberToTextMethod() const override {
    static const NumberToText f = [](double v) { return platform::Invariant::FormatFixed(v, 1); };
    return f;
  }
};

class ProgressBarTest : public testing::WidgetTest {
 protected:
  template <class Bar>
  Bar& MakeBar() {
    SceneObject& o = MakeRect("Bar" + std::to_string(++bars), canvas, 100, 100, 600, 60);
    platform::ui::Slider& slider = MakeRect("Slider", o, 0, 0, 600, 60).AddComponent<platform::ui::Slider>();
    Bar& bar = o.AddComponent<Bar>();
    bar._progressSlider = &slider;
    bar.Initialize();
    return bar;
  }
  ProgressBarLabelWidget& LabelBar() {
    ProgressBarLabelWidget& bar = MakeBar<ProgressBarLabelWidget>();
    bar._currentProgressLabel = &MakeRect("Current", bar.Owner(), 0, 0, 10, 10).AddComponent<platform::ui::Text>();
    bar._maxProgressLabel = &MakeRect("Max", bar.Owner(), 0, 0, 10, 10).AddComponent<platform::ui::Text>();
    bar.SetData(model);
    return bar;
  }
  // The text is rounded to one decimal, so the amount read back can be off by up to 0.05.
  static double Shown(const ProgressBarLabelWidget& bar) { return std::stod(bar._currentProgressLabel->GetText()); }
  static float SliderOf(const detail::ProgressBarCore& bar) { return bar._progressSlider->Value(); }
  // Plays until the given time into the animation.
  void PlayTo(double seconds) {
    while (platform::Time::TimeSinceStart() - start < seconds - 1e-6) Step(1, 0.05f);
  }
  platform::tween::Sequence Animate(ProgressBarLabelWidget& bar, double to, float duration) {
    // The amount has to change before the call, which reads it to lay out the stretches.
    model->current = to;
    platform::tween::Sequence s = bar.RefreshAnimated(duration);
    start = platform::Time::TimeSinceStart();
    return s;
  }

  SceneObject& canvas = MakeCanvas("Canvas");
  std::shared_ptr<Amounts> model = std::make_shared<Amounts>();
  double start = 0;
  int bars = 0;
};
using Sequence = platform::tween::Sequence;

TEST_F(ProgressBarTest, APlainRefreshShowsTheAmountAndTheCountdownTheRest) {
  ProgressBarLabelWidget& bar = LabelBar();
  model->current = 30;
  bar.Refresh();
  EXPECT_FLOAT_EQ(SliderOf(bar), 0.3f);
  EXPECT_EQ(bar._currentProgressLabel->GetText(), "30.0");
  EXPECT_EQ(bar._maxProgressLabel->GetText(), "100.0");
  EXPECT_EQ(bar.SynchronizedValue(), 30);
  bar._showProgressAsCountdown = true;
  bar.Refresh();
  EXPECT_EQ(bar._currentProgressLabel->GetText(), "70.0");
  bar.SetAsMaxReached();
  // SetAsMaxReached passes the maximum as the amount, so the countdown is 100 - 100.
  EXPECT_EQ(bar._currentProgressLabel->GetText(), "0.0");
  EXPECT_FLOAT_EQ(SliderOf(bar), 1);
  EXPECT_EQ(bar.SynchronizedValue(), 30) << "the next animation starts from the model's amount";

  bar._showMaxValue = false;
  bar._maxProgressLabel->SetText("untouched");
  model->max = 50;
  bar.Refresh();
  EXPECT_EQ(bar._maxProgressLabel->GetText(), "untouched");

  model->max = 0;  // left to the host: shown full
  bar.Refresh();
  EXPECT_FLOAT_EQ(SliderOf(bar), 1);
  EXPECT_FLOAT_EQ(bar.Progress(), 1);
}

TEST_F(ProgressBarTest, GoingUpThroughTheFullMarkSplitsTheWay) {
  ProgressBarLabelWidget& bar = LabelBar();
  model->current = 80;
  bar.Refresh();
  // 20 of the 50 to go lie below the mark, so it is reached after 0.4 s and 0.6 s remain.
  Animate(bar, 130, 1);
  PlayTo(0.2);
  EXPECT_NEAR(Shown(bar), 90, 0.05) << "linear to the mark";
  EXPECT_NEAR(SliderOf(bar), 0.9f, 1e-3f);
  PlayTo(0.4);
  EXPECT_NEAR(Shown(bar), 100, 0.05);
  EXPECT_NEAR(SliderOf(bar), 1, 1e-4f);
  PlayTo(0.7);
  // This is 0.3 s into the remaining 0.6 s, where OutSine stands at sin(pi / 4), so the label is
  // near 121.2.
  EXPECT_NEAR(Shown(bar), 100 + 30 * std::sin(M_PI / 4), 0.1) << "the rest with the bar's ease, OutSine";
  EXPECT_NEAR(SliderOf(bar), 1, 1e-4f) << "held full beyond the mark";
  // Past the end, so that the closing refresh has written the exact amount.
  PlayTo(1.1);
  EXPECT_EQ(bar._currentProgressLabel->GetText(), "130.0");
  EXPECT_EQ(bar.SynchronizedValue(), 130);
}

TEST_F(ProgressBarTest, ComingDownThroughTheFullMarkHoldsTheBarFullFirst) {
  ProgressBarLabelWidget& bar = LabelBar();
  model->current = 130;
  bar.Refresh();
  // 30 of the 100 to go lie above the mark: the slider stays full for 0.3 s and falls during the
  // other 0.7 s.
  Animate(bar, 30, 1);
  PlayTo(0.15);
  EXPECT_NEAR(Shown(bar), 115, 0.05);
  EXPECT_NEAR(SliderOf(bar), 1, 1e-4f);
  PlayTo(0.3);
  EXPECT_NEAR(Shown(bar), 100, 0.05);
  PlayTo(0.65);
  EXPECT_LT(SliderOf(bar), 0.99f);
  PlayTo(1.1);
  EXPECT_FLOAT_EQ(SliderOf(bar), 0.3f);
  EXPECT_EQ(bar._currentProgressLabel->GetText(), "30.0");
}

TEST_F(ProgressBarTest, APlainRefreshDuringAnAnimationKillsItOrIsSkipped) {
  ProgressBarLabelWidget& bar = LabelBar();
  Sequence killed = Animate(bar, 60, 1);
  PlayTo(0.5);
  bar.Refresh();
  EXPECT_FALSE(killed.IsActive());
  // The model's 60 of 100 at once, not the halfway position.
  EXPECT_FLOAT_EQ(SliderOf(bar), 0.6f);

  bar._canRefreshWhileAnimating = false;
  model->current = 0;
  // Goes through although the flag is off: the first animation was killed, so none is playing.
  bar.Refresh();
  Animate(bar, 50, 1);
  PlayTo(0.5);
  const float midway = SliderOf(bar);
  bar.Refresh();
  EXPECT_EQ(SliderOf(bar), midway) << "skipped while the animation plays";
  PlayTo(1.1);
  // The closing refresh is not skipped, since completion clears the bar's sequence before it
  // refreshes.
  EXPECT_FLOAT_EQ(SliderOf(bar), 0.5f);
}

TEST_F(ProgressBarTest, TheBaseBarAnimatesSliderAndValueAndEndsExactly) {
  auto plain = std::make_shared<TestProgressBarWidgetModel>();
  plain->maxAmount = 10;
  ProgressBarWidget& bar = MakeBar<ProgressBarWidget>();
  bar.SetData(plain);
  bar.Refresh();
  // The model's amount is still 0, the same as the amount on show.
  Sequence same = bar.RefreshAnimated(1);
  EXPECT_FLOAT_EQ(same.Duration(), 0) << "nothing to animate: empty";
  Step();
  EXPECT_FALSE(same.IsActive());
  plain->currentAmount = 4;
  bar.RefreshAnimated(0.5f);
  Step(10);
  // Partway through, the amount on show has moved with the tween but not arrived.
  EXPECT_GT(bar.SynchronizedValue(), 0);
  EXPECT_LT(bar.SynchronizedValue(), 4);
  Step(30);
  EXPECT_EQ(bar.SynchronizedValue(), 4);
  EXPECT_FLOAT_EQ(SliderOf(bar), 0.4f);
  // This bar was added to no scene object; RefreshAnimated checks for a model before it asks for
  // the owner.
  EXPECT_FLOAT_EQ(ProgressBarWidget().RefreshAnimated(1).Duration(), 0) << "no model: empty";
}

TEST_F(ProgressBarTest, RefreshesAndAnimationsAllocateNothingOnceWarm) {
  ProgressBarLabelWidget& bar = LabelBar();
  for (int round = 0; round < 10; ++round) {
    // Up to 90, down to 20, up across the mark to 130 and back across it to 40. The way measured
    // below, from 40 to 130, thus crosses a mark that the warm-up has already crossed in both
    // directions.
    for (double to : {90.0, 20.0, 130.0, 40.0}) {
      Animate(bar, to, 0.5f);
      PlayTo(0.6);
    }
  }
  platform::testing::AllocationCounter allocations;
  model->current = 40;
  bar.Refresh();
  Animate(bar, 130, 0.5f);
  PlayTo(0.6);
  // Taken before the expectations, so that nothing they allocate is counted.
  const size_t allocated = allocations.Count();
  EXPECT_EQ(bar.SynchronizedValue(), 130);
  EXPECT_EQ(allocated, 0u);
}

}  // namespace
}  // namespace modules::ui
