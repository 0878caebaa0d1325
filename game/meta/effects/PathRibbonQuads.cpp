/*
 * Builds a flat ribbon mesh along a path in local space and scrolls its material each frame.
 * Refresh clamps the settings, then Rebuild collects the points, optionally smooths them,
 * resamples them and hands them to BuildQuads, with member vectors serving as scratch space
 * between the stages. BuildQuads also records the ribbon's length in _lastTotalLen, which
 * GradientSpeed reads on later frames. The optional overlay is a child object that draws the same
 * shared mesh with another material, so it needs no geometry of its own.
 */
#include "game/meta/effects/PathRibbonQuads.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

namespace {
// N(v): v over its length, zero for a vector of 1e-5 or less.
Vec3 N(const Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec3(0);
}
// Height is dropped so that the ribbon's width stays level however steep the path is.
Vec3 Horizontal(const Vec3& a, const Vec3& b) { return Vec3(b.x - a.x, 0, b.z - a.z); }
float LengthSq(const Vec3& v) { return glm::dot(v, v); }
// D(a, b): the horizontal direction from a to b, +X when they share a place.
Vec3 D(const Vec3& a, const Vec3& b) {
  // The limit applies to the squared length, so points less than 0.001 apart in plan count as one
  // place. A fixed direction keeps the ribbon from collapsing to zero width there.
  const Vec3 d = Horizontal(a, b);
  return LengthSq(d) < 1e-6f ? Vec3(1, 0, 0) : N(d);
}
// S(dir): 90 degrees to the right of dir, seen from above.
Vec3 S(const Vec3& dir) { return N(Vec3(dir.z, 0, -dir.x)); }
}  // namespace

void PathRibbonQuads::Describe(platform::serial::Fields<PathRibbonQuads>& f) {
  f("useChildrenAsPath", &PathRibbonQuads::useChildrenAsPath);
  f("localPoints", &PathRibbonQuads::localPoints);
  f("smoothCatmullRom", &PathRibbonQuads::smoothCatmullRom);
  f("catmullTension", &PathRibbonQuads::catmullTension);
  f("resampleStep", &PathRibbonQuads::resampleStep);
  f("adaptiveResample", &PathRibbonQuads::adaptiveResample);
  f("maxTurnAngle", &PathRibbonQuads::maxTurnAngle);
  f("maxSegmentLength", &PathRibbonQuads::maxSegmentLength);
  f("width", &PathRibbonQuads::width);
  f("maxMiter", &PathRibbonQuads::maxMiter);
  f("flipNormals", &PathRibbonQuads::flipNormals);
  f("uvRepsPerUnit", &PathRibbonQuads::uvRepsPerUnit);
  f("uvScrollSpeed", &PathRibbonQuads::uvScrollSpeed);
  f("linkGradientToUVScroll", &PathRibbonQuads::linkGradientToUVScroll);
  f("gradientScrollSpeed", &PathRibbonQuads::gradientScrollSpeed);
  f("gradientOffset", &PathRibbonQuads::gradientOffset);
  f("triangulation", &PathRibbonQuads::triangulation);
  f("uvUMode", &PathRibbonQuads::uvUMode);
  f("overlayEnabled", &PathRibbonQuads::overlayEnabled);
  f("overlayMaterial", &PathRibbonQuads::overlayMaterial);
  f("overlayYOffset", &PathRibbonQuads::overlayYOffset);
  f("overlayCopyUVScroll", &PathRibbonQuads::overlayCopyUVScroll);
  f("overlayCopyGradient", &PathRibbonQuads::overlayCopyGradient);
}

