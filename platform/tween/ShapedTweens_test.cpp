#include "platform/tween/ShapedTweens.h"

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/tween/TweenFixture.h"

namespace platform::tween {
namespace {

using ShapedTweens = TweenTest;

TEST_F(ShapedTweens, JumpRisesInEqualHopsAndLandsExactlyOnTheEnd) {
  struct Case {
    int hops;
    float at;  // seconds into a 1 s linear jump of height 2 from (1,0,1) to (5,0,1)
    Vec3 expected;
  };
  const Case cases[] = {
      {1, 0.25f, {2, 1.5f, 1}},  // a quarter of one arc: 4·¼·¾ of the height
      {1, 0.5f, {3, 2, 1}},      // the top
      {2, 0.25f, {2, 2, 1}},     // the top of the first of two arcs
      {2, 0.5f, {3, 0, 1}},      // between two arcs: on the track
      {0, 0.5f, {3, 2, 1}},      // fewer than one hop jumps once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hops " << c.hops << " at " << c.at);
    Transform& t = Make("jumper").GetTransform();
    t.SetPosition({1, 0, 1});
    Tween jump = Jump(t, {5, 0, 1}, 2, c.hops, 1).SetEase(Ease::Linear);
    Frames(static_cast<int>(c.at / STEP));
    EXPECT_TRUE(math::Approximately(t.Position(), c.expected)) << t.Position().x << "," << t.Position().y;
    Frames(4);
    EXPECT_EQ(t.Position(), Vec3(5, 0, 1));
    EXPECT_FALSE(jump.IsActive());
  }
}

TEST_F(ShapedTweens, JumpFollowsItsEaseReadsItsStartWhenItStartsAndDiesWithItsTransform) {
  SceneObject& o = Make("jumper");
  Transform& t = o.GetTransform();
  Tween jump = Jump(t, {4, 0, 0}, 1, 1, 1).SetEase(Ease::OutQuad);
  t.SetPosition({2, 0, 0});  // moved before the tween starts: the jump starts from here
  Frames(1);
  // OutQuad at a quarter: 1 - 0.75² = 0.4375 of the way, and the arc at that progress.
  const float p = 0.4375f;
  EXPECT_TRUE(math::Approximately(t.Position(), {2 + 2 * p, 4 * p * (1 - p), 0}));
  EXPECT_TRUE(IsTweening(t));
  engine.DestroyNow(o);
  Frames(1);  // killed before it writes into the destroyed transform
  EXPECT_FALSE(jump.IsActive());
}

TEST_F(ShapedTweens, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
  Transform& t = Make("icon").GetTransform();
  t.SetLocalScale(Vec3(2));
  // Two half swings over 1 s, sampled at quarters: forward, back on the start, backward.
  Tween punch = PunchScale(t, Vec3(1, 0.5f, 0), 1, 2, 1);
  Frames(1);
  const float fade = 0.75f;  // 1 - p at p = 0.25, where sin(2·pi·p) = 1
  EXPECT_TRUE(math::Approximately(t.LocalScale(), {2 + fade, 2 + 0.5f * fade, 2}));
  Frames(2);
  EXPECT_TRUE(math::Approximately(t.LocalScale(), {2 - 0.25f, 2 - 0.125f, 2}));
  Frames(1);
  EXPECT_EQ(t.LocalScale(), Vec3(2));
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(ShapedTweens, PunchScaleWithoutElasticityNeverShrinksBelowTheStart) {
  Transform& t = Make("icon").GetTransform();
  PunchScale(t, Vec3(0.95f), 1, 10, 0);
  float smallest = 1;
  for (int i = 0; i < 40; ++i) {
    Step(1, 0.025f);
    smallest = std::min(smallest, t.LocalScale().x);
  }
  EXPECT_FLOAT_EQ(smallest, 1);
  EXPECT_EQ(t.LocalScale(), Vec3(1));
}

}  // namespace
}  // namespace platform::tween
