/*
 * Checks the geometry, rating, polygon, curve, time and ballistic helpers against values that can
 * be worked out by hand. The helpers are static, so the cases call them directly and share no
 * fixture. Only the ballistic test creates an engine, because the launch angle depends on the
 * physics gravity; the angle checks instead count on there being no camera.
 */
#include "modules/guidance/camera/MathExtra.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/testing/LogCapture.h"

namespace modules::guidance {
namespace {

using platform::Plane;
using platform::Ray;
using platform::Vec2;
using platform::Vec3;

TEST(MathExtra, GroundPointIsAtThePlaneHeightEvenOffTheOrigin) {
  // The ray loses one unit of height for each unit it gains in x. At height h it stands at x = 1 +
  // (10 − h), which is 11, 9 and 14 for the three planes below.
  const Ray down{Vec3(1, 10, 2), glm::normalize(Vec3(1, -1, 0))};
  struct Case {
    Plane plane;
    float height;
  };
  // With a vertical normal only the y of the plane's point matters: (5, −3, 7) gives d = 3 and so
  // the height −3.
  const Case cases[] = {
      {Plane(), 0.0f},
      {Plane(Vec3(0, 1, 0), Vec3(0, 2, 0)), 2.0f},   // n·p + d = 0 with d = −2
      {Plane(Vec3(0, 1, 0), Vec3(5, -3, 7)), -3.0f},
  };
  for (const Case& c : cases) {
    auto p = MathExtra::GetPointInPlane(down, c.plane);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->y, c.height, 1e-5f);
    EXPECT_NEAR(p->x, 1 + (10 - c.height), 1e-4f);  // 45 degrees down
    EXPECT_NEAR(p->z, 2, 1e-5f);
    EXPECT_NEAR(c.plane.GetDistanceToPoint(*p), 0, 1e-4f);
  }
  // A level ray at height 5 never comes down to height 0.
  EXPECT_FALSE(MathExtra::GetPointInPlane(Ray{Vec3(0, 5, 0), Vec3(1, 0, 0)}, Plane()).has_value());
}

TEST(MathExtra, RatingsAndAngles) {
  EXPECT_EQ(MathExtra::EloCalculator(1000, 1000), std::make_pair(10, 10));
  // Whatever the rounding, the two shares must add up to the whole stake; the pairs run from a gap
  // of one point to a gap of 3000.
  for (auto [local, opponent] : std::vector<std::pair<int, int>>{{1000, 1200}, {1500, 900}, {1000, 1001}, {0, 3000}}) {
    auto [won, lost] = MathExtra::EloCalculator(local, opponent);
    EXPECT_EQ(won + lost, MathExtra::eloEnJuego) << local << " vs " << opponent;
  }
  // The lower rated player has more to win than the higher rated one.
  EXPECT_GT(MathExtra::EloCalculator(1000, 1400).first, MathExtra::EloCalculator(1400, 1000).first);

  // The candidates for 10 are −350, 10 and 370. Their distances from 350 are 700, 340 and 20, so
  // 370 wins although it lies outside one turn.
  EXPECT_FLOAT_EQ(MathExtra::AnguloMasCercano(350, 10), 370);
  EXPECT_FLOAT_EQ(MathExtra::AnguloMasCercano(10, 350), -10);
  EXPECT_FLOAT_EQ(MathExtra::AnguloMasCercano(10, 20), 20);

  EXPECT_NEAR(MathExtra::Angle2D(Vec3(0, 1, 0)), 90, 1e-4f);  // no camera: world right
  EXPECT_NEAR(MathExtra::Angle2D(Vec3(0, -1, 0)), -90, 1e-4f);
  // A zero vector has no direction; the result must still be a plain 0.
  EXPECT_EQ(MathExtra::Angle2D(Vec3(0)), 0);
}

TEST(MathExtra, NumbersFromCenterToEdgeRepeatTheMiddleAndStopAtTheLeftEdge) {
  auto collect = [](int start, int end) {
    std::vector<int> out;
    for (int n : MathExtra::NumbersFromCenterToEdge(start, end)) out.push_back(n);
    return out;
  };
  EXPECT_EQ(collect(0, 4), (std::vector<int>{2, 2, 1, 3, 0, 4}));
  // The middle of 0 and 3 is 1.5, cut to 1. After 0 and 2 the left side would be −1, so the walk
  // ends and 3 is never given.
  EXPECT_EQ(collect(0, 3), (std::vector<int>{1, 1, 0, 2}));
  EXPECT_EQ(collect(-3, -1), (std::vector<int>{-2, -2, -3, -1}));
  EXPECT_EQ(collect(5, 5), (std::vector<int>{5, 5}));
  EXPECT_TRUE(collect(3, 1).empty());  // the middle is already left of start
  auto numbers = MathExtra::NumbersFromCenterToEdge(0, 4);
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.end()), std::vector<int>(numbers.begin(), numbers.end()));
}

