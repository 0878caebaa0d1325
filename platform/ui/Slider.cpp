/*
 * Maps a value in a range to anchors on the fill and handle rects, and pointer positions back to a
 * value. Value changes go through Set, which clamps, redraws and optionally notifies; presses and
 * drags reach it as a normalized position from UpdateDrag. Direction matters only through an axis
 * index and a reversed flag.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui {

void Slider::SetFillRect(RectTransform* rect) {
  _fillRect.Reset(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  _handleRect.Reset(rect);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  _direction = direction;
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  _min = v;
  Set(_value, true);
  // Set returns early when the value still fits, yet its place in the range has moved: 5 in 0..10
  // is at 0.5, but in 4..10 it is at about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  _max = v;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  Set(_value, true);
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // Sorted first, so a minimum above the maximum still gives a usable range.
  const float lo = std::fmin(_min, _max), hi = std::fmax(_min, _max);
  float c = math::Clamp(v, lo, hi);
  if (_wholeNumbers) c = std::round(c);
  return c;
}

void Slider::Set(float v, bool notify) {
  const float c = ClampValue(v);
  // Compared after clamping, so asking for 20 on a 0..10 slider already at 10 does nothing.
  if (c == _value) return;
  _value = c;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
  // An empty range has no meaningful fraction and would divide by zero.
  if (_min == _max) return 0;
  return math::InverseLerp(_min, _max, _value);
}

void Slider::SetNormalizedValue(float v) { SetValue(math::Lerp(_min, _max, v)); }

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float n = NormalizedValue();
  // For a reversed slider at 0.3 the handle sits at 0.7 and the fill spans 0.7 to 1. Across the
  // axis both keep the full 0..1 span.
  const float at = Reversed() ? 1 - n : n;
  if (RectTransform* fill = _fillRect.Get()) {
    Vec2 amin(0), amax(1);
    if (Reversed()) amin[axis] = at;
    else amax[axis] = at;
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = _handleRect.Get()) {
    Vec2 amin(0), amax(1);
    amin[axis] = amax[axis] = at;
    handle->SetAnchors(amin, amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* clickRect = nullptr;
  // Uses the parent because the handle and fill move with the value, while the rect they slide in
  // stays put.
  if (RectTransform* h = _handleRect.Get()) clickRect = h->ParentRectTransform();
  else if (RectTransform* f = _fillRect.Get()) clickRect = f->ParentRectTransform();
  const int axis = Axis();
  if (!clickRect || clickRect->rect().Size()[axis] <= 0) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, eventData.position,
                                                                eventData.PressEventCamera(), local))
    return;
  local -= clickRect->rect().Min();
  // In a 200-wide rect, a pointer 155 from the left that holds the handle 5 right of its pivot
  // gives 150 / 200 = 0.75, or 0.25 when reversed.
  const float v = math::Clamp01((local - _offset)[axis] / clickRect->rect().Size()[axis]);
  SetNormalizedValue(Reversed() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  _offset = Vec2(0);
  RectTransform* handle = _handleRect.Get();
  Camera* cam = eventData.PressEventCamera();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, cam)) {
    // Grabbing the handle keeps it where it is under the pointer.
    Vec2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, cam, local))
      _offset = local;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

// Dragging starts with the first movement, so the handle does not lag behind and then jump.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnabled() {
  Selectable::OnEnabled();
  UpdateVisuals();
}

}  // namespace platform::ui
