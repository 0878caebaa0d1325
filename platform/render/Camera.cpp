/*
 * Turns a camera's transform, lens and viewport into pixel sizes, point conversions, rays,
 * matrices and frustum planes. PixelRect feeds Aspect, which feeds HalfExtents, and conversions,
 * projection and culling all rest on these, recomputed at each call so edits to the fields show at
 * once. Enabling registers the camera with the engine's RenderWorld, through which Main and
 * AllCameras find it. Post-render passes record their material names by way of RenderImage.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderImage.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {

// Keeps divisions by depth finite for points in the camera's plane.
float SafeDepth(float z) {
  // Keeps the sign, so a point just behind the camera still comes out mirrored: -1e-9 becomes
  // -1e-7.
  constexpr float TINY = 1e-7f;
  if (std::fabs(z) >= TINY) return z;
  return z < 0 ? -TINY : TINY;
}

}  // namespace

Camera* Camera::Main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  RenderWorld* world = engine->FindModule<RenderWorld>();
  return world ? world->MainCamera() : nullptr;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  Engine* engine = Engine::Current();
  if (!engine) return;
  if (RenderWorld* world = engine->FindModule<RenderWorld>())
    out.insert(out.end(), world->Cameras().begin(), world->Cameras().end());
}

Camera::~Camera() {
  // Null if the camera was never enabled. OnDisabled leaves _world set, so a camera disabled
  // earlier is removed a second time here.
  if (_world) _world->RemoveCamera(*this);
}

void Camera::OnEnabled() {
  _world = &RenderWorld::Of(Owner().GetEngine());
  _world->AddCamera(*this);
}

void Camera::RunPostRenderPasses() {
  // Reset before the early return, so LastPasses is empty after a frame without passes.
  _passCount = 0;
  if (_postRender.Empty()) return;
  RenderImage image(*this);
  _postRender.Invoke(image);
}

void Camera::RecordPass(std::string_view material) {
  // Overwrites the slots of earlier frames before growing. After three passes in one frame and one
  // in the next, the vector still holds three names but _passCount exposes one.
  if (_passCount < _lastPasses.size()) {
    _lastPasses[_passCount].assign(material);
  } else {
    _lastPasses.emplace_back(material);
  }
  ++_passCount;
}

void RenderImage::Blit(std::string_view material) { _camera->RecordPass(material); }

void Camera::OnDisabled() {
  if (_world) _world->RemoveCamera(*this);
}

Rect Camera::PixelRect() const {
  float w = static_cast<float>(Screen::Width());
  float h = static_cast<float>(Screen::Height());
  if (!targetTexture.empty()) {
    // _world is null until the first enabling, so the target is looked up through the engine then.
    // A missing or unsized target leaves the screen size in place.
    const RenderWorld* world = _world ? _world : Owner().GetEngine().FindModule<RenderWorld>();
    if (const RenderTarget* target = world ? world->FindTarget(targetTexture) : nullptr; target && target->HasSize()) {
      w = static_cast<float>(target->width);
      h = static_cast<float>(target->height);
    }
  }
  // Clamps the edges, not the width: x 0.75 with width 1 on an 800 pixel screen gives edges 0.75
  // and 1, so 200 pixels starting at 600.
  const float x0 = math::Clamp01(viewport.x), y0 = math::Clamp01(viewport.y);
  const float x1 = math::Clamp01(viewport.x + viewport.width), y1 = math::Clamp01(viewport.y + viewport.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  const Rect r = PixelRect();
  if (r.width <= 0 || r.height <= 0) return 1.0f;
  return r.width / r.height;
}

Vec2 Camera::HalfExtents() const {
  // A 60 degree view gives tan(30) = 0.577 up, and 0.77 to the side at 4:3.
  const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::DEG2RAD);
  return {halfHeight * Aspect(), halfHeight};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform& t = GetTransform();
  // Undoes position and rotation only, which is how the scale stays out. With a 90 degree view on
  // 800 x 600, local (10, 0, 10) gives 10 / 1.333 / 10 = 0.75, viewport x 0.875 and pixel 700.
  const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  const Vec2 half = HalfExtents();
  Vec2 ndc{local.x / half.x, local.y / half.y};
  if (!orthographic) ndc /= SafeDepth(local.z);
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewportAndDepth) const {
  const Transform& t = GetTransform();
  const Vec2 half = HalfExtents();
  const float z = viewportAndDepth.z;
  Vec2 xy{(viewportAndDepth.x * 2 - 1) * half.x, (viewportAndDepth.y * 2 - 1) * half.y};
  // Reverses the division by depth in WorldToViewportPoint. At depth 0 every viewport point falls
  // on the camera's position.
  if (!orthographic) xy *= z;
  return t.Position() + t.Rotation() * Vec3{xy.x, xy.y, z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  const Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  const Rect r = PixelRect();
  // An empty rect has no inverse; its points map to 0 instead of dividing by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenAndDepth) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenAndDepth));
}

Ray Camera::ViewportPointToRay(const Vec2& vp) const {
  const Transform& t = GetTransform();
  Ray ray;
  ray.origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  ray.direction = orthographic ? t.Forward() : math::Normalized(ray.origin - t.Position());
  // With a near plane of 0 a perspective ray starts at the camera's own position, which leaves no
  // direction to normalise.
  if (ray.direction == Vec3{0}) ray.direction = t.Forward();
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Vec3 vp = ScreenToViewportPoint({screen.x, screen.y, 0});
  return ViewportPointToRay({vp.x, vp.y});
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Built without the scale, to agree with WorldToViewportPoint.
  const Mat4 cameraToWorld = glm::translate(Mat4{1}, t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const Vec2 half = HalfExtents();
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * math::DEG2RAD, Aspect(), nearClipPlane, farClipPlane);
}

void Camera::FrustumPlanes(Plane out[6]) const {
  const Transform& t = GetTransform();
  const Quat rot = t.Rotation();
  const Vec3 pos = t.Position();
  const Vec2 half = HalfExtents();
  // Camera-space normals and points, turned into world planes.
  Vec3 normals[6];
  Vec3 points[6];
  if (orthographic) {
    normals[0] = {1, 0, 0}, points[0] = {-half.x, 0, 0};
    normals[1] = {-1, 0, 0}, points[1] = {half.x, 0, 0};
    normals[2] = {0, 1, 0}, points[2] = {0, -half.y, 0};
    normals[3] = {0, -1, 0}, points[3] = {0, half.y, 0};
  } else {
    // The side planes pass through the camera's position. A point on the left edge at depth z has
    // x = -half.x * z, and its dot product with (1, 0, half.x) is 0.
    normals[0] = {1, 0, half.x}, normals[1] = {-1, 0, half.x};
    normals[2] = {0, 1, half.y}, normals[3] = {0, -1, half.y};
    for (int i = 0; i < 4; ++i) points[i] = Vec3{0};
  }
  normals[4] = {0, 0, 1}, points[4] = {0, 0, nearClipPlane};
  normals[5] = {0, 0, -1}, points[5] = {0, 0, farClipPlane};
  for (int i = 0; i < 6; ++i) out[i] = Plane(rot * normals[i], pos + rot * points[i]);
}

bool Camera::BoundsInFrustum(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Vec3& n = planes[i].normal;
    // How far the box extends along the normal from its centre. The box is out only if even its
    // innermost corner lies behind a plane: centre distance -0.93 with reach 1 still passes.
    const float reach = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
    if (planes[i].GetDistanceToPoint(b.center) + reach < 0) return false;
  }
  return true;
}

bool Camera::IsVisible(const Bounds& worldBounds) const {
  Plane planes[6];
  FrustumPlanes(planes);
  return BoundsInFrustum(planes, worldBounds);
}

}  // namespace platform