TEST(MathExtra, Polygons) {
  const std::vector<Vec2> clockwise{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  const Vec2 c = MathExtra::GetCentroid(clockwise);
  EXPECT_NEAR(c.x, 1, 1e-5f);
  EXPECT_NEAR(c.y, 1, 1e-5f);
  // The same square listed backwards runs anticlockwise, for which the result is zero and not (1,
  // 1).
  EXPECT_EQ(MathExtra::GetCentroid({clockwise.rbegin(), clockwise.rend()}), Vec2(0));
  EXPECT_EQ(MathExtra::GetCentroid({}), Vec2(0));

  EXPECT_TRUE(MathExtra::PolyContainsPoint(clockwise, {1, 1}));
  EXPECT_FALSE(MathExtra::PolyContainsPoint(clockwise, {3, 1}));
  EXPECT_FALSE(MathExtra::PolyContainsPoint({}, {0, 0}));
}

TEST(MathExtra, LinesAndSegments) {
  Vec3 hit;
  EXPECT_TRUE(MathExtra::LineToLineIntersection(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(3, -2, 0), Vec3(0, 1, 0), hit));
  EXPECT_TRUE(platform::math::Approximately(hit, Vec3(3, 0, 0)));
  EXPECT_FALSE(MathExtra::LineToLineIntersection(Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 0, 0), hit));  // parallel
  // The variable still held (3, 0, 0) from the first call, so this shows that a failed call clears
  // it.
  EXPECT_EQ(hit, Vec3(0));
  EXPECT_FALSE(MathExtra::LineToLineIntersection(Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), hit));  // skew

  const Vec3 a(0, 0, 0), b(4, 0, 0);
  // The projection of this point falls at −2 / 4 = −0.5 of the segment and is held at a; the next
  // one falls at 9 / 4 and is held at b.
  EXPECT_EQ(MathExtra::PuntoCercanoEnLinea(a, b, Vec3(-2, 1, 0)), a);
  EXPECT_EQ(MathExtra::PuntoCercanoEnLinea(a, b, Vec3(9, 1, 0)), b);
  EXPECT_TRUE(platform::math::Approximately(MathExtra::PuntoCercanoEnLinea(a, b, Vec3(1, 3, 0)), Vec3(1, 0, 0)));
  // A segment of no length has no direction to project on, so its single point is the answer.
  EXPECT_EQ(MathExtra::PuntoCercanoEnLinea(a, a, Vec3(1, 3, 0)), a);
}

TEST(MathExtra, CurvesSortingAndTime) {
  EXPECT_NEAR(MathExtra::Parabola(Vec3(0), Vec3(2, 0, 0), 3, 0.5f).y, 3, 1e-5f);
  EXPECT_NEAR(MathExtra::SemiParabola(Vec3(0), Vec3(2, 0, 0), 4, 0.5f).y, 1, 1e-5f);
  EXPECT_NEAR(MathExtra::Parabola(Vec3(0), Vec3(2, 0, 0), 3, 2.0f).x, 4, 1e-5f);  // t unclamped

  // 1.239 × 100 = 123.9 is cut to 123; rounding would give 124. A lower y gives a higher order, as
  // the next line shows.
  EXPECT_EQ(MathExtra::getSortingOrder(1.239f), 10000 - 123);
  EXPECT_EQ(MathExtra::getSortingOrder(-0.5f), 10050);
  // The sprite height is taken off y first: 2 − 0.5 = 1.5, hence 150.
  EXPECT_EQ(MathExtra::getSortingOrderBase(Vec3(0, 2, 0), 0.5f), 10000 - 150);

  // Before the start the raw share would be (200 − 50) / 100 = 1.5, which is clamped.
  EXPECT_FLOAT_EQ(MathExtra::GetTimeLeftPercentage(100, 200, 50), 1);
  EXPECT_FLOAT_EQ(MathExtra::GetTimeLeftPercentage(100, 200, 250), 0);
  EXPECT_FLOAT_EQ(MathExtra::GetTimeLeftPercentage(100, 200, 175), 0.25f);
  EXPECT_FLOAT_EQ(MathExtra::GetTimeLapsedPercentage(100, 200, 175), 0.75f);
  EXPECT_FLOAT_EQ(MathExtra::GetTimeLeftPercentage(100, 100, 99), 1);  // equal dates: a step, no division
  EXPECT_FLOAT_EQ(MathExtra::GetTimeLapsedPercentage(100, 100, 100), 1);
}

TEST(MathExtra, BallisticPathUnderTheWorldsGravity) {
  platform::Engine engine;  // gravity (0, −9.81, 0)
  {
    platform::testing::LogCapture log;
    // A speed of 5 carries at most 25 / 9.81, about 2.5 units, on level ground.
    EXPECT_EQ(MathExtra::BallisticPath(Vec3(0), Vec3(100, 0, 0), 5), 0);
    EXPECT_TRUE(log.Contains("No Solution"));
  }
  // In reach at 45 degrees exactly: v² = g x.
  const float v = std::sqrt(9.81f * 10);
  // The target lies at the very limit of reach, where the square root in the angle formula is near
  // zero and magnifies rounding; hence the wide tolerance.
  EXPECT_NEAR(MathExtra::BallisticPath(Vec3(0), Vec3(10, 0, 0), v), 45, 0.05f);
  // The lob over a target above the start: an angle upwards, not a mirrored one.
  EXPECT_NEAR(MathExtra::BallisticPath(Vec3(0), Vec3(5, 2, 0), 12), 79.2f, 0.1f);
  EXPECT_EQ(MathExtra::BallisticPath(Vec3(0), Vec3(0, 1, 0), 12), 90);
}

}  // namespace
}  // namespace modules::guidance
