/*
 * Moves the sliders and labels of progress bars, at once or by tween. An animated refresh compares
 * the amount on show with the model's, fills one or two entries of _legs and queues a tween for
 * each, which knows its entry by index. As a tween plays, ShowLeg turns its 0..1 value into an
 * amount and a slider position. Successive animations share the entries, so a running sequence
 * must be killed before they are refilled, as RefreshAnimated does.
 */
#include "modules/ui/ProgressBars.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/text/Culture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace modules::ui {

namespace tween = platform::tween;

void TestProgressBarWidgetModel::Describe(platform::serial::Fields<TestProgressBarWidgetModel>& f) {
  f("CurrentAmount", &TestProgressBarWidgetModel::currentAmount)("MaxAmount", &TestProgressBarWidgetModel::maxAmount);
}

void TestProgressBarLabelWidgetModel::Describe(platform::serial::Fields<TestProgressBarLabelWidgetModel>& f) {
  f("CurrentAmount", &TestProgressBarLabelWidgetModel::currentAmount)(
      "MaxAmount", &TestProgressBarLabelWidgetModel::maxAmount);
}

const IProgressBarLabelModel::NumberToText& TestProgressBarLabelWidgetModel::NumberToTextMethod() const {
  // Static because callers get a reference, which has to outlive the call.
  static const NumberToText grouped = [](double value) { return platform::Culture::Current().FormatNumber(value, 0); };
  return grouped;
}

namespace detail {

float ProgressBarCore::ProgressOf(double current, double max) {
  // A maximum of 0 or less has nothing to divide by: the bar shows full.
  if (!(max > 0)) return 1;
  // Amounts outside the range stop at its ends: 130 of 100 gives 1 and -20 of 100 gives 0.
  return static_cast<float>(std::clamp(current / max, 0.0, 1.0));
}

float ProgressBarCore::SynchronizedProgress() const {
  const platform::ui::Slider* slider = _progressSlider.Get();
  return slider ? slider->NormalizedValue() : 0;
}

void ProgressBarCore::SetSlider(float value) {
  if (platform::ui::Slider* slider = _progressSlider.Get()) slider->SetValue(value);
}

void ProgressBarCore::ShowLeg(int index, float t) {
  const Leg& leg = _legs[index];
  const double value = leg.from + (leg.to - leg.from) * static_cast<double>(t);
  // Stored on each step, so an animation that replaces this one midway counts on from the amount
  // on show.
  _synchronizedValue = value;
  SetSlider(leg.sliderFrom + (leg.sliderTo - leg.sliderFrom) * t);
  if (leg.countLabel) CountLabels(value, leg.max);
}

tween::Tween ProgressBarCore::LegTween(platform::SceneObject& owner, int leg, float duration, tween::Ease ease) {
  // The bar is the tween's target: a destroyed bar ends it before it is touched again.
  return tween::To([] { return 0.0f; }, [this, leg](float t) { ShowLeg(leg, t); }, 1.0f, duration)
      .SetEase(ease)
      .SetTarget(owner)
      .OnStart([this, leg] {
        // Read at the start and not when the tween is built: the second of two stretches has to
        // begin where the first left the slider.
        const platform::ui::Slider* slider = _progressSlider.Get();
        _legs[leg].sliderFrom = slider ? slider->Value() : 0;
      });
}

}  // namespace detail

void ProgressBarWidget::Describe(platform::serial::Fields<ProgressBarWidget>& f) {
  f("_progressSlider", &ProgressBarWidget::_progressSlider)("_ease", &ProgressBarWidget::_ease, platform::serial::EnumAsName)(
      "_canRefreshWhileAnimating", &ProgressBarWidget::_canRefreshWhileAnimating);
}

