#pragma once
// The drag camera: it keeps the camera at Distance from the ground point under the screen
// centre, follows a dragging finger with smoothing, glides on after the finger lifts,
// moves to a point on request (tweened), and after every move pushes the view back inside
// its bounds: two corner markers tested against the camera's view volume.
//
// The camera service owns it and calls Initialize, Tick and Dispose; the drag handlers
// listen to the engine's touch gestures while subscribed. The camera's orientation never
// changes.
//
// Smoothing compounds with the frame time, so a drag, a glide or a pinch travels the same
// way at any frame rate: the follow closes 1 − 0.75^(60·dt) of the gap each frame (a
// quarter at 60 fps), and the glide is a velocity decayed by (1 − k/60)^(60·dt), with k
// the InertiaReductionForce, that stops below GLIDE_STOP_SPEED.
//
// Moves: a new move replaces the running one, whose completion then hears false; a move
// that cannot be made (no ground under the screen centre) completes with false at once.
// MoveCamera suspends dragging until the last of a run of overlapping moves arrives.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Serial.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Raycast.h"

namespace platform {
class Camera;
class Transform;
struct Gesture;
}  // namespace platform

namespace modules::guidance {

class CameraBounds3d : public platform::Component {
 public:
  enum class enumStatus : int { NONE = 0, SWIPE = 1, INTERTIA = 2, AUTOMOVE = 3 };
  enum class enumAxis : int { BOTH = 0, HORIZONTAL = 1, VERTICAL = 2 };
  // Bit flags of the bounds a view crosses.
  enum eSide : int { None = 0, Left = 1, Right = 2, Up = 4, Down = 8 };
  // Runs once per move: true when the camera arrived, false when the move was replaced,
  // killed or could not be made.
  using MoveFinished = std::function<void(bool arrived)>;

  static constexpr float FOLLOW_FACTOR_AT_60 = 15.0f / 60.0f;
  static constexpr float GLIDE_STOP_SPEED = 0.06f;  // units a second: 0.001 a frame at 60 fps
  static constexpr float AUTOMOVE_ARRIVAL = 0.1f;
  static constexpr int SEARCH_STEPS = 150;
  static constexpr int SEARCH_BISECTIONS = 20;

  // ---- settings ----
  enumAxis Axis = enumAxis::BOTH;
  // Kept on the ground point under the view centre (an object carrying the audio listener).
  platform::Ref<platform::Transform> _remoteAudioListener;
  bool _checkUIItself = false;  // a drag that starts over UI is ignored
  float InertiaReductionForce = 2.5f;
  platform::Plane plane;  // the ground
  float Distance = 7;
  platform::Ref<platform::Transform> lowerBound;  // lower-left corner of the allowed area
  platform::Ref<platform::Transform> upperBound;  // upper-right corner

  // ---- state ----
  platform::Vec3 horizontalAxis{1, 0, 0};  // recomputed at initialization
  platform::Vec3 verticalAxis{0, 0, 1};
  enumStatus _status = enumStatus::NONE;
  platform::Vec2 _touch2D[2] = {platform::Vec2(0), platform::Vec2(0)};
  platform::Vec3 _touch3D[2] = {platform::Vec3(0), platform::Vec3(0)};
  platform::Vec3 _targetPosition{0};
  platform::Vec3 _lastMove{0};  // the glide velocity, units a second
  bool _lastSwipeStartOk = false;
  platform::Plane _volumePlanes[6];  // the view volume of the last bounds test

  static void Describe(platform::serial::Fields<CameraBounds3d>& f);

  ~CameraBounds3d() override;

  bool IsInitialized() const { return _initialized; }
  bool ListeningEvents() const { return _listeningEvents; }
  platform::Camera* CurrentCamera() const;
  void SetCurrentCamera(platform::Camera* camera);

  void Initialize();
  void Dispose();
  void SubscribeToEvents();
  void UnsubscribeToEvents();

  void Tick(float deltaTime);
  void MoveTween(const platform::Vec3& target, float time, bool applyAxisLimitation, MoveFinished onFinish);
  void MoveCamera(const platform::Vec3& target, float time, MoveFinished onFinish);
  void ApplyMovement(const platform::Vec3& delta);
  void SetNewDistance(float distance);
  void RepositionCamera();
  platform::Vec3 GetCorrectedCameraPosition(const platform::Vec3& position);
  virtual int RefreshBounds();
  void StopInertia() { _status = enumStatus::NONE; }
  bool IsMoving() const { return _move.IsActive(); }

  // The ground point under a screen point, on this camera and plane; none without a
  // camera or for a ray parallel to the ground.
  std::optional<platform::Vec3> GroundPoint(const platform::Vec2& screenPoint) const;
  // The screen centre in whole pixels.
  static platform::Vec2 ScreenCentre();

 protected:
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  void OnDestroyed() override;

  // Places the camera at its distance on the line from the ground point under the screen
  // centre; answers where it went (it stays where it was without such a point).
  platform::Vec3 SetCameraPosition(const platform::Vec3& position);
  bool IsValidPosition(bool testX, bool testY);
  // Searches from optimum along direction for a position inside the bounds; false, with
  // the camera left where it was, when none is found.
  bool IteratePosition(platform::Vec3 optimum, const platform::Vec3& direction, bool testX, bool testY);
  // Moves the camera along a ground axis until the ground point under the screen centre
  // lies between the markers on that axis.
  void ClampCentre(const platform::Vec3& axis);

 private:
  void OnSwipeStart(const platform::Gesture& gesture);
  void OnSwipe(const platform::Gesture& gesture);
  void OnSwipeEnd(const platform::Gesture& gesture);
  bool OverUi(const platform::Vec2& screenPoint);
  void ComputeAxes();
  void EndMove(bool arrived);
  void KillMove();

  platform::Ref<platform::Camera> _currentCamera;
  platform::Ref<platform::Transform> _currentCameraTransform;
  bool _initialized = false;
  bool _listeningEvents = false;
  platform::Connection _swipeStart, _swipe, _swipeEnd;
  std::vector<platform::ui::RaycastResult> _uiHits;

  platform::tween::Tween _move;
  MoveFinished _moveFinished;
  bool _moveArrived = false;
  bool _replacingMove = false;
  // Dragging suspended by MoveCamera, and whether it was on before the first such move.
  bool _dragSuspendedByMove = false;
  bool _dragWasOnBeforeMove = false;
};

PLATFORM_SERIAL_ENUM_NAMES(CameraBounds3d::enumAxis, BOTH, HORIZONTAL, VERTICAL)

}  // namespace modules::guidance
