#pragma once
// A component that shows and hides a piece of UI and hands the caller the sequence that
// does it, to wait for, to attach a callback to, or to nest. A new show or hide acts on
// the sequence still current: completes it or kills it where it stands, as set, or
// (with _handlePreviousSequence clear) leaves it running beside the new one.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Tween.h"

namespace modules::ui {

class UIVisibilityAnimationBase : public platform::Component {
 public:
  bool _handlePreviousSequence = true;
  bool _completePrevious = false;

  static void Describe(platform::serial::Fields<UIVisibilityAnimationBase>& f);

  // Once, after the references are set (and, for the slide kinds, injected).
  void Initialize() { InitializeInternal(); }
  // The new current sequence, never none; it plays from the next frame unless nested,
  // paused or completed, and ends after the kind's own steps.
  platform::tween::Sequence Show();
  platform::tween::Sequence Hide();
  virtual void ShowInstantly() = 0;
  virtual void HideInstantly() = 0;
  virtual float LengthShowAnimation() const = 0;
  virtual float LengthHideAnimation() const = 0;
  // Kills the current sequence without completing it, then DisposeInternal.
  void Dispose();
  const std::optional<platform::tween::Sequence>& CurrentSequence() const { return _currentSequence; }

 protected:
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  virtual platform::tween::Sequence ShowInternal() = 0;
  virtual platform::tween::Sequence HideInternal() = 0;

 private:
  platform::tween::Sequence Start(bool show);

  std::optional<platform::tween::Sequence> _currentSequence;
};

// The base of the kinds built from tweens: measures the lengths of a show and a hide by
// building each once, paused; the paused hide is then current.
class TweenUIAnimation : public UIVisibilityAnimationBase {
 public:
  // Builds the sequence and completes it with its callbacks before returning.
  void ShowInstantly() override;
  void HideInstantly() override;
  float LengthShowAnimation() const override { return _lengthShowAnimation; }
  float LengthHideAnimation() const override { return _lengthHideAnimation; }

 protected:
  void InitializeInternal() override;

 private:
  float _lengthShowAnimation = 0;
  float _lengthHideAnimation = 0;
};

}  // namespace modules::ui
