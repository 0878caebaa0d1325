/*
 * Generates vertices, uvs and 16-bit triangle indices for the primitive shapes, plus the uv
 * arithmetic for tiled textures. BuildShapeMesh assembles flat faces with AddQuad, turns a profile
 * around Y with Revolve, and caps cylinders with AddDisc. These helpers append one tiling entry
 * per vertex, which TiledUv later scales by the model matrix. The plane and quad constants feed
 * both the mesh and FlatShapeUv, so a uv worked out from a point agrees with the one at the
 * vertices.
 */
#include "platform/window/Meshes.h"

#include <algorithm>
#include <cmath>

namespace platform::window {
namespace {

// The flat shapes' single faces: a corner and the edges u and v run along.
constexpr Vec3 PLANE_ORIGIN{-5, 0, 5}, PLANE_U{10, 0, 0}, PLANE_V{0, 0, -10};
constexpr Vec3 QUAD_ORIGIN{-0.5f, -0.5f, 0}, QUAD_U{1, 0, 0}, QUAD_V{0, 1, 0};

// The face looks along u cross v: the plane's edges give +Y, the quad's +Z. Indices count from the
// vertices already in m, which must stay within 65536 for uint16_t.
void AddQuad(MeshData& m, Vec3 origin, Vec3 u, Vec3 v) {
  const auto base = static_cast<uint16_t>(m.vertices.size());
  m.vertices.push_back({origin, {0, 0}});
  m.vertices.push_back({origin + u, {1, 0}});
  m.vertices.push_back({origin + u + v, {1, 1}});
  m.vertices.push_back({origin + v, {0, 1}});
  m.tiling.insert(m.tiling.end(), 4, MeshTiling{u, v});
  m.indices.insert(m.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                     uint16_t(base + 3)});
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: origin corner and two edges whose cross product points outwards.
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  AddQuad(m, {h, -h, -h}, Y, Z);    // +X
  AddQuad(m, {-h, -h, -h}, Z, Y);   // -X
  AddQuad(m, {-h, h, -h}, Z, X);    // +Y
  AddQuad(m, {-h, -h, -h}, X, Z);   // -Y
  AddQuad(m, {-h, -h, h}, X, Y);    // +Z
  AddQuad(m, {-h, -h, -h}, Y, X);   // -Z
  return m;
}

// A surface of revolution around Y through the profile points (radius, height), first
// to last from bottom to top; the poles close themselves when their radius is 0.
MeshData Revolve(const std::vector<Vec2>& profile, int around) {
  MeshData m;
  const int rings = static_cast<int>(profile.size());
  // u runs around the widest ring, v along the profile.
  float widest = 0, length = 0;
  for (int r = 0; r < rings; ++r) {
    widest = std::max(widest, profile[r].x);
    if (r > 0) length += glm::distance(profile[r - 1], profile[r]);
  }
  const MeshTiling tiling{{2 * math::PI * widest, 0, 0}, {0, length, 0}};
  for (int r = 0; r < rings; ++r) {
    // The seam is stored twice, at s = 0 and s = around, because the same position needs both u =
    // 0 and u = 1.
    for (int s = 0; s <= around; ++s) {
      const float a = 2 * math::PI * static_cast<float>(s) / static_cast<float>(around);
      m.vertices.push_back({{profile[r].x * std::sin(a), profile[r].y, profile[r].x * std::cos(a)},
                            {static_cast<float>(s) / around, static_cast<float>(r) / (rings - 1)}});
      m.tiling.push_back(tiling);
    }
  }
  const int stride = around + 1;
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < around; ++s) {
      const auto a = static_cast<uint16_t>(r * stride + s), b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + stride), d = static_cast<uint16_t>(c + 1);
      // At a pole a ring's vertices coincide, so the triangle with two corners on it would have no
      // area; just the other one of the pair is kept.
      if (profile[r].x > 0) m.indices.insert(m.indices.end(), {a, b, d});
      if (profile[r + 1].x > 0) m.indices.insert(m.indices.end(), {a, d, c});
    }
  }
  return m;
}

