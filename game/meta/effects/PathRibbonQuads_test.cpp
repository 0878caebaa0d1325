// The ribbon's numbers: curve sampling, both resamplings, the mitre offsets, the three
// triangulations and their flipped orders, both UV channels, degenerate paths, the
// overlay child, and a rebuild into the same buffers.
#include "game/meta/effects/PathRibbonQuads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::Vec3;
using Mode = PathRibbonQuads::TriangulationMode;

// Each ribbon lives on its own scene object. Tests read the finished mesh through GetMesh, so they
// cover the whole build from path to triangles and not just single steps.
class RibbonTest : public platform::testing::EngineTest {
 protected:
  // A ribbon over the given points as they stand: no smoothing, every point kept.
  PathRibbonQuads& Ribbon(std::vector<Vec3> points, Mode mode = Mode::FixedDiagonal, bool flip = false) {
    platform::SceneObject& o = Make("Ribbon");
    // The object is off while the component is added and set up, so OnEnabled, which builds the
    // mesh, first runs at SetActive(true) with these points and settings instead of the defaults.
    o.SetActive(false);
    PathRibbonQuads& r = o.AddComponent<PathRibbonQuads>();
    r.useChildrenAsPath = false;
    r.localPoints = std::move(points);
    r.smoothCatmullRom = false;
    // With a limit this small, points lying units apart are all kept by the adaptive resampling.
    // The tests rely on it: vertices 2i and 2i + 1 then belong to point i of the list given.
    r.maxSegmentLength = 0.001f;
    r.triangulation = mode;
    r.flipNormals = flip;
    o.SetActive(true);
    return r;
  }
  // Half the distance between the left and right vertex of point i.
  static float Offset(const PathRibbonQuads& r, size_t i) {
    const auto& v = r.GetMesh()->Vertices();
    return glm::distance(v[2 * i], v[2 * i + 1]) * 0.5f;
  }
};

TEST(RibbonSteps, TwoControlPointsGiveSeventeenCurvePointsAndTheAdaptiveKeepsEveryHalfUnit) {
  std::vector<Vec3> curve, kept;
  // One segment of 16 samples gives 16 + 1 points, because the end point is added to the samples.
  PathRibbonQuads::SampleCatmullRom({Vec3(0), Vec3(4, 2, 0)}, std::max(2, 8 * 2), 0.5f, curve);
  ASSERT_EQ(curve.size(), 17u);
  EXPECT_EQ(curve.back(), Vec3(4, 2, 0));
  // Sample 8 of 16 is halfway, where a height going from 0 to 2 is 1.
  EXPECT_NEAR(curve[8].y, 1, 1e-5f);  // the height runs straight
  PathRibbonQuads::ResampleAdaptive(curve, 0.5f, 8, kept);
  EXPECT_EQ(kept.front(), curve.front());
  EXPECT_EQ(kept.back(), curve.back());
  // The loop stops short of the last point: that one is the path's end, kept however near it lies
  // to the point before. The 1e-4 allows for rounding.
  for (size_t i = 1; i + 1 < kept.size(); ++i) EXPECT_GE(glm::distance(kept[i], kept[i - 1]), 0.5f - 1e-4f);

  // Tension 1: no tangents, so the x of the middle sample is the middle.
  PathRibbonQuads::SampleCatmullRom({Vec3(0), Vec3(4, 0, 0), Vec3(4, 0, 4)}, 2, 1, curve);
  // Two samples per segment put curve[1] at t = 0.5 of the first segment, where zero tangents
  // leave the mean of 0 and 4.
  EXPECT_NEAR(curve[1].x, 2, 1e-5f);
}