void ProgressBarLabelWidget::Describe(platform::serial::Fields<ProgressBarLabelWidget>& f) {
  f("_progressSlider", &ProgressBarLabelWidget::_progressSlider)(
      "_ease", &ProgressBarLabelWidget::_ease, platform::serial::EnumAsName)(
      "_canRefreshWhileAnimating", &ProgressBarLabelWidget::_canRefreshWhileAnimating)(
      "_currentProgressLabel", &ProgressBarLabelWidget::_currentProgressLabel)(
      "_maxProgressLabel", &ProgressBarLabelWidget::_maxProgressLabel)(
      "_showMaxValue", &ProgressBarLabelWidget::_showMaxValue)(
      "_showProgressAsCountdown", &ProgressBarLabelWidget::_showProgressAsCountdown);
}

// Needs a model. As a countdown 30 of 100 shows 70, and an amount past the maximum turns negative:
// 130 of 100 shows -30.
void ProgressBarLabelWidget::RefreshLabel(double current, double max) {
  const IProgressBarLabelModel::NumberToText& f = _model->NumberToTextMethod();
  auto text = [&f](double v) { return f ? f(v) : std::string(); };
  if (platform::ui::Text* label = _currentProgressLabel.Get())
    label->SetText(text(_showProgressAsCountdown ? max - current : current));
  if (platform::ui::Text* label = _maxProgressLabel.Get(); label && _showMaxValue) label->SetText(text(max));
}

tween::Sequence ProgressBarLabelWidget::RefreshAnimatedInternal(float duration) {
  const double c = _model->CurrentAmount();
  const double m = _model->MaxAmount();
  const double s = _synchronizedValue;
  tween::Sequence chosen;
  // At most one mark splits the way, and the maximum is tested first: from 130 to -20 of 100 the
  // split is at 100. The comparisons are strict, so a way that starts or ends on a mark is not
  // split there.
  if (c < m && s > m) chosen = AnimateCrossingEdge(m, false, duration);
  else if (c > m && s < m) chosen = AnimateCrossingEdge(m, true, duration);
  else if (c > 0 && s < 0) chosen = AnimateCrossingEdge(0, true, duration);
  else if (c < 0 && s > 0) chosen = AnimateCrossingEdge(0, false, duration);
  else chosen = AnimateWithoutCrossingEdge(duration);
  tween::Sequence wrapped = tween::NewSequence();
  wrapped.Append(chosen);
  return wrapped;
}

tween::Sequence ProgressBarLabelWidget::AnimateWithoutCrossingEdge(float duration) {
  // Built even when the amount is unchanged, as the slider may still have to move: 40 with the
  // maximum lowered from 100 to 80 takes it from 0.4 to 0.5.
  _legs[0] = {_synchronizedValue, _model->CurrentAmount(), Progress(), true, _model->MaxAmount()};
  tween::Sequence s = tween::NewSequence();
  s.Join(LegTween(Owner(), 0, duration, _ease));
  return s;
}

tween::Sequence ProgressBarLabelWidget::AnimateCrossingEdge(double edge, bool upwards, float duration) {
  tween::Sequence s = tween::NewSequence();
  const double c = _model->CurrentAmount();
  const double m = _model->MaxAmount();
  const double from = _synchronizedValue;
  // Going on would divide by a distance of 0.
  if (c == from) return s;
  const double d = std::fabs(c - from);
  // The share of the way before the mark is also its share of the time: from 80 to 130 with the
  // mark at 100 it is 20 / 50, so 0.4 s of 1 s.
  const double p = std::max(0.0, upwards ? edge - from : from - edge) / d;
  const float before = static_cast<float>(p) * duration;
  const float after = static_cast<float>(1 - p) * duration;
  if (before > 0) {
    // Where the slider waits: full at the maximum, empty at 0, and full when the maximum is not
    // positive.
    const float mark = !(m > 0) || edge / m >= 1 ? 1.0f : 0.0f;
    _legs[0] = {from, edge, mark, true, m};
    s.Append(LegTween(Owner(), 0, before, tween::Ease::Linear));
  }
  if (after > 0) {
    // Above the maximum Progress() is 1, so the slider stays full while the label counts on; on
    // the way from 130 to 30 it falls to 0.3 here.
    _legs[1] = {edge, c, Progress(), true, m};
    s.Append(LegTween(Owner(), 1, after, _ease));
  }
  return s;
}

}  // namespace modules::ui
