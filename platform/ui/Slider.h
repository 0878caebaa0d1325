#pragma once
// A slider: a value in [min, max] (whole numbers optionally), set by pressing or
// dragging in the rect that holds the handle (else the fill). The fill rect's anchors
// span 0..value and the handle's anchors sit at the value along the direction.
// onValueChanged gets each new value.
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;
  static void Describe(serial::Fields<Slider>& f);
  // Everything but onValueChanged goes through the setters, the value last and without notifying (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, Slider& c, serial::ReadContext& ctx);
  static void WriteJson(const Slider& c, serial::Json& out, serial::WriteContext& ctx);

  RectTransform* FillRect() const { return _fillRect.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return _handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);
  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction direction);

  float MinValue() const { return _min; }
  void SetMinValue(float v);
  float MaxValue() const { return _max; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);

  float Value() const { return _value; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int Axis() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
  Direction _direction = Direction::LeftToRight;
  float _min = 0, _max = 1, _value = 0;
  bool _wholeNumbers = false;
  Vec2 _offset{0};
};

}  // namespace platform::ui
