#pragma once
// Slides content in from just above the UI container's top border (and, for the top and
// bottom kind, a second part from just below its bottom border) while fading it, and
// back out. The distances are measured from where the content stands when a show or
// hide is built, against the container and camera of the injected IUISystemBase; every
// slide ends by putting the content back at its remembered place (invisible after a
// hide), ready to measure from.
#include <memory>

#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Ref.h"

namespace platform::ui {
class CanvasGroup;
class RectTransform;
}  // namespace platform::ui

namespace modules::ui {

class IUISystemBase;

class SlideFromTopUIAnimation : public TweenUIAnimation, public platform::di::IInjectable {
 public:
  std::shared_ptr<IUISystemBase> _uiSystem;
  float _duration = 0.2f;
  platform::Ref<platform::ui::CanvasGroup> _background;
  platform::Ref<platform::ui::CanvasGroup> _content;

  static void Describe(platform::serial::Fields<SlideFromTopUIAnimation>& f);
  void Inject(platform::di::Container& container) override;

  float ContentHeight() const;

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;

 private:
  platform::tween::Sequence Build(bool show);

  platform::Ref<platform::ui::RectTransform> _contentRectTransf;
  platform::Vec2 _originalAnchorPos{0};
};

class SlideFromTopAndBottomUIAnimation : public TweenUIAnimation, public platform::di::IInjectable {
 public:
  std::shared_ptr<IUISystemBase> _uiSystem;
  float _duration = 0.2f;
  platform::Ref<platform::ui::CanvasGroup> _background;
  platform::Ref<platform::ui::CanvasGroup> _contentAppearFromTop;
  platform::Ref<platform::ui::CanvasGroup> _contentAppearFromBottom;

  static void Describe(platform::serial::Fields<SlideFromTopAndBottomUIAnimation>& f);
  void Inject(platform::di::Container& container) override;

  float TopContentHeight() const;
  float BottomContentHeight() const;

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;

 private:
  platform::tween::Sequence Build(bool show);

  platform::Ref<platform::ui::RectTransform> _topRectTransf;
  platform::Ref<platform::ui::RectTransform> _bottomRectTransf;
  platform::Vec2 _topOriginalAnchorPos{0};
  platform::Vec2 _bottomOriginalAnchorPos{0};
};

}  // namespace modules::ui
