#pragma once
// Sizes its own rect to the min or preferred size of the layout elements on its object
// (a label's text, a layout group's children), per axis, in the layout pass.
#include "platform/serial/Fwd.h"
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
  static void Describe(serial::Fields<ContentSizeFitter>& f);
  // Both fits go through their setters (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, ContentSizeFitter& c, serial::ReadContext& ctx);
  static void WriteJson(const ContentSizeFitter& c, serial::Json& out, serial::WriteContext& ctx);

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
