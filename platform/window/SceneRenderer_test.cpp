/*
 * Builds small scenes in an engine, runs the GL-free half of SceneRenderer on them and checks the
 * batches, instances and ribbon geometry it produces; InitGl and Draw are not called. A test adds
 * renderers through the fixture's Add, sets their fields through the returned reference, and only
 * then calls Collect, which steps the engine once before collecting. The results stay in the
 * fixture's SceneRenderer, whose batches point into its instance list by first and count. Texture
 * names are answered by a small source that knows one name, so a batch's texture id tells whether
 * the lookup succeeded.
 */
#include "platform/window/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform::window {
namespace {

// Differs from 0, the id a batch carries when its sprite has no texture, so the two cases can be
// told apart.
constexpr uint32_t LEAF = 9;

struct LeafTexture : ITextureSource {
  TextureInfo Texture(const std::string& name) override {
    return name == "Leaf" ? TextureInfo{LEAF, 16, 16, true} : TextureInfo{};
  }
};

// Main camera at the origin looking +Z; Collect runs on what the last frame saw.
class SceneRendererTest : public testing::EngineTest {
 protected:
  SceneRendererTest() : camera(Make("Camera").AddComponent<Camera>()) { camera.Owner().SetTag(Camera::MAIN_CAMERA_TAG); }

  // Each call makes an object of its own, so a test can move, scale or mirror one renderer without
  // touching the others.
  template <class R = MeshRenderer>
  R& Add(const Vec3& position, float scale = 1) {
    SceneObject& o = Make("R");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(Vec3(scale));
    return o.AddComponent<R>();
  }
  void Collect() {
    // Visibility comes from the last frame, so renderers added since then need this step before
    // they count as seen.
    Step();
    scene.Collect(RenderWorld::Of(engine), camera);
  }
  // Equals Instances().size() when the batches split the instance list with nothing left out or
  // counted twice.
  size_t Total() const {
    size_t n = 0;
    for (const auto& b : scene.Batches()) n += b.count;
    return n;
  }

