#pragma once
// A scroll view: dragging (or scrolling) inside it moves `content` within `viewport`
// (its own rect when none) along the enabled axes. Clamped movement keeps the content
// covering the viewport; with inertia the content glides on after a drag, slowing by
// decelerationRate per second. Drags that start on children without drag handlers of
// their own (buttons) come here. normalizedPosition is 0 at the left/bottom end of the
// content and 1 at the right/top end. Ignores the pointer where canvas groups above are
// not interactable.
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  UiEvent<Vec2> onValueChanged;  // the normalized position after a move
  static void Describe(serial::Fields<ScrollRect>& f);

  Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(const Vec2& v);
  float HorizontalNormalizedPosition() const { return GetNormalized(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  float VerticalNormalizedPosition() const { return GetNormalized(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  Vec2 Velocity() const { return _velocity; }
  void SetVelocity(const Vec2& v) { _velocity = v; }
  void StopMovement() { _velocity = Vec2(0); }
  bool IsDragging() const { return _dragging; }
  RectTransform* ViewRect() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  struct Box {
    Vec2 min{0}, max{0};
    Vec2 Size() const { return max - min; }
  };
  bool MayDrag(const PointerEventData& eventData) const;
  void UpdateBounds() const;
  Vec2 CalculateOffset(const Vec2& delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  float GetNormalized(int axis) const;
  void SetNormalized(float value, int axis);
  void EnsureLayout() const;

  Vec2 _velocity{0};
  bool _dragging = false;
  Vec2 _pointerStartLocal{0};
  Vec2 _contentStart{0};
  Vec2 _previousPosition{0};
  mutable Box _viewBounds, _contentBounds;
};

}  // namespace platform::ui