// Runs a cubic Hermite curve through the points in X and Z. Each segment contributes its start and
// the samples after it, and the last point is added at the end, so 3 points with 24 samples give 2
// * 24 + 1 = 49. Tension 0 gives full tangents; tension 1 makes them zero, which leaves straight
// segments with uneven spacing.
void PathRibbonQuads::SampleCatmullRom(const std::vector<Vec3>& p, int samples, float tension, std::vector<Vec3>& out) {
  out.clear();
  const size_t n = p.size();
  if (n < 2) {
    out = p;
    return;
  }
  const float k = 1 - std::clamp(tension, 0.0f, 1.0f);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3& p1 = p[i];
    const Vec3& p2 = p[i + 1];
    // The ends have no outer neighbour, so one is mirrored across the end point. The end tangent
    // then follows the first or last segment.
    const Vec3 p0 = i == 0 ? p1 + (p1 - p2) : p[i - 1];
    const Vec3 p3 = i + 2 == n ? p2 + (p2 - p1) : p[i + 2];
    const Vec3 m1 = (p2 - p0) * k * 0.5f;
    const Vec3 m2 = (p3 - p1) * k * 0.5f;
    // t stops short of 1 because the next segment starts at that same point.
    for (int j = 0; j < samples; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(samples);
      const float t2 = t * t, t3 = t2 * t;
      const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      const Vec3 c = h00 * p1 + h10 * m1 + h01 * p2 + h11 * m2;
      // Height is interpolated linearly, so the curve cannot rise above or dip below the two
      // points it joins.
      out.emplace_back(c.x, p1.y + (p2.y - p1.y) * std::clamp(t, 0.0f, 1.0f), c.z);
    }
  }
  out.push_back(p[n - 1]);
}

// Places points at equal distances along the path and keeps both ends. With a length of 2.5 and a
// step of 1 they lie at 0, 1, 2 and 2.5, so the last gap may be shorter.
void PathRibbonQuads::ResampleUniform(const std::vector<Vec3>& p, float step, std::vector<Vec3>& out) {
  out.clear();
  // Written as a negation so that a NaN step is also turned away.
  if (p.size() < 2 || !(step > 0)) {
    out = p;
    return;
  }
  float total = 0;
  for (size_t i = 1; i < p.size(); ++i) total += glm::distance(p[i - 1], p[i]);
  out.push_back(p[0]);
  size_t segment = 1;
  float segmentStart = 0;  // arc length at p[segment - 1]
  // Multiplying k by step avoids the drift of a running sum, and the margin stops a sample from
  // landing almost on top of the end point.
  for (int k = 1; static_cast<float>(k) * step < total - 0.0001f; ++k) {
    const float s = static_cast<float>(k) * step;
    // The segment cursor is kept between samples, since s only grows. Segments of almost no length
    // are passed over, which also avoids dividing by their length.
    while (segment < p.size()) {
      const float length = glm::distance(p[segment - 1], p[segment]);
      if (length >= 1e-6f && s <= segmentStart + length) {
        out.push_back(p[segment - 1] + (p[segment] - p[segment - 1]) * ((s - segmentStart) / length));
        break;
      }
      segmentStart += length;
      ++segment;
    }
  }
  if (LengthSq(out.back() - p.back()) >= 1e-10f) out.push_back(p.back());
}

// Thins the path by keeping a subset of its points and never adds any, so an input gap longer than
// maxLength stays as it is. On a straight line with points 0.5 apart and a limit of 1.2, every
// third point is kept, 1.5 apart.
void PathRibbonQuads::ResampleAdaptive(const std::vector<Vec3>& p, float maxLength, float maxAngleDeg,
                                       std::vector<Vec3>& out) {
  out.clear();
  if (p.size() < 2) {
    out = p;
    return;
  }
  out.push_back(p[0]);
  Vec3 reference = D(p[0], p[1]);
  float running = 0;
  Vec3 previous = p[0];
  for (size_t i = 1; i < p.size(); ++i) {
    const float dist = glm::distance(p[i], previous);
    if (dist < 1e-6f) continue;
    const Vec3 along = (p[i] - previous) / dist;
    const Vec3 direction = N(Vec3(along.x, 0, along.z));
    previous = p[i];
    const float lengths = glm::length(reference) * glm::length(direction);
    // A vertical step has no horizontal direction and counts as no turn, leaving the length to
    // decide. The clamp matters because rounding can push the cosine past 1, where acos gives NaN.
    const float angle =
        lengths < 1e-15f ? 0.0f : glm::degrees(std::acos(std::clamp(glm::dot(reference, direction) / lengths, -1.0f, 1.0f)));
    bool emit = i + 1 == p.size();
    if (!emit) {
      running += dist;
      emit = running >= maxLength || angle >= maxAngleDeg;
    }
    if (emit) {
      out.push_back(p[i]);
      // Turns are measured from the last kept point, so gentle bends add up: with steps of 4
      // degrees and a limit of 10, the third step reaches 12 and is kept.
      reference = direction;
      running = 0;
    }
  }
  // A last point skipped as a duplicate never reaches the test above, and without this the ribbon
  // could end at an earlier kept point.
  if (LengthSq(out.back() - p.back()) >= 1e-10f) out.push_back(p.back());
}