TEST(RibbonSteps, UniformResamplingOfAFourUnitLineTakesEveryHalfUnitAndTheEnd) {
  std::vector<Vec3> out;
  PathRibbonQuads::ResampleUniform({Vec3(0), Vec3(0, 0, 4)}, 0.5f, out);
  // 4 / 0.5 = 8 steps and the start make 9 points; the end falls on the last step and must not be
  // added twice.
  ASSERT_EQ(out.size(), 9u);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i].z, 0.5f * static_cast<float>(i), 1e-5f);
  PathRibbonQuads::ResampleUniform({Vec3(1)}, 0.5f, out);  // too short: unchanged
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(RibbonTest, MitreOffsetsOfAStraightARightAngleASharpTurnAndAReversal) {
  const float w = 1;  // half of the default width 2
  const float turn = glm::radians(170.0f);
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    float middle;
  };
  // A join's offset is the half width divided by the cosine of half the turn: 1 / cos 45° is about
  // 1.41 for the right angle. At 170 degrees 1 / cos 85° would be about 11.5, so maxMiter holds it
  // at 2. A full reversal has no finite mitre and falls back to the plain half width.
  const Case cases[] = {
      {"straight", {Vec3(0), Vec3(2, 0, 0), Vec3(4, 0, 0)}, w},
      {"right angle", {Vec3(0), Vec3(2, 0, 0), Vec3(2, 0, 2)}, w / std::cos(glm::radians(45.0f))},
      {"170 degrees", {Vec3(0), Vec3(2, 0, 0), Vec3(2 + 2 * std::cos(turn), 0, 2 * std::sin(turn))}, 2 * w},
      {"reversal", {Vec3(0), Vec3(2, 0, 0), Vec3(0.5f, 0, 0)}, w},
  };
  for (const Case& c : cases) {
    PathRibbonQuads& r = Ribbon(c.points);
    // Checked with an ASSERT because Offset indexes the vertices without a bounds check of its
    // own.
    ASSERT_EQ(r.GetMesh()->Vertices().size(), 6u) << c.name;
    EXPECT_NEAR(Offset(r, 0), w, 1e-5f) << c.name;
    EXPECT_NEAR(Offset(r, 1), c.middle, 1e-4f) << c.name;
    EXPECT_NEAR(Offset(r, 2), w, 1e-5f) << c.name;
    for (const Vec3& v : r.GetMesh()->Vertices()) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.z)) << c.name;
    engine.DestroyNow(r.Owner());
  }
  // Points on one spot: the fallbacks keep every number finite.
  PathRibbonQuads& r = Ribbon({Vec3(1, 0, 1), Vec3(1, 0, 1), Vec3(1, 2, 1)});
  // The first segment has no length and the second runs straight up, so neither gives a horizontal
  // direction to lay the band's sides across.
  for (const Vec3& v : r.GetMesh()->Vertices()) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
}

TEST_F(RibbonTest, TheThreeTriangulationsAndTheirFlippedOrders) {
  const std::vector<Vec3> turning{Vec3(0), Vec3(2, 0, 0), Vec3(2, 0, 2)};
  struct Case {
    Mode mode;
    bool flip;
    std::vector<int> firstQuad;
  };
  // Vertices 0 and 1 are the sides of point 0, 2 and 3 those of point 1. The fixed diagonal runs
  // 0-3, the one chosen by this turn 1-2. SplitCenter puts centre vertices after the six side
  // vertices, 6 for point 0 and 7 for point 1, and makes two triangles on each side of the centre
  // line. Flipping swaps the last two indices of each triangle, which reverses its winding.
  const Case cases[] = {
      {Mode::FixedDiagonal, false, {0, 1, 3, 0, 3, 2}},
      {Mode::FixedDiagonal, true, {0, 3, 1, 0, 2, 3}},
      {Mode::FlipByTurn, false, {0, 1, 2, 1, 3, 2}},  // +X then +Z: a turn above 0
      {Mode::FlipByTurn, true, {0, 2, 1, 1, 2, 3}},
      {Mode::SplitCenter, false, {0, 6, 7, 0, 7, 2, 6, 1, 3, 6, 3, 7}},
      {Mode::SplitCenter, true, {0, 7, 6, 0, 2, 7, 6, 3, 1, 6, 7, 3}},
  };
  for (const Case& c : cases) {
    PathRibbonQuads& r = Ribbon(turning, c.mode, c.flip);
    const auto& t = r.GetMesh()->Triangles();
    // The path has two segments, so the list goes on after the first quad; the ASSERT keeps the
    // range compared below inside it.
    ASSERT_GE(t.size(), c.firstQuad.size());
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + static_cast<long>(c.firstQuad.size())), c.firstQuad)
        << static_cast<int>(c.mode) << (c.flip ? " flipped" : "");
    // The normals must turn over together with the winding, or the lighting would disagree with
    // the visible face.
    EXPECT_EQ(r.GetMesh()->Normals()[0].y, c.flip ? -1 : 1);
    engine.DestroyNow(r.Owner());
  }
}

