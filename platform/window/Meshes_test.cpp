#include "platform/window/Meshes.h"

#include <gtest/gtest.h>

namespace platform::window {
namespace {

// The mesh spans what the visibility test assumes for the shape, and closed meshes wind
// outwards (positive signed volume), which back-face culling depends on.
TEST(Meshes, ShapesMatchTheirBoundsAndWindOutwards) {
  for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                               PrimitiveShape::Cylinder, PrimitiveShape::Plane, PrimitiveShape::Quad}) {
    for (int detail : {8, 16}) {
      const MeshData m = BuildShapeMesh(shape, detail);
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      Vec3 lo(1e9f), hi(-1e9f);
      for (const auto& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
      const Bounds expected = MeshRenderer::ShapeBounds(shape);
      EXPECT_TRUE(math::Approximately(lo, expected.Min(), 1e-4f)) << static_cast<int>(shape);
      EXPECT_TRUE(math::Approximately(hi, expected.Max(), 1e-4f)) << static_cast<int>(shape);

      float volume = 0;
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 0) << "degenerate triangle";
        volume += glm::dot(a, glm::cross(b, c)) / 6;
      }
      if (m.closed) {
        const Vec3 size = expected.Size();
        EXPECT_GT(volume, 0.35f * size.x * size.y * size.z) << "inward or open, shape " << static_cast<int>(shape);
        EXPECT_LT(volume, 1.01f * size.x * size.y * size.z);
      }
    }
  }
}

// A tiled texture repeats by each face's size in world units: the uv of a vertex grows
// with the object's scale along the face, and a flat shape's uv at any of its points
// agrees with what its vertices carry.
TEST(Meshes, TilingRepeatsByTheSizeOfEachFace) {
  const Mat4 ground = glm::scale(Mat4(1), Vec3(60, 1, 30));  // a 600 x 300 plane
  const MeshData plane = BuildShapeMesh(PrimitiveShape::Plane);
  ASSERT_EQ(plane.tiling.size(), plane.vertices.size());
  Vec2 far(0);
  for (size_t i = 0; i < plane.vertices.size(); ++i) {
    const Vec2 tiled = TiledUv(plane.vertices[i].uv, plane.tiling[i], ground, 6);
    far = glm::max(far, tiled);
    Vec2 atPoint;
    ASSERT_TRUE(FlatShapeUv(PrimitiveShape::Plane, plane.vertices[i].position, ground, 6, atPoint));
    EXPECT_LT(glm::distance(atPoint, tiled), 1e-4f) << i;
  }
  EXPECT_LT(glm::distance(far, Vec2(100, 50)), 1e-3f) << "600 / 6 and 300 / 6 repeats";
  EXPECT_EQ(TiledUv({0.5f, 1}, plane.tiling[0], ground, 0), Vec2(0.5f, 1)) << "no tile size: the texture once";

  // Every face of a box by its own sides: along each edge the tiled uv moves by the
  // edge's length in world units (tile size 1).
  const MeshData box = BuildShapeMesh(PrimitiveShape::Box);
  const Mat4 scaled = glm::scale(Mat4(1), Vec3(2, 3, 4));
  for (size_t face = 0; face + 3 < box.vertices.size(); face += 4) {
    auto world = [&](size_t i) { return Vec3(scaled * Vec4(box.vertices[face + i].position, 1)); };
    auto tiled = [&](size_t i) { return TiledUv(box.vertices[face + i].uv, box.tiling[face + i], scaled, 1); };
    EXPECT_NEAR(tiled(1).x - tiled(0).x, glm::distance(world(0), world(1)), 1e-4f) << "face " << face / 4;
    EXPECT_NEAR(tiled(3).y - tiled(0).y, glm::distance(world(0), world(3)), 1e-4f) << "face " << face / 4;
  }
  Vec2 unused;
  EXPECT_FALSE(FlatShapeUv(PrimitiveShape::Box, Vec3(0), scaled, 1, unused));
}

}  // namespace
}  // namespace platform::window