void PathRibbonQuads::EnsureMesh() {
  if (!_filter) {
    platform::MeshFilter* filter = GetComponent<platform::MeshFilter>();
    if (!filter) filter = &Owner().AddComponent<platform::MeshFilter>();
    _filter.Reset(filter);
  }
  if (!_mesh) {
    _mesh = std::make_shared<platform::Mesh>();
    _mesh->name = MESH_NAME;
  }
  // The mesh object is reused across rebuilds, so the overlay's filter sees new geometry through
  // the same pointer.
  _filter->mesh = _mesh;
}

void PathRibbonQuads::CollectPath() {
  _path.clear();
  if (!useChildrenAsPath) {
    _path.assign(localPoints.begin(), localPoints.end());
    return;
  }
  const platform::Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    const platform::Transform* child = t.GetChild(i);
    // The overlay hangs under this same transform and would otherwise become a path point.
    if (child->Owner().Name() != OVERLAY_NAME) _path.push_back(child->LocalPosition());
  }
}

// The clamped values are written back to the fields. Rebuild has to run before EnsureOverlay,
// because it creates the mesh that the overlay shares.
void PathRibbonQuads::Refresh() {
  width = std::max(width, 0.01f);
  resampleStep = std::max(resampleStep, 0.01f);
  uvRepsPerUnit = std::max(uvRepsPerUnit, 0.0001f);
  Rebuild();
  EnsureOverlay();
}

void PathRibbonQuads::Rebuild() {
  EnsureMesh();
  CollectPath();
  if (_path.size() <= 1) {
    // Clearing removes the previous ribbon when the path has become too short to draw.
    _mesh->Clear();
    return;
  }
  const std::vector<Vec3>* points = &_path;
  if (smoothCatmullRom) {
    // The sample count per segment grows with the path: 5 points give 40 samples in each of 4
    // segments, 161 points in all, which the resampling below then spaces out.
    SampleCatmullRom(_path, std::max(2, 8 * static_cast<int>(_path.size())), catmullTension, _curve);
    points = &_curve;
  }
  if (adaptiveResample) {
    ResampleAdaptive(*points, maxSegmentLength, maxTurnAngle, _resampled);
  } else {
    ResampleUniform(*points, std::max(resampleStep, 0.01f), _resampled);
  }
  // Points that all coincide shrink to a single one here, and BuildQuads needs at least two.
  if (_resampled.size() < 2) {
    _mesh->Clear();
    return;
  }
  BuildQuads(_resampled);
}