TEST_F(RibbonTest, UvChannelZeroCountsRepeatsAlongTheBandAndChannelOneRunsFromZeroToOne) {
  PathRibbonQuads& r = Ribbon({Vec3(0), Vec3(0, 0, 4)});
  // Ribbon has already built the mesh, so the new setting shows only after Rebuild. 4 units at 0.5
  // repeats each put the far end at u = 2.
  r.uvRepsPerUnit = 0.5f;
  r.Rebuild();
  const auto& uv0 = r.GetMesh()->Uv0();
  const auto& uv1 = r.GetMesh()->Uv1();
  ASSERT_EQ(uv0.size(), 4u);
  EXPECT_EQ(uv0[0], platform::Vec2(0, 0));
  EXPECT_EQ(uv0[1], platform::Vec2(0, 1));
  EXPECT_EQ(uv0[2], platform::Vec2(2, 0));
  EXPECT_EQ(uv1[2], platform::Vec2(1, 0));
  EXPECT_EQ(uv1[3], platform::Vec2(1, 1));
  EXPECT_FLOAT_EQ(r.LastTotalLength(), 4);

  r.uvUMode = PathRibbonQuads::UvUAxisMode::PerSide;  // each edge by its own length
  r.localPoints = {Vec3(0), Vec3(2, 0, 0), Vec3(2, 0, 2)};
  r.Rebuild();
  // Vertices 4 and 5 are the two sides of the last point. With the mitred corner the inner edge is
  // 1 + 1 = 2 units long and the outer 3 + 3 = 6, so their u values differ; measured on the centre
  // line both would be equal.
  const auto& per = r.GetMesh()->Uv0();
  EXPECT_NE(per[4].x, per[5].x);
}

TEST_F(RibbonTest, DegeneratePathsGiveAnEmptyMeshAndTheOverlayComesAndGoes) {
  PathRibbonQuads& r = Ribbon({});
  EXPECT_TRUE(r.GetMesh()->Empty());
  r.localPoints = {Vec3(1)};
  r.Rebuild();
  EXPECT_TRUE(r.GetMesh()->Empty());
  r.localPoints = {Vec3(0), Vec3(0, 0, 1)};
  r.Rebuild();
  // Two points are the least that make a band: two triangles, six indices.
  EXPECT_EQ(r.GetMesh()->Triangles().size(), 6u);  // one quad

  r.overlayEnabled = true;
  r.overlayMaterial = "Glow";
  r.Refresh();
  platform::SceneObject* overlay = r.Owner().FindChild(PathRibbonQuads::OVERLAY_NAME);
  ASSERT_NE(overlay, nullptr);
  // The overlay's filter holds the band's own mesh, not a copy that would have to be kept in step.
  EXPECT_EQ(overlay->GetComponent<platform::MeshFilter>()->mesh.get(), r.GetMesh());
  r.overlayEnabled = false;
  r.Refresh();
  // The child is looked for after a frame has run, so a removal put off to the frame's end counts
  // as well.
  Step();
  EXPECT_EQ(r.Owner().FindChild(PathRibbonQuads::OVERLAY_NAME), nullptr);
}

