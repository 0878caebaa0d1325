/*
 * Flies icons across the UI: each appears at a start point, moves to a target, then shrinks away.
 * The public spawn methods work out the start in spawnParent's local space and hand over to Spawn,
 * which takes an icon from the pool and adds a flight. OnFrame advances every flight, lets Place
 * set position and scale, runs the arrival callback when the move ends, and returns finished icons
 * to the pool. Icons are held through references that can become empty, so an icon destroyed from
 * outside does not stop its flight or its callback.
 */
#include "game/gameplay/services/UIElementMover.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "framework/kernel/logging/Debug.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace game {

namespace {
// Climbs from the rect to the nearest object with a Canvas. Null is a valid answer: an overlay
// canvas draws straight to the screen, and the screen conversions take no camera for it.
platform::Camera* CanvasCamera(const platform::ui::RectTransform& rect) {
  const platform::ui::Canvas* canvas = nullptr;
  for (const platform::Transform* t = &rect; t && !canvas; t = t->Parent())
    canvas = t->Owner().GetComponent<platform::ui::Canvas>();
  if (!canvas || canvas->EffectiveRenderMode() == platform::ui::RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas->worldCamera.Get();
}

std::string_view NameOf(const platform::Transform* t) { return t ? std::string_view(t->Owner().Name()) : "null"; }
std::string_view NameOf(const std::string& sprite) { return sprite.empty() ? std::string_view("null") : sprite; }

}  // namespace

// The debug lines go through the game's logging facade, which prints nothing; their
// pieces are handed over unjoined, so a flight costs no text.

UIElementMover* UIElementMover::Instance() { return platform::Instance<UIElementMover>::Get(); }

void UIElementMover::Describe(platform::serial::Fields<UIElementMover>& f) {
  f("itemTemplate", &UIElementMover::itemTemplate);
  f("initialPoolSize", &UIElementMover::initialPoolSize);
  f("appearDuration", &UIElementMover::appearDuration);
  f("moveDuration", &UIElementMover::moveDuration);
  f("disappearDuration", &UIElementMover::disappearDuration);
  f("appearCurve", &UIElementMover::appearCurve);
  f("moveCurve", &UIElementMover::moveCurve);
  f("disappearCurve", &UIElementMover::disappearCurve);
  f("spawnRandomOffset", &UIElementMover::spawnRandomOffset);
  f("spawnParent", &UIElementMover::spawnParent);
}

void UIElementMover::OnCreated() {
  if (!platform::Instance<UIElementMover>::Claim(*this)) return;
  // Room for 64 flights at once before adding one has to reallocate.
  _flights.reserve(64);
  if (!spawnParent) return;
  uiCamera.Reset(CanvasCamera(*spawnParent));
  // Passing new icons through ReturnIcon also switches them off, so the prepared pool is
  // invisible.
  for (int i = 0; i < initialPoolSize; ++i) ReturnIcon(MakeIcon());
}

void UIElementMover::OnDestroyed() { platform::Instance<UIElementMover>::Release(*this); }

// Builds an icon from the template, or a plain 90-unit square when that yields nothing. Without a
// spawnParent the result is empty, and callers accept that: the flight then runs without a
// picture.
UIElementMover::Icon UIElementMover::MakeIcon() {
  Icon icon;
  platform::ui::RectTransform* parent = spawnParent.Get();
  if (!parent) return icon;
  platform::SceneObject* object = nullptr;
  if (!itemTemplate.empty()) object = platform::Instantiate(itemTemplate, parent);
  if (!object) {
    // An empty path just selects the plain icon; only a path that yields no object is an error.
    if (!itemTemplate.empty()) platform::Log::Error("[UIElementMover] no icon template at '" + itemTemplate + "'");
    object = &parent->Owner().GetEngine().CreateObject("FlyingIcon", parent);
    object->AddComponent<platform::ui::RectTransform>().SetSizeDelta(platform::Vec2(90));
  }
  icon.rect.Reset(object->GetComponent<platform::ui::RectTransform>());
  icon.image.Reset(object->GetComponent<platform::ui::Image>());
  // Covers the plain icon as well as a template whose root has no Image.
  if (!icon.image) {
    platform::ui::Image& image = object->AddComponent<platform::ui::Image>();
    image.color = platform::Color(1.0f, 0.82f, 0.25f, 1.0f);
    icon.image.Reset(&image);
  }
  // A flying icon must not catch clicks meant for the controls beneath it.
  icon.image->raycastTarget = false;
  if (icon.rect) {
    // Anchored at the parent's pivot, so an anchored position is a point of its local space.
    icon.rect->SetAnchors(parent->Pivot(), parent->Pivot());
    // Centred, so the icon grows and shrinks around its own position.
    icon.rect->SetPivot(platform::Vec2(0.5f));
  }
  return icon;
}

// Puts an icon at the back of a ring buffer: _poolHead is the oldest entry, _poolCount the number
// in use, and the vector's size the capacity. An icon destroyed in the meantime is dropped.
void UIElementMover::ReturnIcon(const Icon& icon) {
  if (!icon.rect) return;
  icon.rect->Owner().SetActive(false);
  // Anchored positions are relative to the parent, so an icon moved elsewhere must come back
  // before it is used again.
  if (spawnParent && icon.rect->Parent() != spawnParent.Get()) icon.rect->SetParent(spawnParent.Get(), false);
  // Also true for the still empty pool (0 == 0), which keeps the modulo below from dividing by
  // zero. The ring grows from 0 to 16, then to 32 and so on. Entries are copied from the head
  // onwards, which unwraps them, so the head can restart at 0.
  if (_poolCount == _pool.size()) {
    std::vector<Icon> grown;
    grown.reserve(std::max<size_t>(16, _pool.size() * 2));
    for (size_t i = 0; i < _poolCount; ++i) grown.push_back(_pool[(_poolHead + i) % _pool.size()]);
    // The size serves as the ring's capacity, so the unused slots must exist as empty icons.
    grown.resize(grown.capacity());
    _pool = std::move(grown);
    _poolHead = 0;
  }
  // Wraps round the end: with head 14, three icons and 16 slots, the new one goes to (14 + 3) % 16
  // = 1.
  _pool[(_poolHead + _poolCount) % _pool.size()] = icon;
  ++_poolCount;
}

UIElementMover::Icon UIElementMover::TakeIcon() {
  while (_poolCount > 0) {
    Icon icon = _pool[_poolHead];
    // Cleared so that the free slot keeps no reference to an icon now in flight.
    _pool[_poolHead] = {};
    _poolHead = (_poolHead + 1) % _pool.size();
    --_poolCount;
    if (icon.rect) return icon;  // one destroyed from outside is dropped
  }
  return MakeIcon();
}

// Goes from world to screen and from screen to spawnParent's local space, using the same camera
// both ways. Without a parent it returns false and leaves local as the caller set it.
bool UIElementMover::ToLocal(const platform::Transform& transform, platform::Vec2& local) const {
  const platform::ui::RectTransform* parent = spawnParent.Get();
  if (!parent) return false;
  const platform::Camera* camera = uiCamera.Get();
  const platform::Vec2 screen = platform::ui::RectTransformUtility::WorldToScreenPoint(camera, transform.Position());
  return platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen, camera, local);
}