// The angle runs from +Z to +X, so centre, a, b is counter-clockwise seen from above; the lower
// cap swaps a and b.
void AddDisc(MeshData& m, float y, float radius, int around, bool up) {
  const auto centre = static_cast<uint16_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= around; ++s) {
    const float a = 2 * math::PI * static_cast<float>(s) / static_cast<float>(around);
    m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)},
                          {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
  }
  m.tiling.insert(m.tiling.end(), static_cast<size_t>(around) + 2, MeshTiling{{2 * radius, 0, 0}, {0, 0, 2 * radius}});
  for (int s = 0; s < around; ++s) {
    const auto a = static_cast<uint16_t>(centre + 1 + s), b = static_cast<uint16_t>(a + 1);
    if (up) m.indices.insert(m.indices.end(), {centre, a, b});
    else m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

}  // namespace

MeshData BuildShapeMesh(PrimitiveShape shape, int detail) {
  const int around = std::max(detail, 4);
  // With detail 16 this is 4, giving a sphere 9 rings; a detail below 8 still gets 2.
  const int half = std::max(around / 4, 2);  // rings in a quarter circle
  switch (shape) {
    case PrimitiveShape::Box: return Box();
    case PrimitiveShape::Sphere: {
      std::vector<Vec2> profile;
      for (int i = 0; i <= 2 * half; ++i) {
        const float t = -math::PI / 2 + math::PI * static_cast<float>(i) / static_cast<float>(2 * half);
        // Rounding can leave the cosine at a pole slightly off 0, while Revolve relies on a radius
        // of 0 to drop the empty triangles.
        profile.push_back({i == 0 || i == 2 * half ? 0.0f : 0.5f * std::cos(t), 0.5f * std::sin(t)});
      }
      return Revolve(profile, around);
    }
    case PrimitiveShape::Capsule: {
      std::vector<Vec2> profile;
      for (int i = 0; i <= half; ++i) {  // bottom cap
        const float t = -math::PI / 2 + math::PI / 2 * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({i == 0 ? 0.0f : 0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t)});
      }
      // Starts with a second ring of radius 0.5; the strip between it and the bottom cap's last
      // ring forms the straight side, from -0.5 to 0.5.
      for (int i = 0; i <= half; ++i) {  // top cap
        const float t = math::PI / 2 * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({i == half ? 0.0f : 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
      }
      return Revolve(profile, around);
    }
    case PrimitiveShape::Cylinder: {
      MeshData m = Revolve({{0.5f, -1.0f}, {0.5f, 1.0f}}, around);
      AddDisc(m, 1.0f, 0.5f, around, true);
      AddDisc(m, -1.0f, 0.5f, around, false);
      return m;
    }
    case PrimitiveShape::Plane: {
      MeshData m;
      AddQuad(m, PLANE_ORIGIN, PLANE_U, PLANE_V);
      m.closed = false;
      return m;
    }
    case PrimitiveShape::Quad: {
      MeshData m;
      AddQuad(m, QUAD_ORIGIN, QUAD_U, QUAD_V);
      m.closed = false;
      return m;
    }
  }
  // Reached for a value outside the enumerators handled above.
  return Box();
}

Vec2 TiledUv(Vec2 uv, const MeshTiling& tiling, const Mat4& model, float tileSize) {
  if (tileSize <= 0) return uv;
  // Dropping the translation leaves scale and rotation: a span of 10 scaled by 60 is 600 long,
  // which at tileSize 6 repeats 100 times.
  const glm::mat3 linear(model);
  return uv * Vec2(glm::length(linear * tiling.uSpan), glm::length(linear * tiling.vSpan)) / tileSize;
}

bool FlatShapeUv(PrimitiveShape shape, const Vec3& local, const Mat4& model, float tileSize, Vec2& uv) {
  Vec3 origin, u, v;
  if (shape == PrimitiveShape::Plane) origin = PLANE_ORIGIN, u = PLANE_U, v = PLANE_V;
  else if (shape == PrimitiveShape::Quad) origin = QUAD_ORIGIN, u = QUAD_U, v = QUAD_V;
  else return false;
  const Vec3 d = local - origin;
  // Projecting onto each edge gives the fraction along it: the plane's centre has d = (5, 0, -5),
  // so 50 / 100 = 0.5 both ways.
  uv = TiledUv({glm::dot(d, u) / glm::dot(u, u), glm::dot(d, v) / glm::dot(v, v)}, {u, v}, model, tileSize);
  return true;
}

}  // namespace platform::window