// Lays out vertices as left and right pairs, 2i and 2i + 1, with any centre vertices after all the
// pairs. The first UV set repeats with distance, while the second runs from 0 to 1 over the whole
// ribbon.
void PathRibbonQuads::BuildQuads(const std::vector<Vec3>& p) {
  const size_t n = p.size();
  _lengths.assign(n, 0);
  for (size_t i = 1; i < n; ++i) _lengths[i] = _lengths[i - 1] + glm::distance(p[i], p[i - 1]);
  float total = _lengths[n - 1];
  // Keeps the division for the second UV set valid when the length is almost zero.
  if (total < 1e-6f) total = 1;
  _lastTotalLen = total;

  const float w = width * 0.5f;
  _offsets.resize(n);
  _offsets[0] = w * S(D(p[0], p[1]));
  _offsets[n - 1] = w * S(D(p[n - 2], p[n - 1]));
  for (size_t i = 1; i + 1 < n; ++i) {
    const Vec3 arriving = D(p[i - 1], p[i]);
    const Vec3 a = S(arriving);
    const Vec3 span = Horizontal(p[i], p[i + 1]);
    // When the next point lies straight above or below, the arriving direction is reused, as the
    // +X fallback in D would twist the ribbon.
    const Vec3 b = S(LengthSq(span) < 1e-6f ? arriving : N(span));
    Vec3 m = a + b;
    // On a full reversal the two sides cancel out, so the departing side is used alone.
    if (LengthSq(m) < 1e-6f) m = b;
    m = N(m);
    const float d = glm::dot(m, b);
    // Lengthening the offset at a corner keeps both edges parallel to the path. For a width of 2
    // and a 90 degree turn, d is 0.707 and the offset 1.414 instead of 1. The maxMiter limit stops
    // spikes at sharp turns.
    const float length = std::min(std::abs(d) > 0.001f ? w / d : w, w * maxMiter);
    _offsets[i] = m * length;
  }

  platform::Mesh& mesh = *_mesh;
  mesh.Clear();
  auto& vertices = mesh.Vertices();
  auto& normals = mesh.Normals();
  auto& uv0 = mesh.Uv0();
  auto& uv1 = mesh.Uv1();
  auto& triangles = mesh.Triangles();
  const Vec3 normal(0, flipNormals ? -1.0f : 1.0f, 0);
  _leftU.assign(n, 0);
  _rightU.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 left = p[i] - _offsets[i];
    const Vec3 right = p[i] + _offsets[i];
    // Per side, U follows the length of each edge, so the outside of a bend gets more repeats than
    // the inside. Otherwise both edges share the centre line's distance.
    if (uvUMode == UvUAxisMode::PerSide) {
      if (i > 0) {
        _leftU[i] = _leftU[i - 1] + glm::distance(left, vertices[2 * (i - 1)]);
        _rightU[i] = _rightU[i - 1] + glm::distance(right, vertices[2 * (i - 1) + 1]);
      }
    } else {
      _leftU[i] = _rightU[i] = _lengths[i];
    }
    vertices.push_back(left);
    vertices.push_back(right);
    normals.push_back(normal);
    normals.push_back(normal);
    uv0.emplace_back(_leftU[i] * uvRepsPerUnit, 0);
    uv0.emplace_back(_rightU[i] * uvRepsPerUnit, 1);
    uv1.emplace_back(_lengths[i] / total, 0);
    uv1.emplace_back(_lengths[i] / total, 1);
  }
  const auto tri = [&](int a, int b, int c) {
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
  };
  const int count = static_cast<int>(n);
  // Centres are added only after all the pairs, so centre k sits at index 2 * count + k, which the
  // triangles below rely on.
  if (triangulation == TriangulationMode::SplitCenter) {
    for (size_t i = 0; i < n; ++i) {
      vertices.push_back((vertices[2 * i] + vertices[2 * i + 1]) * 0.5f);
      normals.push_back(normal);
      uv0.emplace_back((_leftU[i] + _rightU[i]) * 0.5f * uvRepsPerUnit, 0.5f);
      uv1.emplace_back(_lengths[i] / total, 0.5f);
    }
  }
  for (int k = 0; k + 1 < count; ++k) {
    const int l0 = 2 * k, r0 = 2 * k + 1, l1 = 2 * k + 2, r1 = 2 * k + 3;
    if (triangulation == TriangulationMode::SplitCenter) {
      const int c0 = 2 * count + k, c1 = c0 + 1;
      // Flipping reverses the order of the corners along with the normals, so that the visible
      // face and the lighting agree.
      if (flipNormals) {
        tri(l0, c1, c0); tri(l0, l1, c1); tri(c0, r1, r0); tri(c0, c1, r1);
      } else {
        tri(l0, c0, c1); tri(l0, c1, l1); tri(c0, r0, r1); tri(c0, r1, c1);
      }
      continue;
    }
    bool diagonalR0L1 = false;
    if (triangulation == TriangulationMode::FlipByTurn) {
      const size_t i = static_cast<size_t>(k);
      const Vec3 x = D(p[i], p[i + 1]);
      Vec3 y = x;
      // The last quad has no following segment, so y stays equal to x and the default diagonal is
      // used.
      if (k + 1 < count - 1 && LengthSq(Horizontal(p[i + 1], p[i + 2])) >= 1e-6f) y = D(p[i + 1], p[i + 2]);
      // This is the sign of the turn: going from +X to +Z gives 1 and picks the diagonal from r0
      // to l1, while a straight run gives 0 and keeps l0 to r1.
      diagonalR0L1 = x.x * y.z - x.z * y.x > 0;
    }
    if (diagonalR0L1) {
      if (flipNormals) {
        tri(l0, l1, r0); tri(r0, l1, r1);
      } else {
        tri(l0, r0, l1); tri(r0, r1, l1);
      }
    } else if (flipNormals) {
      tri(l0, r1, r0); tri(l0, l1, r1);
    } else {
      tri(l0, r0, r1); tri(l0, r1, l1);
    }
  }
  mesh.Commit();
}

