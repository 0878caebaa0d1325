/*
 * Checks the maths helpers by their results, each test on its own with no shared state. Rotations
 * are mostly compared by where they send an axis or by the angle between them, since a quaternion
 * and its negation are the same turn.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Math, EulerAppliesZThenXThenY) {
  Vec3 f = math::Euler(0, 90, 0) * math::FORWARD;
  EXPECT_TRUE(math::Approximately(f, {1, 0, 0}));
  Vec3 down = math::Euler(90, 0, 0) * math::FORWARD;
  EXPECT_TRUE(math::Approximately(down, {0, -1, 0}));
  // Z first, then X: rolling right does not change where forward points after pitch.
  Quat q = math::Euler(30, 45, 60);
  // The rightmost factor of a quaternion product acts first, so the Z turn stands last.
  Quat expected = math::AngleAxis(45, math::UP) * math::AngleAxis(30, math::RIGHT) * math::AngleAxis(60, math::FORWARD);
  EXPECT_NEAR(math::AngleDeg(q, expected), 0.0f, 1e-3f);
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 10, 5}, {45, 180, 90}};
  for (const Vec3& e : cases) {
    Vec3 back = math::EulerAngles(math::Euler(e));
    // Several angle triples can name one rotation, so the rebuilt rotations are compared, not the
    // angles.
    EXPECT_NEAR(math::AngleDeg(math::Euler(back), math::Euler(e)), 0.0f, 1e-2f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Math, RoundHalfEven) {
  const std::pair<float, float> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (auto [in, out] : cases) EXPECT_EQ(math::RoundHalfEven(in), out) << in;
}

TEST(Math, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(math::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(math::Approximately(1.0f, 1.001f));
  // This gap is wider than the 0.001 rejected above, yet only about 5e-7 of the values' size.
  EXPECT_TRUE(math::Approximately(100000.0f, 100000.05f));
  EXPECT_TRUE(math::Approximately(0.0f, 0.0f));
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, x = 0;
  float last = 0;
  for (int i = 0; i < 200; ++i) {
    // v carries the speed between steps; 200 steps of 0.02 give 4 seconds, over thirteen smooth
    // times, to settle.
    x = math::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
    EXPECT_GE(x, last);
    EXPECT_LE(x, 10.0f);
    last = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-2f);
}

TEST(Math, LookRotationFacesForward) {
  Quat q = math::LookRotation({1, 0, 0});
  EXPECT_TRUE(math::Approximately(q * math::FORWARD, {1, 0, 0}));
  EXPECT_TRUE(math::Approximately(q * math::UP, {0, 1, 0}));
  EXPECT_EQ(math::LookRotation({0, 0, 0}), math::Identity());
}

TEST(AnimationCurve, HermiteThroughKeysAndClamped) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(lin.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(lin.Evaluate(3), 4);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // With flat ends the cubic is 3t^2 - 2t^3, which gives 0.028 at 0.1.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(Color, ParsesHtml) {
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#FF000080", c));
  EXPECT_FLOAT_EQ(c.r, 1);
  // 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
  EXPECT_FALSE(Color::TryParseHtml("red", c));
  EXPECT_FALSE(Color::TryParseHtml("#12345", c));
}

}  // namespace
}  // namespace platform
