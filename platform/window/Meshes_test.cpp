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

}  // namespace
}  // namespace platform::window