void UIElementMover::SpawnImage(const std::string& sprite, platform::Transform* target,
                                std::function<void()> onArrival) {
  framework::Debug::Log(std::forward_as_tuple("[UIElementMover] SpawnImage requested. Sprite=", NameOf(sprite),
                                              " Target=", NameOf(target), " Parent=", NameOf(spawnParent.Get())));
  // A random point around a centre 175 units above the parent's pivot, with spawnRandomOffset
  // scaling the spread.
  const platform::Vec2 start =
      platform::Vec2(0, 175) + spawnRandomOffset * platform::Random::Effects().InsideUnitCircle();
  Spawn(sprite, start, target, std::move(onArrival));
}

void UIElementMover::SpawnSprite(const std::string& sprite, platform::Transform* origin, platform::Transform* target,
                                 std::function<void()> onArrival, platform::Vec2 offset) {
  framework::Debug::Log(std::forward_as_tuple("[UIElementMover] SpawnSprite requested. Sprite=", NameOf(sprite),
                                              " Origin=", NameOf(origin), " Target=", NameOf(target),
                                              " Parent=", NameOf(spawnParent.Get())));
  platform::Vec2 start(0);
  // Without an origin the start stays at (0, 0), the parent's pivot. The offset is added after the
  // conversion, so it is in the parent's local units.
  if (origin) ToLocal(*origin, start);
  Spawn(sprite, start + offset, target, std::move(onArrival));
}

void UIElementMover::SpawnSpriteInverse(const std::string& sprite, platform::Transform* origin,
                                        std::function<void()> onArrival) {
  framework::Debug::Log(std::forward_as_tuple("[UIElementMover] SpawnSpriteInverse requested. Sprite=", NameOf(sprite),
                                              " Origin=", NameOf(origin), " TargetParent=", NameOf(spawnParent.Get())));
  platform::Vec2 start(0);
  if (origin) ToLocal(*origin, start);
  // The parent itself is the target, so the icon flies from the origin to the parent's pivot.
  Spawn(sprite, start, spawnParent.Get(), std::move(onArrival));
}

