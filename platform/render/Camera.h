#pragma once
// A camera: perspective or orthographic projection along its transform's forward (+Z),
// with world, viewport and screen conversions and a frustum test. Camera space is
// x right, y up, z forward; the transform's scale is ignored.
//
// Viewport points are normalised to the camera's own viewport rect, (0, 0) at its
// bottom-left; screen points are pixels of the whole screen, origin bottom-left. The z
// of a converted point is its distance along the camera's forward from the camera; a
// point behind the camera comes out mirrored, with a negative z.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace platform {

class RenderImage;
class RenderWorld;

class Camera : public Component {
 public:
  ~Camera() override;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f, farClipPlane = 1000.0f;
  Rect viewport{0, 0, 1, 1};  // normalised; clamped to the screen
  float depth = 0;            // draw order; higher on top
  uint32_t cullingMask = 0xFFFFFFFFu;
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1};
  std::string targetTexture;  // named render target; empty draws to the screen

  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
  static void Describe(serial::Fields<Camera>& f);

  // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr
  // when none (or no engine is current).
  static Camera* Main();
  // Enabled cameras of the current engine, in order of enabling.
  static void AllCameras(std::vector<Camera*>& out);

  float Aspect() const;  // from the screen size and the viewport; 1 when degenerate
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screenAndDepth) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewportAndDepth) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // Rays start on the near plane; perspective rays point away from the camera's
  // position, orthographic ones along forward.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;

  // World to camera space (+Z forward), and camera space to clip space with NDC in
  // [-1, 1] on all axes (near at -1), w = depth for perspective.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // Left, right, bottom, top, near, far; normals point into the frustum.
  void FrustumPlanes(Plane out[6]) const;
  bool IsVisible(const Bounds& worldBounds) const;
  // Whether an object on this layer is drawn by this camera.
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

  // The frustum test itself, for callers that keep the planes of a frame. Conservative:
  // a box just outside a corner of the frustum can pass.
  static bool BoundsInFrustum(const Plane planes[6], const Bounds& worldBounds);

  // Passes over the finished image, run in the order they were added once the camera has
  // rendered (after the render hook, headless as well). The passes of the last frame are
  // recorded as the names of the materials they ran.
  Connection AddPostRenderPass(std::function<void(RenderImage&)> pass) { return _postRender.Add(std::move(pass)); }
  size_t PostRenderPassCount() const { return _postRender.Count(); }
  std::span<const std::string> LastPasses() const { return {_lastPasses.data(), _passCount}; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderImage;
  friend class RenderWorld;
  void RunPostRenderPasses();
  void RecordPass(std::string_view material);

  RenderWorld* _world = nullptr;
  ListenerList<RenderImage&> _postRender;
  std::vector<std::string> _lastPasses;  // slots reused frame to frame
  size_t _passCount = 0;
  // Half extents of the view at depth 1 (perspective) or in world units (orthographic).
  Vec2 HalfExtents() const;
};

}  // namespace platform
