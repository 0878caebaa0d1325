/*
 * Turns drags, wheel input and leftover speed into changes of the content's anchored position. The
 * pointer handlers and the late-frame glide share one path: UpdateBounds measures view and content
 * in the view's local space, CalculateOffset gives the correction that keeps the view covered, and
 * SetContentAnchoredPosition applies the move and raises the event. CalculateOffset works from the
 * cached bounds, so they must be refreshed before it is called. Velocity is sampled while dragging
 * and spent after the drag ends.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui {

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetRectTransform();
}

bool ScrollRect::MayDrag(const PointerEventData& eventData) const {
  return eventData.button == InputButton::Left && IsActiveAndEnabled() && content.Get() &&
         CanvasGroup::AllowsInteraction(Owner());
}

// Brings rects up to date before they are measured. The check for a running rebuild keeps a call
// made during layout from re-entering the system. GetNormalized comes through here, so even
// reading the position may run a canvas update.
void ScrollRect::EnsureLayout() const {
  if (CanvasSystem* system = CanvasSystem::Find(Owner().GetEngine()); system && !system->IsRebuildingLayout())
    system->Update();
}

void ScrollRect::UpdateBounds() const {
  const RectTransform* view = ViewRect();
  const RectTransform* c = content.Get();
  if (!view) return;
  const Rect vr = view->rect();
  _viewBounds = {vr.Min(), vr.Max()};
  if (!c) {
    _contentBounds = _viewBounds;
    return;
  }
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  const Mat4 toView = view->WorldToLocal();
  Vec2 lo(INFINITY), hi(-INFINITY);
  // Takes the box around all four corners, because a rotated or negatively scaled content need not
  // have its extremes at corners 0 and 2.
  for (const Vec3& w : corners) {
    const Vec2 p = Vec2(toView * Vec4(w, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot, so clamping
  // holds it where its pivot says instead of jittering between the edges.
  const Vec2 viewSize = _viewBounds.Size();
  const Vec2 pivot = c->Pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = viewSize[a] - (hi[a] - lo[a]);
    if (excess > 0) {
      // With a view 100 high and content 60 high, the excess is 40. A pivot of 1 puts it all
      // below, so the content is held at the top; a pivot of 0.5 puts 20 on each side.
      lo[a] -= excess * pivot[a];
      hi[a] += excess * (1 - pivot[a]);
    }
  }
  _contentBounds = {lo, hi};
}

Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  const Vec2 lo = _contentBounds.min + delta, hi = _contentBounds.max + delta;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    const float minOffset = _viewBounds.min[a] - lo[a];
    const float maxOffset = _viewBounds.max[a] - hi[a];
    if (minOffset < -0.001f) offset[a] = minOffset;
    else if (maxOffset > 0.001f) offset[a] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 current = c->AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  // An unchanged position raises no event, so pushing against an edge stays silent.
  if (position == current) return;
  c->SetAnchoredPosition(position);
  UpdateBounds();
  onValueChanged.Invoke(NormalizedPosition());
}

float ScrollRect::GetNormalized(int axis) const {
  EnsureLayout();
  UpdateBounds();
  const float contentSize = _contentBounds.Size()[axis];
  const float viewSize = _viewBounds.Size()[axis];
  // Nothing is hidden, so the division below would be by about zero; the answer is one end or the
  // other.
  if (contentSize <= viewSize + 1e-4f) return _viewBounds.min[axis] > _contentBounds.min[axis] ? 1.0f : 0.0f;
  return (_viewBounds.min[axis] - _contentBounds.min[axis]) / (contentSize - viewSize);
}

// Inverse of GetNormalized: with 100 units hidden, 0.25 puts the content's low edge 25 below the
// view's. The value is not clamped, and the horizontal and vertical switches are not consulted
// here.
void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  EnsureLayout();
  UpdateBounds();
  const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
  const float targetMin = _viewBounds.min[axis] - value * hidden;
  Vec2 position = c->AnchoredPosition();
  const float next = position[axis] + targetMin - _contentBounds.min[axis];
  if (std::fabs(position[axis] - next) <= 0.01f) return;
  position[axis] = next;
  c->SetAnchoredPosition(position);
  // Otherwise a glide still under way would carry the content off the position just set.
  _velocity[axis] = 0;
  UpdateBounds();
  onValueChanged.Invoke(NormalizedPosition());
}

// The axes are applied one after the other, so listeners may be called twice, the first time with
// the old y.
void ScrollRect::SetNormalizedPosition(const Vec2& v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // A press alone stops a glide, even when no drag follows.
  _velocity = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  RectTransform* view = ViewRect();
  if (!view) return;
  UpdateBounds();
  _pointerStartLocal = Vec2(0);
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.PressEventCamera(),
                                                           _pointerStartLocal);
  _contentStart = content->AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!_dragging || !MayDrag(eventData)) return;
  RectTransform* view = ViewRect();
  Vec2 local;
  if (!view ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.PressEventCamera(),
                                                                local))
    return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so clamped moves do not add up:
  // a pointer dragged 30 past an edge must come back 30 before the content follows.
  Vec2 position = _contentStart + (local - _pointerStartLocal);
  position += CalculateOffset(position - content->AnchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content.Get() || !CanvasGroup::AllowsInteraction(Owner())) return;
  UpdateBounds();
  Vec2 delta = eventData.scrollDelta;
  // Positive y scrolls up: the content moves down.
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    // With one axis enabled the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  } else if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  position += CalculateOffset(position - content->AnchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisabled() {
  _dragging = false;
  _velocity = Vec2(0);
}

void ScrollRect::OnLateFrame() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Owner().GetEngine().GetTimeState().unscaledDeltaTime;
  // Also guards the division by dt further down.
  if (dt <= 0) return;
  if (!_dragging && (_velocity.x != 0 || _velocity.y != 0)) {
    if (!inertia) {
      _velocity = Vec2(0);
    } else {
      UpdateBounds();
      Vec2 position = c->AnchoredPosition();
      // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
      // half-second steps of about 0.367 each leave the same 0.135 as one full second.
      const float decay = std::pow(decelerationRate, dt);
      for (int a = 0; a < 2; ++a) {
        _velocity[a] *= decay;
        if (std::fabs(_velocity[a]) < 1) _velocity[a] = 0;
        position[a] += _velocity[a] * dt;
      }
      const Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
      // An axis that needed correcting has hit its edge, so its speed is dropped.
      for (int a = 0; a < 2; ++a)
        if (offset[a] != 0) _velocity[a] = 0;
      SetContentAnchoredPosition(position + offset);
    }
  }
  if (_dragging && inertia) {
    const Vec2 moved = (c->AnchoredPosition() - _previousPosition) / dt;
    // Smooths the sampled speed: a 0.02 s frame gives the new sample a weight of 0.2, and from 0.1
    // s on it replaces the old value.
    _velocity = glm::mix(_velocity, moved, math::Clamp01(dt * 10));
  }
  // Recorded outside drags too, so the first sample of a drag spans one frame and not the time
  // since the last drag.
  _previousPosition = c->AnchoredPosition();
}

}  // namespace platform::ui
