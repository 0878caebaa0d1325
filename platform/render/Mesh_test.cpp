// Run-time meshes: buffers kept for reuse, bounds, one mesh behind two filters, and the
// renderer's bounds taken from its filter's mesh.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

// Builds a flat square in the XZ plane with one corner at the origin, its two triangles sharing
// four vertices. Size 2 gives center (1, 0, 1) and extents (1, 0, 1).
void Quad(Mesh& m, float size) {
  m.Clear();
  m.Vertices() = {Vec3(0), Vec3(size, 0, 0), Vec3(0, 0, size), Vec3(size, 0, size)};
  m.Triangles() = {0, 2, 1, 1, 2, 3};
  m.Commit();
}

TEST(Mesh, BoundsFollowTheVerticesAndARebuildKeepsTheBuffers) {
  Mesh m;
  EXPECT_TRUE(m.Empty());
  Quad(m, 2);
  EXPECT_EQ(m.GetBounds().center, Vec3(1, 0, 1));
  EXPECT_EQ(m.GetBounds().extents, Vec3(1, 0, 1));
  // Saved before the Clear, to compare the buffer's address and the version with what they are
  // afterwards.
  const Vec3* buffer = m.Vertices().data();
  const uint64_t version = m.Version();
  m.Clear();
  EXPECT_TRUE(m.Empty());
  EXPECT_EQ(m.Vertices().capacity(), 4u);
  // Four vertices fit the room that Clear kept, so the vector does not move to a new block.
  m.Vertices().assign(4, Vec3(1));
  EXPECT_EQ(m.Vertices().data(), buffer);
  // No Commit has run since the version was saved; Clear alone moved it.
  EXPECT_GT(m.Version(), version);

  // With four vertices the valid indices are 0 to 3, so 9 makes Commit throw.
  m.Triangles() = {0, 1, 9};
  EXPECT_THROW(m.Commit(), MisuseError);
}

class MeshFilterTest : public testing::EngineTest {};

TEST_F(MeshFilterTest, TwoFiltersShowOneMeshAndTheRendererTakesItsBounds) {
  auto mesh = std::make_shared<Mesh>();
  Quad(*mesh, 4);
  SceneObject& band = Make("Band");
  band.AddComponent<MeshFilter>().mesh = mesh;
  MeshRenderer& renderer = band.AddComponent<MeshRenderer>();
  SceneObject& overlay = Make("Overlay", &band);
  overlay.AddComponent<MeshFilter>().mesh = mesh;
  EXPECT_EQ(overlay.GetComponent<MeshFilter>()->mesh.get(), band.GetComponent<MeshFilter>()->mesh.get());
  // A square of size 4 has extents of 2 on x and z.
  EXPECT_EQ(renderer.LocalBounds().extents, Vec3(2, 0, 2));
  // Quad refills the same Mesh object, so neither filter needs a new pointer.
  Quad(*mesh, 6);  // a rebuild shows in both
  EXPECT_EQ(renderer.LocalBounds().extents, Vec3(3, 0, 3));
}

// World bounds are kept between reads: each input still shows at the next read.
TEST_F(MeshFilterTest, WorldBoundsFollowAParentsMoveAndAFilterComingOrGoing) {
  SceneObject& holder = Make("Holder");
  SceneObject& band = Make("Band", &holder);
  MeshRenderer& renderer = band.AddComponent<MeshRenderer>();  // a unit box
  EXPECT_EQ(renderer.Bounds().center, Vec3(0));
  holder.GetTransform().SetPosition(Vec3(5, 0, 0));
  EXPECT_EQ(renderer.Bounds().center, Vec3(5, 0, 0));
  holder.GetTransform().SetLocalScale(Vec3(2));
  // The unit box has extents of 0.5, which the parent's scale of 2 doubles to 1.
  EXPECT_EQ(renderer.Bounds().extents, Vec3(1));

  auto mesh = std::make_shared<Mesh>();
  Quad(*mesh, 4);
  MeshFilter& filter = band.AddComponent<MeshFilter>();
  filter.mesh = mesh;
  // The filter's mesh takes the place of the unit box: extents of 2 times the scale of 2 give 4.
  EXPECT_EQ(renderer.Bounds().extents, Vec3(4, 0, 4));
  engine.Destroy(filter);
  Step();
  // With the filter gone the renderer falls back to its unit box, still scaled by 2.
  EXPECT_EQ(renderer.Bounds().extents, Vec3(1));
}

}  // namespace
}  // namespace platform