void UIElementMover::Spawn(const std::string& sprite, platform::Vec2 start, platform::Transform* target,
                           std::function<void()> onArrival) {
  Flight flight;
  flight.onArrival = std::move(onArrival);
  flight.target.Reset(target);
  flight.start = start;
  flight.icon = TakeIcon();
  if (flight.icon.rect) {
    if (flight.icon.image && flight.icon.image->sprite != sprite) flight.icon.image->sprite = sprite;
    flight.icon.rect->SetAnchoredPosition(start);
    // Set to zero before the object is switched on; a reused icon could otherwise show at its old
    // scale until the first Place.
    flight.icon.rect->SetLocalScale(platform::Vec3(0));
    flight.icon.rect->Owner().SetActive(true);
    // Last among its siblings, so it is drawn over them.
    flight.icon.rect->GetTransform().SetAsLastSibling();
  }
  const std::string_view item = flight.icon.rect ? std::string_view(flight.icon.rect->Owner().Name()) : NameOf(sprite);
  framework::Debug::Log(std::forward_as_tuple("[UIElementMover] SpawnInternal starting animation. Item=", item,
                                              " StartPos=", start, " Target=", NameOf(target)));
  // Only logged: the flight still starts. Its end falls back to its start, so the icon appears and
  // vanishes on the spot, and onArrival still runs.
  if (!target) platform::Log::Error("[UIElementMover] Animate called with null target. Item=" + std::string(item));
  _flights.push_back(std::move(flight));
  ++_activeItemCounter;
}

// Derives scale and position from the elapsed time alone. For example, with durations 0.2, 0.5 and
// 0.3 and linear curves, 0.45 is halfway along the path at full size, and 0.85 is at the end at
// half size. A phase of zero length is never divided by. The end must be known once the appear
// phase is over, so OnFrame settles it before calling this.
void UIElementMover::Place(const Flight& f) {
  platform::ui::RectTransform* rect = f.icon.rect.Get();
  if (!rect) return;
  const float arrival = appearDuration + moveDuration;
  float scale = 1;
  platform::Vec2 position = f.start;
  if (f.elapsed < appearDuration) {
    scale = appearDuration > 0 ? appearCurve.Evaluate(f.elapsed / appearDuration) : 1;
  } else if (f.elapsed < arrival) {
    const float t = moveDuration > 0 ? moveCurve.Evaluate((f.elapsed - appearDuration) / moveDuration) : 1;
    position = f.start + (f.end - f.start) * t;
  } else {
    position = f.end;
    scale = disappearDuration > 0 ? 1 - disappearCurve.Evaluate((f.elapsed - arrival) / disappearDuration) : 0;
  }
  rect->SetAnchoredPosition(position);
  rect->SetLocalScale(platform::Vec3(scale));
}

void UIElementMover::OnFrame() {
  if (_flights.empty()) return;
  // Unscaled, so icons keep flying while the game's time scale is slowed or zero.
  const float dt = platform::Time::UnscaledDeltaTime();
  const float arrival = appearDuration + moveDuration;
  const float end = arrival + disappearDuration;
  // A callback may start new flights; walk by index and only over those present now.
  const size_t count = _flights.size();
  for (size_t i = 0; i < count; ++i) {
    Flight& f = _flights[i];
    f.elapsed += dt;
    if (!f.endKnown && f.elapsed >= appearDuration) {
      // The end is taken once, when the move starts: a target that moves is not followed.
      f.endKnown = true;
      f.end = f.start;
      // The move starts from where the icon really is, in case something shifted it while it
      // appeared. The end was given a value first, so a target that is gone still leaves a defined
      // point.
      if (platform::ui::RectTransform* rect = f.icon.rect.Get()) f.start = rect->AnchoredPosition();
      if (platform::Transform* target = f.target.Get()) ToLocal(*target, f.end);
    }
    Place(f);
    // Tested against the total time, so one long frame that skips whole phases still delivers the
    // arrival, exactly once.
    if (!f.arrived && f.elapsed >= arrival) {
      f.arrived = true;
      // Moved out before the call because the callback may spawn a flight, which can reallocate
      // _flights and leave f dangling. For the same reason f must not be used after the call.
      std::function<void()> cb = std::move(_flights[i].onArrival);
      if (cb) cb();
    }
  }
  size_t kept = 0;
  // Closes the gaps in place and keeps the order. It runs to the current size and not to count,
  // since flights added by callbacks would otherwise be cut off by the resize below.
  for (size_t i = 0; i < _flights.size(); ++i) {
    if (_flights[i].elapsed >= end) {
      --_activeItemCounter;
      ReturnIcon(_flights[i].icon);
      continue;
    }
    // Skipped while nothing has been removed yet, which avoids moving a flight onto itself and
    // perhaps emptying its callback.
    if (kept != i) _flights[kept] = std::move(_flights[i]);
    ++kept;
  }
  _flights.resize(kept);
}

}  // namespace game