TEST_F(RibbonTest, EachFrameTheTextureScrollsAndTheGradientFollowsOnTheBandAndItsOverlay) {
  auto declared = std::make_shared<platform::MaterialDefinition>();
  declared->floats = {{PathRibbonQuads::GRADIENT_SPEED, 0}, {PathRibbonQuads::GRADIENT_OFFSET, 0}};
  // Registered before the ribbon and its renderers name "TestGradient", so that both materials
  // declare the two gradient values the ribbon sets.
  platform::Resources::Override<platform::MaterialDefinition>("Materials/TestGradient", declared);
  PathRibbonQuads& r = Ribbon({Vec3(0), Vec3(0, 0, 4)});  // 4 units long
  r.uvRepsPerUnit = 2;
  r.uvScrollSpeed = 0.5f;
  r.linkGradientToUVScroll = true;
  r.gradientOffset = 0.25f;
  r.overlayEnabled = true;
  r.overlayMaterial = "TestGradient";
  r.overlayCopyUVScroll = true;
  r.Refresh();
  // The band's renderer arrives after Refresh, so the frame update has to pick it up without
  // another rebuild.
  platform::MeshRenderer& band = r.Owner().AddComponent<platform::MeshRenderer>();
  band.material = "TestGradient";
  auto* overlay = r.Owner().FindChild(PathRibbonQuads::OVERLAY_NAME)->GetComponent<platform::MeshRenderer>();

  StepSeconds(1);
  for (const platform::MaterialInstance* m : {&band.OwnMaterial(), &overlay->OwnMaterial()}) {
    // 0.5 repeats a second for one second; the tolerance covers frames that don't add up to
    // exactly a second.
    EXPECT_NEAR(m->mainTextureOffset.x, 0.5f, 0.02f);
    // The band holds 2 × 4 = 8 repeats, so a scroll of 0.5 repeats a second is 0.0625 of its
    // length.
    EXPECT_FLOAT_EQ(m->GetFloat(PathRibbonQuads::GRADIENT_SPEED), 0.5f / (2 * 4));  // band lengths a second
    EXPECT_FLOAT_EQ(m->GetFloat(PathRibbonQuads::GRADIENT_OFFSET), 0.25f);
  }
  EXPECT_EQ(r.GradientSpeed(), 0.5f / 8);
  r.linkGradientToUVScroll = false;
  r.gradientScrollSpeed = 3;
  EXPECT_EQ(r.GradientSpeed(), 3);

  // Without the copies the overlay keeps its values; nothing is allocated frame to frame.
  r.overlayCopyUVScroll = r.overlayCopyGradient = false;
  const float overlayOffset = overlay->OwnMaterial().mainTextureOffset.x;
  {
    // The counter has a scope of its own, so only the thirty frames are counted and not the checks
    // after them.
    platform::testing::AllocationCounter allocations;
    Step(30);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  EXPECT_EQ(overlay->OwnMaterial().mainTextureOffset.x, overlayOffset);
  // The overlay still has the linked speed of 0.0625 from before, while the band has taken the new
  // 3.
  EXPECT_FLOAT_EQ(overlay->OwnMaterial().GetFloat(PathRibbonQuads::GRADIENT_SPEED), 0.5f / 8);
  EXPECT_FLOAT_EQ(band.OwnMaterial().GetFloat(PathRibbonQuads::GRADIENT_SPEED), 3);
  // From about 0.5 the band must gain over 0.2 repeats, which is 0.4 seconds of scrolling.
  EXPECT_GT(band.OwnMaterial().mainTextureOffset.x, 0.7f);
  // The override sits in a static cache, so it is dropped here to keep it from other tests.
  platform::Resources::ClearCache();
}

TEST_F(RibbonTest, ARebuildOfTheSamePathUsesTheSameBuffers) {
  PathRibbonQuads& r = Ribbon({Vec3(-4, 0, -2), Vec3(-2, 0, 0), Vec3(2, 0, 0), Vec3(4, 0, -1)});
  r.smoothCatmullRom = true;
  r.maxSegmentLength = 0.5f;
  // Smoothing was off in the first build, so this one may still grow the lists. Counting starts
  // after it, when every buffer has the size the same path needs again.
  r.Rebuild();
  platform::testing::AllocationCounter allocations;
  r.Rebuild();
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace game
