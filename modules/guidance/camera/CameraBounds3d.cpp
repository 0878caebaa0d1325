/*
 * Turns swipes, nudges and requested moves into camera positions at a fixed distance from the
 * ground and inside the bounds. Swipe handlers and ApplyMovement only set _targetPosition and
 * _status, and Tick does the moving; MoveTween instead places the camera from its tween's setter.
 * Both routes go through SetCameraPosition, which restores the distance, and then
 * RepositionCamera, which corrects the view. Ground points and bounds are read from the live
 * camera, so candidate positions are tried by really moving it, and a rejected one has to be
 * undone.
 */
#include "modules/guidance/camera/CameraBounds3d.h"

#include <algorithm>
#include <cmath>

#include "modules/guidance/camera/MathExtra.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"

namespace modules::guidance {

using platform::Vec2;
using platform::Vec3;

namespace {
// Lengths up to this count as zero, which keeps the normalizations below from dividing by almost
// nothing.
constexpr float TINY = 0.00001f;

// Drops the height and scales the rest to length 1: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with
// no horizontal part gives zero.
Vec3 FlatUnit(const Vec3& v) {
  const Vec3 flat(v.x, 0, v.z);
  const float length = glm::length(flat);
  return length <= TINY ? Vec3(0) : flat / length;
}
}  // namespace

// Only the settings are described; drag and move state is left out. Axis is stored by its
// enumerator's name, so renaming one affects stored data.
void CameraBounds3d::Describe(platform::serial::Fields<CameraBounds3d>& f) {
  f("Axis", &CameraBounds3d::Axis, platform::serial::EnumAsName)("_remoteAudioListener",
                                                                   &CameraBounds3d::_remoteAudioListener)(
      "_checkUIItself", &CameraBounds3d::_checkUIItself)("InertiaReductionForce", &CameraBounds3d::InertiaReductionForce)(
      "plane", &CameraBounds3d::plane)("Distance", &CameraBounds3d::Distance)("lowerBound", &CameraBounds3d::lowerBound)(
      "upperBound", &CameraBounds3d::upperBound);
}

CameraBounds3d::~CameraBounds3d() = default;

platform::Camera* CameraBounds3d::CurrentCamera() const { return _currentCamera.Get(); }

// Both references change together, so the transform stays that of the current camera; nullptr
// clears both.
void CameraBounds3d::SetCurrentCamera(platform::Camera* camera) {
  _currentCamera.Reset(camera);
  _currentCameraTransform.Reset(camera ? &camera->GetTransform() : nullptr);
}

// The halving is done in integers: a width of 1081 gives 540.
Vec2 CameraBounds3d::ScreenCentre() {
  return Vec2(static_cast<float>(platform::Screen::Width() / 2), static_cast<float>(platform::Screen::Height() / 2));
}

std::optional<Vec3> CameraBounds3d::GroundPoint(const Vec2& screenPoint) const {
  const platform::Camera* camera = _currentCamera.Get();
  if (!camera) return std::nullopt;
  return MathExtra::GetPointInPlane(*camera, Vec3(screenPoint, 0), plane);
}

// ---- life cycle ----

void CameraBounds3d::Initialize() {
  // A repeated call does nothing until Dispose clears the flag. The camera is set first because
  // the target position is read from its transform.
  if (_initialized) return;
  _initialized = true;
  SetCurrentCamera(GetComponent<platform::Camera>());
  if (platform::Transform* t = _currentCameraTransform.Get()) _targetPosition = t->Position();
  ComputeAxes();
  SubscribeToEvents();
  InitializeInternal();
}

void CameraBounds3d::Dispose() {
  _initialized = false;
  DisposeInternal();
  UnsubscribeToEvents();
}

void CameraBounds3d::OnDestroyed() {
  // The running move ends here, telling nobody and giving nothing back.
  _moveFinished = nullptr;
  // Cleared before the kill, because the kill runs EndMove, which would otherwise subscribe this
  // dying component to the gestures again.
  _dragSuspendedByMove = false;
  _move.Kill();
  UnsubscribeToEvents();
}

// The axes come from this component's own transform, flattened so that pushes along them keep the
// camera's height.
void CameraBounds3d::ComputeAxes() {
  const platform::Transform& t = GetTransform();
  horizontalAxis = FlatUnit(t.Right());
  verticalAxis = FlatUnit(t.Forward());
}

void CameraBounds3d::SubscribeToEvents() {
  // Without this guard a second call would add the three listeners again.
  if (_listeningEvents) return;
  platform::TouchGestures& gestures = platform::TouchGestures::Of(Owner().GetEngine());
  _swipeStart = gestures.onSwipeStart.AddListener([this](const platform::Gesture& g) { OnSwipeStart(g); });
  _swipe = gestures.onSwipe.AddListener([this](const platform::Gesture& g) { OnSwipe(g); });
  _swipeEnd = gestures.onSwipeEnd.AddListener([this](const platform::Gesture& g) { OnSwipeEnd(g); });
  _listeningEvents = true;
}

void CameraBounds3d::UnsubscribeToEvents() {
  _swipeStart.Dispose();
  _swipe.Dispose();
  _swipeEnd.Dispose();
  _listeningEvents = false;
}

// ---- dragging ----

bool CameraBounds3d::OverUi(const Vec2& screenPoint) {
  // Without an event system nothing counts as UI, so the drag is accepted.
  platform::ui::EventSystem* events = platform::ui::EventSystem::Current();
  if (!events) return false;
  events->RaycastAll(screenPoint, _uiHits);
  return !_uiHits.empty();
}

void CameraBounds3d::OnSwipeStart(const platform::Gesture& gesture) {
  platform::Transform* t = _currentCameraTransform.Get();
  if (!_currentCamera.Get() || !t) return;
  if (_checkUIItself && OverUi(gesture.position)) {
    // OnSwipe checks this flag, so the rest of a swipe that began over UI is ignored, even after
    // the finger leaves it.
    _lastSwipeStartOk = false;
    return;
  }
  _lastSwipeStartOk = true;
  // Starting from where the camera is now drops any distance still left to an older target.
  _targetPosition = t->Position();
  _status = enumStatus::SWIPE;
  // The first step is measured from where the finger went down, so travel before the swipe was
  // recognised counts too.
  _touch2D[0] = gesture.startPosition;
  OnSwipe(gesture);
}

void CameraBounds3d::OnSwipe(const platform::Gesture& gesture) {
  if (!_lastSwipeStartOk || !_currentCamera.Get() || gesture.touchCount > 1) return;
  _touch2D[1] = gesture.position;
  // Both screen points are projected with the camera as it stands now. Its own movement since the
  // last event therefore does not enter the delta.
  const std::optional<Vec3> from = GroundPoint(_touch2D[0]);
  const std::optional<Vec3> to = GroundPoint(_touch2D[1]);
  if (!from || !to) return;
  _touch3D[0] = *from;
  _touch3D[1] = *to;
  Vec3 delta = _touch3D[1] - _touch3D[0];
  // Both points lie at the ground's height, so y is 0 already; each limited axis keeps
  // its own world direction.
  if (Axis == enumAxis::VERTICAL) delta.x = 0;
  else if (Axis == enumAxis::HORIZONTAL) delta.z = 0;
  _touch2D[0] = _touch2D[1];
  // The camera goes against the finger so that the ground follows it: a drag 2 units to the right
  // moves the target 2 units to the left. Deltas add up here until Tick closes the gap.
  _targetPosition -= delta;
}

// Tick now glides on from _lastMove, the velocity left by the last follow step.
void CameraBounds3d::OnSwipeEnd(const platform::Gesture&) { _status = enumStatus::INTERTIA; }

// ---- placing ----

Vec3 CameraBounds3d::SetCameraPosition(const Vec3& position) {
  platform::Transform* t = _currentCameraTransform.Get();
  if (!t) return position;
  const Vec3 before = t->Position();
  // The camera has to stand at the new position before the ground point under the screen centre
  // can be read from there.
  t->SetPosition(position);
  const std::optional<Vec3> ground = GroundPoint(ScreenCentre());
  if (!ground) {
    t->SetPosition(before);
    return before;
  }
  const Vec3 away = position - *ground;
  const float length = glm::length(away);
  const Vec3 direction = length <= TINY ? Vec3(0) : away / length;
  // With Distance 7, ground point (0, 0, 0) and position (0, 6, -8), the length is 10, the
  // direction (0, 0.6, -0.8) and the result (0, 4.2, -5.6).
  const Vec3 placed = *ground + direction * Distance;
  t->SetPosition(placed);
  return placed;
}

// A dry run of SetCameraPosition: the camera is moved to get the answer and then put back. Bounds
// are not applied.
Vec3 CameraBounds3d::GetCorrectedCameraPosition(const Vec3& position) {
  platform::Transform* t = _currentCameraTransform.Get();
  if (!t) return position;
  const Vec3 before = t->Position();
  const Vec3 corrected = SetCameraPosition(position);
  t->SetPosition(before);
  return corrected;
}

// The view covers a different stretch of ground at the new distance, so the bounds are applied
// again after the camera is placed.
void CameraBounds3d::SetNewDistance(float distance) {
  Distance = distance;
  if (platform::Transform* t = _currentCameraTransform.Get()) SetCameraPosition(t->Position());
  RepositionCamera();
}

// ---- per frame ----

void CameraBounds3d::Tick(float deltaTime) {
  platform::Transform* t = _currentCameraTransform.Get();
  // A zero frame time is skipped because the follow step divides by it.
  if (t && deltaTime > 0) {
    switch (_status) {
      case enumStatus::SWIPE:
      case enumStatus::AUTOMOVE: {
        // At 60 fps this is 0.25; at 30 fps it is 1 - 0.75^2 = 0.4375, the same as two steps at 60
        // fps.
        const float follow = 1.0f - std::pow(1.0f - FOLLOW_FACTOR_AT_60, 60.0f * deltaTime);
        const Vec3 p = t->Position();
        const Vec3 next = p + platform::math::Clamp01(follow) * (_targetPosition - p);
        // Taken from the smoothed step before distance and bounds correct it; the glide starts
        // with this velocity.
        _lastMove = (next - p) / deltaTime;
        SetCameraPosition(next);
        RepositionCamera();
        if (_status == enumStatus::AUTOMOVE && glm::distance(t->Position(), _targetPosition) < AUTOMOVE_ARRIVAL)
          _status = enumStatus::INTERTIA;
        break;
      }
      case enumStatus::INTERTIA: {
        // A 60 fps frame moves by the velocity's frame share, then keeps 1 − k/60 of it;
        // other frame times travel the same path: the decay compounds with the time and
        // each frame moves by what the decaying velocity covers meanwhile.
        const float keptPerFrame = 1.0f - platform::math::Clamp01(InertiaReductionForce / 60.0f);
        const float kept = std::pow(keptPerFrame, 60.0f * deltaTime);
        // With a reduction force of 2.5, a 1/30 s frame keeps 0.9184 of the velocity and covers
        // 0.0326 s of travel, as two 1/60 s frames do. Without any decay the quotient would be
        // 0/0, so the plain frame time is used.
        const float covered = keptPerFrame < 1.0f ? (1.0f - kept) / (60.0f * (1.0f - keptPerFrame)) : deltaTime;
        SetCameraPosition(t->Position() + _lastMove * covered);
        _lastMove *= kept;
        if (glm::length(_lastMove) < GLIDE_STOP_SPEED) _status = enumStatus::NONE;
        RepositionCamera();
        break;
      }
      case enumStatus::NONE: break;
    }
  }
  // Runs after the placing above, and also while the camera rests, so the listener gets this
  // frame's ground point.
  if (platform::Transform* listener = _remoteAudioListener.Get(); listener && _currentCamera.Get()) {
    if (auto p = MathExtra::GetPointInPlane(_currentCamera->ViewportPointToRay(Vec2(0.5f, 0.5f)), plane))
      listener->SetPosition(*p);
  }
}

// ---- bounds ----

int CameraBounds3d::RefreshBounds() {
  const platform::Transform* lower = lowerBound.Get();
  const platform::Transform* upper = upperBound.Get();
  const platform::Camera* camera = _currentCamera.Get();
  if (!lower || !upper || !camera) return None;
  camera->FrustumPlanes(_volumePlanes);
  const Vec3 lo = lower->Position();
  const Vec3 hi = upper->Position();
  int sides = None;
  if (_volumePlanes[0].GetDistanceToPoint(lo) > 0) sides |= Left;
  if (_volumePlanes[1].GetDistanceToPoint(hi) > 0) sides |= Right;
  if (_volumePlanes[2].GetDistanceToPoint(lo) > 0) sides |= Down;
  if (_volumePlanes[3].GetDistanceToPoint(hi) > 0) sides |= Up;
  return sides;
}

// Judges the camera where it stands now, so a candidate must be placed before the call.
bool CameraBounds3d::IsValidPosition(bool testX, bool testY) {
  const int sides = RefreshBounds();
  if (testX && (sides & (Left | Right))) return false;
  if (testY && (sides & (Up | Down))) return false;
  return true;
}

bool CameraBounds3d::IteratePosition(Vec3 optimum, const Vec3& direction, bool testX, bool testY) {
  platform::Transform* t = _currentCameraTransform.Get();
  if (!t) return true;
  Vec3 fallback = t->Position();
  Vec3 valid(0);
  bool found = false;
  // Tries optimum itself, then steps of one direction length up to 149, and stops at the first
  // position that passes.
  for (int i = 0; i < SEARCH_STEPS && !found; ++i) {
    valid = SetCameraPosition(optimum + static_cast<float>(i) * direction);
    found = IsValidPosition(testX, testY);
  }
  if (!found) {
    t->SetPosition(fallback);
    return false;
  }
  // The valid end itself is the answer when no midpoint turns out valid.
  fallback = valid;
  // Halves the span between the valid end and the failing one to settle close to the edge. A span
  // of 3 units shrinks to about 0.000003 after 20 halvings, so the view does not jump by whole
  // steps.
  for (int i = 0; i < SEARCH_BISECTIONS; ++i) {
    const Vec3 middle = SetCameraPosition((valid + optimum) * 0.5f);
    if (IsValidPosition(testX, testY)) {
      valid = middle;
      fallback = middle;
    } else {
      optimum = middle;
    }
  }
  t->SetPosition(fallback);
  return true;
}

void CameraBounds3d::ClampCentre(const Vec3& axis) {
  platform::Transform* t = _currentCameraTransform.Get();
  const platform::Transform* lower = lowerBound.Get();
  const platform::Transform* upper = upperBound.Get();
  const std::optional<Vec3> centre = GroundPoint(ScreenCentre());
  if (!t || !lower || !upper || !centre) return;
  // Positions become single coordinates along the axis. The markers may come in either order
  // there, hence the min and max that std::clamp depends on. With markers at -10 and 10 and the
  // centre at 12, the camera moves by -2.
  const float a = glm::dot(lower->Position(), axis);
  const float b = glm::dot(upper->Position(), axis);
  const float along = glm::dot(*centre, axis);
  const float clamped = std::clamp(along, std::min(a, b), std::max(a, b));
  // The orientation never changes: moving the camera along a ground axis moves the centre alike.
  if (clamped != along) t->SetPosition(t->Position() + axis * (clamped - along));
}

// A side is pushed back by a search along its axis. A view that crosses both sides of an
// axis (wider than the allowed area there, as on a landscape screen) has no valid position
// on it, nor has one whose search fails: the centre is then held inside the bounds.
void CameraBounds3d::RepositionCamera() {
  platform::Transform* t = _currentCameraTransform.Get();
  if (!t) return;
  const int sides = RefreshBounds();
  if (sides == None) return;
  const auto keep = [&](int low, int high, const Vec3& axis, bool testX, bool testY) {
    if ((sides & low) && (sides & high)) {
      ClampCentre(axis);
      return;
    }
    bool valid = true;
    // Crossing the low side pushes along the axis, crossing the high side against it.
    if (sides & low) valid = IteratePosition(t->Position(), axis, testX, testY);
    if (sides & high) valid = IteratePosition(t->Position(), -axis, testX, testY);
    if (!valid) ClampCentre(axis);
  };
  // Each search tests only the sides of its own axis, so a crossing on the other axis cannot make
  // it fail.
  if (Axis == enumAxis::BOTH || Axis == enumAxis::HORIZONTAL) keep(Left, Right, horizontalAxis, true, false);
  if (Axis == enumAxis::BOTH || Axis == enumAxis::VERTICAL) keep(Down, Up, verticalAxis, false, true);
}

// ---- programmatic moves ----

void CameraBounds3d::KillMove() {
  // The flag is up only during the kill, so the old move's EndMove leaves dragging suspended for
  // the move that follows.
  if (!_move.IsActive()) return;
  _replacingMove = true;
  _move.Kill();  // its OnKill tells the old completion
  _replacingMove = false;
}

void CameraBounds3d::EndMove(bool arrived) {
  // The callback is taken out first because it may start another move, which stores its own.
  // Dragging is restored before the call, so such a move records the right state to return to.
  MoveFinished finished = std::move(_moveFinished);
  _moveFinished = nullptr;
  // The last of a run of moves gives dragging back; one replaced by another does not.
  if (_dragSuspendedByMove && !_replacingMove) {
    _dragSuspendedByMove = false;
    if (_dragWasOnBeforeMove) SubscribeToEvents();
  }
  if (finished) finished(arrived);
}

void CameraBounds3d::MoveTween(const Vec3& target, float time, bool applyAxisLimitation, MoveFinished onFinish) {
  // Must come before the new callback is stored, or ending the old move would consume it.
  KillMove();
  platform::Transform* t = _currentCameraTransform.Get();
  platform::Camera* camera = _currentCamera.Get();
  _moveFinished = std::move(onFinish);
  const std::optional<Vec3> centre = GroundPoint(ScreenCentre());
  if (!t || !camera || !centre) {
    EndMove(false);
    return;
  }
  // Shifting the camera by the offset from centre to target brings the target under the screen
  // centre. With the camera at (0, 10, -5), the centre at (0, 0, 0) and the target at (3, 0, 4),
  // that gives (3, 10, -1), before the distance is corrected.
  _targetPosition = GetCorrectedCameraPosition(t->Position() + target - *centre);
  if (applyAxisLimitation && Axis != enumAxis::BOTH) {
    // Only along the free axis: the target's screen point on the centre column or row.
    Vec3 screen = camera->WorldToScreenPoint(target);
    // On a vertical camera, a target seen at (900, 1500) on a 1080 by 1920 screen becomes (540,
    // 1500), so only its travel up the screen remains.
    const Vec2 middle = ScreenCentre();
    if (Axis == enumAxis::VERTICAL) screen.x = middle.x;
    else screen.y = middle.y;
    if (const std::optional<Vec3> limited = GroundPoint(Vec2(screen.x, screen.y)))
      _targetPosition = GetCorrectedCameraPosition(t->Position() + *limited - *centre);
  }
  if (time <= 0) {
    SetCameraPosition(_targetPosition);
    RepositionCamera();
    EndMove(true);
    return;
  }
  _moveArrived = false;
  platform::Ref<platform::Transform> moved(t);
  // Each tweened position goes through distance and bounds, so the camera can stop at an edge
  // short of the target.
  _move = platform::tween::To([moved] { return moved.Get() ? moved->Position() : Vec3(0); },
                              [this, moved](const Vec3& p) {
                                if (!moved.Get()) return;
                                SetCameraPosition(p);
                                RepositionCamera();
                              },
                              _targetPosition, time)
              .SetEase(platform::tween::Ease::OutQuad)
              .SetTarget(*t)
              .OnComplete([this] {
                // Set before EndMove so that a kill after completion does not report the move a
                // second time.
                _moveArrived = true;
                EndMove(true);
              })
              .OnKill([this] {
                if (!_moveArrived) EndMove(false);
              });
}

void CameraBounds3d::MoveCamera(const Vec3& target, float time, MoveFinished onFinish) {
  // Stops the follow or glide, which would otherwise place the camera in Tick against the tween.
  _status = enumStatus::NONE;
  // Only the first of a run of moves records whether dragging was on; a later one would find it
  // already off.
  if (!_dragSuspendedByMove) {
    _dragWasOnBeforeMove = _listeningEvents;
    _dragSuspendedByMove = true;
  }
  UnsubscribeToEvents();
  MoveTween(target, time, true, std::move(onFinish));
}

// Moves like a drag: x runs along the horizontal axis, y along the vertical one, both negated, and
// z is unused. With the default axes, (2, 1, 0) shifts the target by (-2, 0, -1) before the
// distance is corrected, and Tick then follows it.
void CameraBounds3d::ApplyMovement(const Vec3& delta) {
  platform::Transform* t = _currentCameraTransform.Get();
  if (!t) return;
  _targetPosition = GetCorrectedCameraPosition(t->Position() - horizontalAxis * delta.x - verticalAxis * delta.y);
  _status = enumStatus::AUTOMOVE;
}

}  // namespace modules::guidance
