/*
 * Gives renderers their local and world bounds and keeps them listed in the RenderWorld while
 * enabled. A subclass supplies LocalBounds; the base Bounds puts that box through the object's
 * transform and caches the result, while lines and trails bypass this when their points are
 * already in world space. Trails also age and extend their points through Record.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {

// Axis-aligned bounds of a local box under an affine matrix.
Bounds TransformBounds(const Mat4& m, const Bounds& local) {
  Bounds out;
  out.center = Vec3(m * Vec4(local.center, 1.0f));
  // Summing absolute matrix entries keeps the extents non-negative under mirroring and encloses a
  // rotated box: (2, 0.5, 1) turned 90 degrees about Y gives (1, 0.5, 2).
  for (int row = 0; row < 3; ++row)
    out.extents[row] = std::fabs(m[0][row]) * local.extents.x + std::fabs(m[1][row]) * local.extents.y +
                       std::fabs(m[2][row]) * local.extents.z;
  return out;
}

Bounds PointBounds(const std::vector<Vec3>& points, float width) {
  Bounds b;
  if (points.empty()) return b;
  Vec3 lo = points[0], hi = points[0];
  for (const Vec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f + Vec3{width * 0.5f};
  return b;
}

}  // namespace

MaterialInstance& Renderer::OwnMaterial() {
  // Making a new instance destroys the old one, so a reference from an earlier call must not be
  // kept across a change of material.
  if (!_ownMaterial || _ownMaterial->Material() != material) _ownMaterial = std::make_unique<MaterialInstance>(material);
  return *_ownMaterial;
}

Renderer::~Renderer() {
  // _world stays set after OnDisabled, so the index decides whether the renderer is still listed.
  if (_world && _worldIndex >= 0) _world->RemoveRenderer(*this);
}

int Renderer::Layer() const { return Owner().Layer(); }

platform::Bounds Renderer::Bounds() const {
  const Transform& t = GetTransform();
  const platform::Bounds local = LocalBounds();
  // Shape, size and points are public fields that change without notice, so the local box is
  // compared as well as the transform's version.
  const bool sameLocal = local.center == _boundsLocal.center && local.extents == _boundsLocal.extents;
  if (&t != _boundsOf || t.WorldVersion() != _boundsVersion || !sameLocal) {
    _boundsWorld = TransformBounds(t.LocalToWorld(), local);
    _boundsLocal = local;
    _boundsOf = &t;
    _boundsVersion = t.WorldVersion();
  }
  return _boundsWorld;
}

void Renderer::OnEnabled() {
  _world = &RenderWorld::Of(Owner().GetEngine());
  _world->AddRenderer(*this);
}

void Renderer::OnDisabled() {
  if (_world) _world->RemoveRenderer(*this);
}

platform::Bounds MeshRenderer::ShapeBounds(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Sphere: return {Vec3{0}, Vec3{0.5f}};
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder: return {Vec3{0}, Vec3{0.5f, 1.0f, 0.5f}};
    case PrimitiveShape::Plane: return {Vec3{0}, Vec3{5.0f, 0.0f, 5.0f}};
    case PrimitiveShape::Quad: return {Vec3{0}, Vec3{0.5f, 0.5f, 0.0f}};
  }
  return {Vec3{0}, Vec3{0.5f}};
}

platform::Bounds MeshRenderer::LocalBounds() const {
  // A run-time mesh on the object's filter comes first.
  if (const MeshFilter* filter = Filter(); filter && filter->mesh) return filter->mesh->GetBounds();
  return mesh.empty() ? ShapeBounds(shape) : meshBounds;
}

const MeshFilter* MeshRenderer::Filter() const {
  // A null result is cached too, so an object without a filter is not searched again until its
  // components change.
  if (_filterLookedUp != Owner().ComponentsVersion()) {
    _filter = Owner().GetComponent<MeshFilter>();
    _filterLookedUp = Owner().ComponentsVersion();
  }
  return _filter;
}

platform::Bounds SpriteRenderer::LocalBounds() const {
  return {Vec3{0}, Vec3{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, 0.0f}};
}

platform::Bounds LineRenderer::LocalBounds() const {
  return PointBounds(points, std::max(startWidth, endWidth));
}

platform::Bounds LineRenderer::Bounds() const {
  if (points.empty()) return {GetTransform().Position(), Vec3{0}};
  if (useWorldSpace) return LocalBounds();
  return Renderer::Bounds();
}

void TrailRenderer::Record(const Vec3& position, double now) {
  if (_times.size() != points.size()) _times.resize(points.size(), now);
  // Points run oldest first, so the scan stops at the first live one. With time 5 and now 12, a
  // point made at 6 goes and one made at 7 stays.
  size_t expired = 0;
  while (expired < _times.size() && now - _times[expired] > static_cast<double>(time)) ++expired;
  if (expired) {
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(expired));
    _times.erase(_times.begin(), _times.begin() + static_cast<std::ptrdiff_t>(expired));
  }
  // Expiry comes first, so a trail that stopped emitting still fades.
  if (!emitting) return;
  // Measured from the last stored point, so slow movement adds up until it reaches the minimum.
  if (!points.empty() && glm::distance(points.back(), position) < minVertexDistance) return;
  points.push_back(position);
  _times.push_back(now);
}

platform::Bounds TrailRenderer::LocalBounds() const { return PointBounds(points, std::max(startWidth, endWidth)); }

platform::Bounds TrailRenderer::Bounds() const {
  if (points.empty()) return {GetTransform().Position(), Vec3{0}};
  return LocalBounds();
}

}  // namespace platform
