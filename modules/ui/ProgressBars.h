#pragma once
// Bars that show a model's amount against its maximum on a slider (0..1), at once or
// animated. SynchronizedValue is the amount the bar shows; an animation runs from it to
// the model's amount and ends with a plain refresh, so the end is exact. A maximum of 0
// or less shows the bar full.
//
// ProgressBarLabelWidget adds a label with the amount (or what is missing to the maximum,
// as a countdown) and one with the maximum, counted along with the slider. An animation
// that passes the full or the empty mark is split there: the label counts at one speed
// across the mark while the slider waits at the mark for the part of the way beyond it.
#include <memory>
#include <string>

#include "modules/ui/BaseWidget.h"
#include "modules/ui/ProgressBarModels.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace platform::ui {
class Slider;
class Text;
}  // namespace platform::ui

namespace modules::ui {

namespace detail {

// The non-model part of every bar.
class ProgressBarCore {
 public:
  platform::Ref<platform::ui::Slider> _progressSlider;
  platform::tween::Ease _ease = platform::tween::Ease::OutSine;
  bool _canRefreshWhileAnimating = true;

  virtual ~ProgressBarCore() = default;
  double SynchronizedValue() const { return _synchronizedValue; }
  // The slider's normalised value.
  float SynchronizedProgress() const;

 protected:
  // One stretch of an animation: the shown amount from `from` to `to`, the slider from
  // where it stands to sliderTo, with the labels counting along when countLabel.
  struct Leg {
    double from = 0, to = 0;
    float sliderTo = 0;
    bool countLabel = false;
    double max = 1;
    float sliderFrom = 0;  // read when the stretch starts
  };
  // current / max in 0..1; 1 for a maximum of 0 or less.
  static float ProgressOf(double current, double max);
  void SetSlider(float value);
  // The tween of _legs[leg]; it captures only the bar, so building it allocates nothing
  // once the tween pool is warm.
  platform::tween::Tween LegTween(platform::SceneObject& owner, int leg, float duration, platform::tween::Ease ease);
  virtual void CountLabels(double /*value*/, double /*max*/) {}

  double _synchronizedValue = 0;
  platform::tween::Sequence _sequence;
  Leg _legs[2];

 private:
  void ShowLeg(int leg, float t);
};

}  // namespace detail

template <class MODEL>
class ProgressBarBaseWidget : public BaseWidget<std::shared_ptr<MODEL>>, public detail::ProgressBarCore {
  static_assert(std::is_base_of_v<IProgressBarModel, MODEL>, "a bar's model is an IProgressBarModel");

 public:
  using BaseWidget<std::shared_ptr<MODEL>>::Refresh;
  // The model's amount over its maximum, in 0..1 (1 for a maximum of 0 or less).
  float Progress() const {
    const auto& m = this->_model;
    return m ? ProgressOf(m->CurrentAmount(), m->MaxAmount()) : 0;
  }
  // Animates to the model's amounts; an empty sequence without a model.
  platform::tween::Sequence RefreshAnimated(float duration) {
    if (!this->_model) return platform::tween::NewSequence();
    _sequence.Kill(false);
    _sequence = platform::tween::NewSequence();
    _sequence.Append(RefreshAnimatedInternal(duration));
    const platform::Ref<ProgressBarBaseWidget> self(this);
    _sequence.OnComplete([self] {
      ProgressBarBaseWidget* bar = self.Get();
      if (!bar) return;
      bar->_sequence = {};
      if (const auto& m = bar->_model) bar->Refresh(m->CurrentAmount(), m->MaxAmount());
    });
    _sequence.OnKill([self] {
      if (ProgressBarBaseWidget* bar = self.Get(); bar && !bar->_sequence.IsActive()) bar->_sequence = {};
    });
    _sequence.SetLink(this->Owner());
    return _sequence;
  }
  // A plain refresh showing the bar full; SynchronizedValue stays the model's amount.
  virtual void SetAsMaxReached() {
    if (const auto& m = this->_model) Refresh(m->MaxAmount(), m->MaxAmount());
  }

 protected:
  void RefreshInternal() final {
    const auto& m = this->_model;
    Refresh(m->CurrentAmount(), m->MaxAmount());
  }
  // The plain refresh with given amounts.
  void Refresh(double current, double max) {
    if (!_canRefreshWhileAnimating && _sequence.IsActive() && _sequence.IsPlaying()) return;
    _sequence.Kill(false);
    RefreshSlider(current, max);
    RefreshInternal(current, max);
    if (const auto& m = this->_model) _synchronizedValue = m->CurrentAmount();
  }
  virtual platform::tween::Sequence RefreshAnimatedInternal(float duration) {
    platform::tween::Sequence s = platform::tween::NewSequence();
    const auto& m = this->_model;
    if (m->CurrentAmount() == _synchronizedValue) return s;
    _legs[0] = {_synchronizedValue, m->CurrentAmount(), Progress(), false, m->MaxAmount()};
    s.Join(LegTween(this->Owner(), 0, duration, _ease));
    return s;
  }
  virtual void RefreshSlider(double current, double max) {
    SetSlider(max > 0 ? static_cast<float>(current / max) : 1.0f);
  }
  virtual void RefreshInternal(double /*current*/, double /*max*/) {}
};

class ProgressBarWidget : public ProgressBarBaseWidget<IProgressBarModel> {
 public:
  static void Describe(platform::serial::Fields<ProgressBarWidget>& f);
};

class ProgressBarLabelWidget : public ProgressBarBaseWidget<IProgressBarLabelModel> {
 public:
  platform::Ref<platform::ui::Text> _currentProgressLabel;
  platform::Ref<platform::ui::Text> _maxProgressLabel;
  bool _showMaxValue = true;
  bool _showProgressAsCountdown = false;

  static void Describe(platform::serial::Fields<ProgressBarLabelWidget>& f);

 protected:
  using ProgressBarBaseWidget::RefreshInternal;
  platform::tween::Sequence RefreshAnimatedInternal(float duration) override;
  void RefreshInternal(double current, double max) override { RefreshLabel(current, max); }
  virtual void RefreshLabel(double current, double max);
  void CountLabels(double value, double max) override { RefreshLabel(value, max); }

 private:
  platform::tween::Sequence AnimateWithoutCrossingEdge(float duration);
  platform::tween::Sequence AnimateCrossingEdge(double edge, bool upwards, float duration);
};

}  // namespace modules::ui
