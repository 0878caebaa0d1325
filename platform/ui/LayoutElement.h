#pragma once
// Sizes given to the layout by hand, above the sizes graphics report (priority 1 against
// their 0); -1 leaves a size to the others. ignoreLayout takes the object out of its
// parent's layout group, which then leaves its rect alone.
#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIBehaviour.h"

namespace platform::ui {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool IgnoreLayout() const override { return _ignoreLayout; }
  float MinWidth() const override { return _minWidth; }
  float MinHeight() const override { return _minHeight; }
  float PreferredWidth() const override { return _preferredWidth; }
  float PreferredHeight() const override { return _preferredHeight; }
  float FlexibleWidth() const override { return _flexibleWidth; }
  float FlexibleHeight() const override { return _flexibleHeight; }
  int LayoutPriority() const override { return _layoutPriority; }
  Vec2 PreferredSize() const { return {_preferredWidth, _preferredHeight}; }
  static void Describe(serial::Fields<LayoutElement>& f);
  // Every setting goes through its setter (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, LayoutElement& c, serial::ReadContext& ctx);
  static void WriteJson(const LayoutElement& c, serial::Json& out, serial::WriteContext& ctx);

  void SetIgnoreLayout(bool v) { Set(_ignoreLayout, v); }
  void SetMinWidth(float v) { Set(_minWidth, v); }
  void SetMinHeight(float v) { Set(_minHeight, v); }
  void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
  void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
  void SetPreferredSize(const Vec2& v) {
    SetPreferredWidth(v.x);
    SetPreferredHeight(v.y);
  }
  void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
  void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
  void SetLayoutPriority(int v) { Set(_layoutPriority, v); }

 protected:
  void OnEnabled() override { SetDirty(); }
  void OnDisabled() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }

 private:
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();

  bool _ignoreLayout = false;
  float _minWidth = -1, _minHeight = -1;
  float _preferredWidth = -1, _preferredHeight = -1;
  float _flexibleWidth = -1, _flexibleHeight = -1;
  int _layoutPriority = 1;
};

}  // namespace platform::ui
