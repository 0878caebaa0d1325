#pragma once
// Sizes its own rect to the min or preferred size of the layout elements on its object
// (a label's text, a layout group's children), per axis, in the layout pass.
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return _horizontal; }
  void SetHorizontalFit(FitMode mode);
  FitMode VerticalFit() const { return _vertical; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  void SetDirty();

 protected:
  void OnEnabled() override { SetDirty(); }
  void OnDisabled() override;
  void OnRectTransformDimensionsChange() override;

 private:
  void Fit(int axis);
  FitMode _horizontal = FitMode::Unconstrained;
  FitMode _vertical = FitMode::Unconstrained;
};

}  // namespace platform::ui
