// Material instances of renderers and the post-render passes of cameras.
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderImage.h"
#include "platform/render/Renderer.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class MaterialTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // One float defaults to 0 and the other to 0.5, so a test can tell a declared default from the
    // 0 that an undeclared float reads as.
    auto ribbon = std::make_shared<MaterialDefinition>();
    ribbon->floats = {{"_GradSpeed", 0}, {"_GradOffset", 0.5f}};
    Resources::Override<MaterialDefinition>("Materials/TestRibbon", ribbon);
  }
  void TearDown() override { Resources::ClearCache(); }
  MeshRenderer& Renderer(const char* material) {
    SceneObject& o = Make("R");
    auto& r = o.AddComponent<MeshRenderer>();
    r.material = material;
    return r;
  }
};

TEST_F(MaterialTest, EachRendererChangesOnlyItsOwnCopyOfTheDeclaredValues) {
  MeshRenderer& a = Renderer("TestRibbon");
  MeshRenderer& b = Renderer("TestRibbon");
  EXPECT_EQ(a.OwnMaterialIfMade(), nullptr);
  MaterialInstance& mine = a.OwnMaterial();
  // A second call hands back the same instance, so values set through it last from one call to the
  // next.
  EXPECT_EQ(&a.OwnMaterial(), &mine);
  EXPECT_FLOAT_EQ(mine.GetFloat("_GradOffset"), 0.5f);  // the declared default

  EXPECT_TRUE(mine.SetFloat("_GradSpeed", 2));
  mine.mainTextureOffset += Vec2(0.25f, 0);
  EXPECT_FLOAT_EQ(mine.GetFloat("_GradSpeed"), 2);
  // Renderer b still reads the declared 0 after a was set to 2.
  EXPECT_FLOAT_EQ(b.OwnMaterial().GetFloat("_GradSpeed"), 0);
  EXPECT_EQ(b.OwnMaterial().mainTextureOffset, Vec2(0));

  // A float the material does not declare is refused and reads as 0.
  EXPECT_FALSE(mine.SetFloat("_Glow", 1));
  EXPECT_FALSE(mine.HasFloat("_Glow"));
  EXPECT_FLOAT_EQ(mine.GetFloat("_Glow"), 0);

  // Another material, or one without a declaration, gives a fresh copy.
  a.material = "Plain";
  // Assigning the name is enough: the next OwnMaterial call notices the change and gives an
  // instance for the new material, with the offset back at zero from 0.25.
  EXPECT_EQ(a.OwnMaterial().Material(), "Plain");
  EXPECT_FALSE(a.OwnMaterial().HasFloat("_GradSpeed"));
  EXPECT_EQ(a.OwnMaterial().mainTextureOffset, Vec2(0));
}

TEST_F(MaterialTest, SettingValuesEachFrameAllocatesNothing) {
  MaterialInstance& m = Renderer("TestRibbon").OwnMaterial();
  // The instance is made and first written before the counter starts, so only the repeated writes
  // are counted.
  m.SetFloat("_GradSpeed", 0);
  testing::AllocationCounter allocations;
  for (int i = 0; i < 100; ++i) {
    m.mainTextureOffset.x += 0.01f;
    m.SetFloat("_GradSpeed", static_cast<float>(i));
    m.SetFloat("_GradOffset", 1);
  }
  EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(MaterialTest, CamerasRunTheirPostRenderPassesInOrderEachFrame) {
  SceneObject& o = Make("Camera");
  Camera& camera = o.AddComponent<Camera>();
  int calls = 0;
  Connection first = camera.AddPostRenderPass([&](RenderImage& image) {
    EXPECT_EQ(&image.GetCamera(), &camera);
    ++calls;
    // The name is too long for a string's inline storage, so recording it would allocate each
    // frame unless the camera reused what it already holds.
    image.Blit("A rather long material name, past any small buffer");
  });
  Connection second = camera.AddPostRenderPass([](RenderImage& image) { image.Blit("Second"); });
  Step();
  // Each Blit leaves one entry, in the order the passes were added.
  ASSERT_EQ(camera.LastPasses().size(), 2u);
  EXPECT_EQ(camera.LastPasses()[1], "Second");
  EXPECT_EQ(calls, 1);

  Step();  // the slots are reused
  {
    testing::AllocationCounter allocations;
    Step(10);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  // One call from each of the first two steps and ten from Step(10) make 12.
  EXPECT_EQ(calls, 12);

  // Disposing a connection removes just its own pass, so "Second" moves up to index 0.
  first.Dispose();
  Step();
  ASSERT_EQ(camera.LastPasses().size(), 1u);
  EXPECT_EQ(camera.LastPasses()[0], "Second");
  second.Dispose();
  Step();
  EXPECT_TRUE(camera.LastPasses().empty());
  EXPECT_EQ(camera.PostRenderPassCount(), 0u);
}

}  // namespace
}  // namespace platform