// Runs on each frame as well as from Refresh, so changes to the overlay settings take hold without
// a rebuild.
void PathRibbonQuads::EnsureOverlay() {
  platform::SceneObject* overlay = Owner().FindChild(OVERLAY_NAME);
  if (!overlayEnabled) {
    if (overlay) platform::Destroy(*overlay);
    return;
  }
  if (!overlay) {
    overlay = &Owner().GetEngine().CreateObject(OVERLAY_NAME, &GetTransform());
    overlay->GetTransform().SetLocalRotation(platform::math::Identity());
    overlay->GetTransform().SetLocalScale(Vec3(1));
    overlay->AddComponent<platform::MeshFilter>();
    overlay->AddComponent<platform::MeshRenderer>();
  }
  overlay->GetTransform().SetLocalPosition(Vec3(0, overlayYOffset, 0));
  if (auto* filter = overlay->GetComponent<platform::MeshFilter>()) filter->mesh = _mesh;
  if (auto* renderer = overlay->GetComponent<platform::MeshRenderer>()) {
    // Without a material the overlay is hidden but kept; only overlayEnabled removes it.
    renderer->SetEnabled(!overlayMaterial.empty());
    if (renderer->material != overlayMaterial) renderer->material = overlayMaterial;
  }
}

// When linked, converts the texture scroll from repeats per second into a share of the ribbon per
// second. A scroll of 2 with 4 repeats per unit over a length of 10 gives 2 / 40 = 0.05, so both
// patterns travel at the same pace.
float PathRibbonQuads::GradientSpeed() const {
  if (!linkGradientToUVScroll) return gradientScrollSpeed;
  if (uvRepsPerUnit <= 0 || _lastTotalLen <= 1e-6f) return 0;
  return uvScrollSpeed / (uvRepsPerUnit * _lastTotalLen);
}

void PathRibbonQuads::MoveMaterial(platform::MaterialInstance& material, float dt, bool scroll, bool gradient) const {
  // The offset builds up over frames, whereas the gradient values are set outright each time.
  if (scroll && std::abs(uvScrollSpeed) > 0.0001f) material.mainTextureOffset.x += uvScrollSpeed * dt;
  if (!gradient) return;
  // Each only where the material declares it.
  material.SetFloat(GRADIENT_SPEED, GradientSpeed());
  material.SetFloat(GRADIENT_OFFSET, gradientOffset);
}

void PathRibbonQuads::OnFrame() {
  const float dt = platform::Time::DeltaTime();
  if (auto* renderer = GetComponent<platform::MeshRenderer>(); renderer && !renderer->material.empty())
    MoveMaterial(renderer->OwnMaterial(), dt, true, true);
  // Comes before the lookup below so that a newly enabled overlay already moves in this frame.
  EnsureOverlay();
  if (!overlayEnabled || overlayMaterial.empty()) return;
  if (platform::SceneObject* overlay = Owner().FindChild(OVERLAY_NAME))
    if (auto* renderer = overlay->GetComponent<platform::MeshRenderer>())
      MoveMaterial(renderer->OwnMaterial(), dt, overlayCopyUVScroll, overlayCopyGradient);
}

}  // namespace game