  Camera& camera;
  LeafTexture textures;
  // Declared after textures, which it is given by reference, so it is built later and destroyed
  // earlier.
  SceneRenderer scene{textures};
};

TEST_F(SceneRendererTest, VisibleRenderersBatchByMeshWhateverTheirColour) {
  // Six boxes at x from -3 to 2 in alternating colours: colour is stored per instance, so it must
  // not split the batch.
  for (int i = 0; i < 6; ++i) Add({i - 3.0f, 0, 10}).color = i % 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
  Add({0, 0, -10});  // behind the camera
  auto& sphere = Add({0, 2, 10});
  sphere.shape = PrimitiveShape::Sphere;
  auto& named = Add({0, -2, 10});
  named.mesh = "Cube";
  Collect();
  ASSERT_EQ(scene.Batches().size(), 2u);
  EXPECT_EQ(scene.Batches()[0].mesh, SceneMesh::Box);
  // The six boxes and the one named Cube; the renderer behind the camera is left out.
  EXPECT_EQ(scene.Batches()[0].count, 7u);
  EXPECT_EQ(scene.Batches()[1].mesh, SceneMesh::Sphere);
  EXPECT_EQ(Total(), scene.Instances().size());
  EXPECT_FALSE(scene.Batches()[0].blended);
}

TEST_F(SceneRendererTest, AnUnknownMeshIsABoxOfItsBounds) {
  auto& rock = Add({0, 0, 10});
  rock.mesh = "Rock";
  rock.meshBounds = {Vec3(0, 1, 0), Vec3(2, 1, 0.5f)};
  Collect();
  ASSERT_EQ(scene.Instances().size(), 1u);
  const Mat4& m = scene.Instances()[0].model;
  // The unit box's corner at 0.5 on each axis lands at centre plus extents, (0, 1, 0) + (2, 1,
  // 0.5), and the object's z of 10 moves it to (2, 2, 10.5).
  EXPECT_EQ(Vec3(m * Vec4(0.5f, 0.5f, 0.5f, 1)), Vec3(2, 2, 10.5f));
}

TEST_F(SceneRendererTest, FarSpheresUseTheCoarseMeshAndMirroredOnesTheirOwnBatch) {
  Add({0, 0, 3}).shape = PrimitiveShape::Sphere;
  // A hundred times farther than the first sphere, so its projected radius drops below
  // SPHERE_DETAIL_PIXELS.
  Add({0, 0, 300}).shape = PrimitiveShape::Sphere;
  auto& mirrored = Add({1, 0, 5});
  // One negative scale factor flips the handedness of the model matrix, which has to keep this box
  // out of the other box's batch.
  mirrored.GetTransform().SetLocalScale({-1, 1, 1});
  Add({-1, 0, 5});
  Collect();
  int coarse = 0, fine = 0, mirroredBoxes = 0;
  for (const auto& b : scene.Batches()) {
    coarse += b.mesh == SceneMesh::SphereLow ? static_cast<int>(b.count) : 0;
    fine += b.mesh == SceneMesh::Sphere ? static_cast<int>(b.count) : 0;
    mirroredBoxes += b.mesh == SceneMesh::Box && b.mirrored ? static_cast<int>(b.count) : 0;
  }
  EXPECT_EQ(coarse, 1);
  EXPECT_EQ(fine, 1);
  EXPECT_EQ(mirroredBoxes, 1);
}

TEST_F(SceneRendererTest, BlendedDrawsComeLastBySortingOrderThenFarToNear) {
  Add({0, 0, 10});
  auto& glass = Add({0, 0, 5});
  // An alpha below 1 is enough to move a box to the blended draws, here between the leaves at 20
  // and 4.
  glass.color.a = 0.5f;
  auto& nearLeaf = Add<SpriteRenderer>({0, 0, 4});
  nearLeaf.sprite = "Leaf";
  auto& farLeaf = Add<SpriteRenderer>({0, 0, 20});
  farLeaf.sprite = "Leaf";
  auto& onTop = Add<SpriteRenderer>({0, 0, 30});
  // The farthest of the blended draws, yet expected last: sorting order is compared before depth.
  onTop.sortingOrder = 1;
  Collect();
  const auto& b = scene.Batches();
  // The opaque box; the far leaf, the glass, the near leaf; the sprite of higher order.
  ASSERT_EQ(b.size(), 5u);
  EXPECT_FALSE(b[0].blended);
  EXPECT_TRUE(b[1].blended);
  EXPECT_EQ(b[1].mesh, SceneMesh::Quad);
  EXPECT_EQ(b[1].texture, LEAF);
  EXPECT_EQ(b[2].mesh, SceneMesh::Box);
  EXPECT_EQ(b[3].texture, LEAF);
  EXPECT_EQ(b[4].texture, 0u);
  // Column 3 of the model matrix is the translation. Each batch here holds one instance, so
  // instance 1 is the far leaf and instance 4 the sprite of higher order.
  EXPECT_EQ(scene.Instances()[1].model[3].z, 20);
  EXPECT_EQ(scene.Instances()[4].model[3].z, 30);
  EXPECT_FALSE(b[1].lit);
}

TEST_F(SceneRendererTest, InstancesCarryTheirRenderersTileSizeButRibbonsDoNot) {
  auto& ground = Add({0, -2, 10});
  ground.shape = PrimitiveShape::Plane;
  ground.texture = "Leaf";
  ground.tileSize = 6;
  auto& line = Add<LineRenderer>({0, 0, 0});
  line.points = {{-2, 0, 10}, {2, 0, 10}};
  line.tileSize = 3;
  Collect();
  ASSERT_EQ(scene.Instances().size(), 2u);
  // The order of the two batches is left open, so each first instance is judged by the mesh of its
  // own batch.
  for (size_t i = 0; i < scene.Batches().size(); ++i)
    EXPECT_EQ(scene.Instances()[scene.Batches()[i].first].tileSize, scene.Batches()[i].mesh == SceneMesh::Ribbon ? 0 : 6);
}

// The shader adds the rect's corner to every face's uv, tiled or not, so a shifted rect
// scrolls the texture.
TEST_F(SceneRendererTest, AnOwnMaterialsTextureOffsetShiftsTheUvRect) {
  Add({-2, 0, 10});  // no own material
  auto& scrolled = Add({2, 0, 10});
  // The rect runs from the offset to the offset plus 1: (0.25, -0.5) gives (0.25, -0.5, 1.25,
  // 0.5).
  scrolled.OwnMaterial().mainTextureOffset = {0.25f, -0.5f};
  auto& sprite = Add<SpriteRenderer>({0, 2, 10});
  sprite.sprite = "Leaf";
  sprite.OwnMaterial().mainTextureOffset = {0.5f, 0};
  Collect();
  ASSERT_EQ(scene.Instances().size(), 3u);
  std::vector<Vec4> rects;
  for (const SceneInstance& i : scene.Instances()) rects.push_back(i.uvRect);
  EXPECT_NE(std::find(rects.begin(), rects.end(), Vec4(0, 0, 1, 1)), rects.end());
  EXPECT_NE(std::find(rects.begin(), rects.end(), Vec4(0.25f, -0.5f, 1.25f, 0.5f)), rects.end());
  EXPECT_NE(std::find(rects.begin(), rects.end(), Vec4(0.5f, 0, 1.5f, 1)), rects.end());
}

TEST_F(SceneRendererTest, SpritesFaceTheCamera) {
  camera.GetTransform().SetEulerAngles({0, 90, 0});  // looking +X
  auto& sprite = Add<SpriteRenderer>({10, 0, 0}, 2);
  sprite.size = {3, 1};
  Collect();
  ASSERT_EQ(scene.Instances().size(), 1u);
  const Mat4& m = scene.Instances()[0].model;
  const Vec3 normal = glm::normalize(glm::cross(Vec3(m[0]), Vec3(m[1])));
  EXPECT_TRUE(math::Approximately(glm::abs(normal), Vec3(1, 0, 0), 1e-4f));
  // Column 0 spans the quad's width: size 3 times the object's scale 2.
  EXPECT_NEAR(glm::length(Vec3(m[0])), 6, 1e-4);
}

TEST_F(SceneRendererTest, LinesBecomeRibbonsAcrossTheViewTaperingAlongTheirLength) {
  auto& line = Add<LineRenderer>({0, 0, 0});
  line.points = {{-2, 0, 10}, {0, 0, 10}, {0, 0, 10}, {2, 0, 10}};  // a repeated point is dropped
  line.startWidth = 1.0f;
  line.endWidth = 0.0f;
  auto& local = Add<LineRenderer>({0, 5, 10});
  local.useWorldSpace = false;
  local.points = {{-1, 0, 0}, {1, 0, 0}};
  local.startWidth = local.endWidth = 0.5f;
  Collect();
  ASSERT_EQ(scene.Batches().size(), 2u) << "a batch per ribbon";
  const auto& v = scene.RibbonVertices();
  // Two vertices per point: three points of the first line once the repeat is gone, two of the
  // second. Six indices for each of the 2 + 1 segments make 18.
  ASSERT_EQ(v.size(), 10u);
  EXPECT_EQ(scene.RibbonIndices().size(), 18u);
  // The camera looks along +Z: across a line along X is along Y.
  EXPECT_TRUE(math::Approximately(glm::abs(v[0].position - v[1].position), Vec3(0, 1, 0), 1e-4f));
  // The middle point is half way along, so its width is half way from 1 to 0.
  EXPECT_NEAR(glm::distance(v[2].position, v[3].position), 0.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(v[4].position, v[5].position), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.5f);
  // The second ribbon's first pair lies at y = 5.25 and 4.75, in either order, so the sum is
  // tested.
  EXPECT_NEAR(v[6].position.y + v[7].position.y, 10.0f, 1e-4f) << "local points under the object's transform";
  for (const auto& b : scene.Batches()) {
    EXPECT_EQ(b.mesh, SceneMesh::Ribbon);
    EXPECT_FALSE(b.lit);
  }
}

TEST_F(SceneRendererTest, ATrailRunsFromItsObjectBackToItsOldestPoint) {
  auto& trail = Add<TrailRenderer>({0, 0, 10});
  trail.startWidth = 1.0f;
  trail.endWidth = 0.0f;
  trail.minVertexDistance = 0.5f;
  // Each step moves the object by 1, more than minVertexDistance, so all four positions are
  // recorded.
  for (int i = 0; i < 4; ++i) {
    trail.GetTransform().SetPosition({static_cast<float>(i), 0, 10});
    SceneRenderer::RecordTrails(RenderWorld::Of(engine), i * 0.1);
  }
  trail.GetTransform().SetPosition({3.2f, 0, 10});  // not yet far enough for a point
  Collect();
  ASSERT_EQ(trail.points.size(), 4u);
  const auto& v = scene.RibbonVertices();
  // Four recorded points plus the object's present position, two vertices each.
  ASSERT_EQ(v.size(), 10u);
  EXPECT_NEAR(v[0].position.x, 3.2f, 1e-4f) << "the head is where the object is";
  EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 1.0f, 1e-4f);
  EXPECT_NEAR(v[8].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(v[8].position, v[9].position), 0.0f, 1e-4f);
}

TEST_F(SceneRendererTest, SteadyFramesAllocateNothing) {
  for (int i = 0; i < 200; ++i) Add({i % 20 - 10.0f, i / 20 - 5.0f, 20}).shape = i % 2 ? PrimitiveShape::Sphere : PrimitiveShape::Box;
  Add<LineRenderer>({0, 0, 0}).points = {{-2, 0, 10}, {0, 1, 10}, {2, 0, 10}};
  Add<TrailRenderer>({0, 0, 10}).points = {{-2, -1, 10}, {2, -1, 10}};
  // These two calls let the reused buffers grow to the size this scene needs before counting
  // starts.
  Collect();
  Collect();
  testing::AllocationCounter counter;
  // Called directly rather than through the fixture, so allocations of the engine step are not
  // counted.
  scene.Collect(RenderWorld::Of(engine), camera);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform::window
