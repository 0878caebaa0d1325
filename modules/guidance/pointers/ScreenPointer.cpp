/*
 * Places and shows the hand on a canvas through a tween sequence. Initialize caches the canvas
 * camera and both rects, so it has to run before world points are converted or the hand is moved.
 * ShowPointerOver turns an element's place into canvas units and hands it to ShowPointerAt, which
 * replaces the running sequence and writes the position and the animator flags from a sequence
 * step. The steps that touch the component hold it by Ref and do nothing once it is gone.
 */
#include "modules/guidance/pointers/ScreenPointer.h"

#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/media/Animator.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace modules::guidance {

using platform::Vec2;
using platform::Vec3;

void ScreenPointer::Describe(platform::serial::Fields<ScreenPointer>& f) {
  f("_pointer", &ScreenPointer::_pointer)("_canvas", &ScreenPointer::_canvas);
}

void ScreenPointer::Initialize() {
  platform::ui::Canvas* canvas = _canvas.Get();
  _uiCamera = canvas ? canvas->worldCamera.Get() : nullptr;
  // The cast gives null when the canvas has a plain transform, and conversions then return zero.
  _canvasRect = canvas ? dynamic_cast<platform::ui::RectTransform*>(&canvas->GetTransform()) : nullptr;
  platform::Animator* hand = _pointer.Get();
  _rect = hand ? dynamic_cast<platform::ui::RectTransform*>(&hand->GetTransform()) : nullptr;
}

Vec2 ScreenPointer::ConvertWorldToCanvasPoint(const Vec3& world) const {
  const platform::ui::RectTransform* canvasRect = _canvasRect.Get();
  const platform::ui::Canvas* canvas = _canvas.Get();
  if (!canvasRect || !canvas) return Vec2(0);
  Vec2 viewport(0);
  if (canvas->IsOverlay()) {
    // An overlay canvas' world space is the screen's pixels.
    viewport = Vec2(world.x / static_cast<float>(platform::Screen::Width()),
                    world.y / static_cast<float>(platform::Screen::Height()));
  } else if (const platform::Camera* camera = _uiCamera.Get() ? _uiCamera.Get() : platform::Camera::Main()) {
    const Vec3 v = camera->WorldToViewportPoint(world);
    viewport = Vec2(v.x, v.y);
  }
  const platform::Rect size = canvasRect->rect();
  // Viewport coordinates run from 0 to 1 from the lower left, so half the size is taken off to
  // count from the centre: 0.75 across a canvas 1000 wide gives 750 - 500 = 250.
  return Vec2(viewport.x * size.width - size.width / 2, viewport.y * size.height - size.height / 2);
}

void ScreenPointer::ShowPointerOver(platform::ui::RectTransform* element, const Vec2& offset, bool isStatic,
                                    std::function<void()> callback) {
  if (!element) {
    platform::Log::Error("Unable to show pointer over null object.");
    return;
  }
  Vec2 p = ConvertWorldToCanvasPoint(element->Position());
  const platform::Rect r = element->rect();
  const Vec2 pivot = element->Pivot();
  // Moves from the pivot to the centre of the rect: a pivot of (0, 0) on a 200 by 100 rect adds
  // (100, 50), a centred pivot adds nothing.
  p += Vec2(r.width * 0.5f - pivot.x * r.width, r.height * 0.5f - pivot.y * r.height);
  ShowPointerAt(p + offset, isStatic, std::move(callback));
}

void ScreenPointer::KillSequence() { _sequence.Kill(); }

void ScreenPointer::ShowPointerAt(const Vec2& position, bool isStatic, std::function<void()> callback) {
  KillSequence();
  platform::Ref<ScreenPointer> self(this);
  _sequence = platform::tween::NewSequence();
  _sequence.SetId(SEQUENCE_ID);
  platform::Animator* hand = _pointer.Get();
  // A visible hand is hidden first and this method is called again after the wait. The flag is
  // false by then, so the second call takes the placing path below.
  if (hand && hand->GetBool(VISIBLE_HASH)) {
    _sequence.AppendCallback([self] {
      if (ScreenPointer* p = self.Get()) p->Hide();
    });
    _sequence.AppendInterval(HIDE_BEFORE_MOVE_SECONDS);
    _sequence.AppendCallback([self, position, isStatic, callback] {
      if (ScreenPointer* p = self.Get()) p->ShowPointerAt(position, isStatic, callback);
    });
    return;
  }
  _sequence.AppendCallback([self, position, isStatic] {
    ScreenPointer* p = self.Get();
    if (!p) return;
    if (platform::ui::RectTransform* rect = p->_rect.Get()) {
      rect->SetAnchoredPosition(position);
      rect->SetLocalScale(IsOnRight(position) ? Vec3(-1, 1, 1) : Vec3(1, 1, 1));
    }
    if (platform::Animator* a = p->_pointer.Get()) {
      a->SetBool(DYNAMIC_HASH, !isStatic);
      a->SetBool(STATIC_HASH, isStatic);
      a->SetBool(VISIBLE_HASH, true);
    }
  });
  // No interval stands before this step, so the callback follows the placing directly and does not
  // wait for the animation.
  if (callback) _sequence.AppendCallback(std::move(callback));
}

void ScreenPointer::Hide() {
  if (platform::Animator* a = _pointer.Get()) a->SetBool(VISIBLE_HASH, false);
}

}  // namespace modules::guidance
