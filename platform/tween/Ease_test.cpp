#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include "platform/tween/TweenFixture.h"

namespace platform::tween {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
  float overshoot = -1;  // -1: the ease's default
  float period = 0;
};

TEST(Eases, KeyPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      // circ: quarter circles
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      // back: t²((s+1)t − s) with s = 1.70158 pulls back first, the out form overshoots
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutBack, 0.5f, 0.875f, 0},  // no overshoot leaves a cubic
      {Ease::OutBack, 0.5f, 1.25f, 3},
      // elastic: amplitude 1, period 0.3 of the duration; a peak at t = 0.15
      {Ease::OutElastic, 0.15f, 1.3535534f},
      {Ease::OutElastic, 0.3f, 0.875f},
      {Ease::InElastic, 0.85f, -0.3535534f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      // flash: two steps by default, to the end and back
      {Ease::Flash, 0.25f, 0.5f},
      {Ease::Flash, 0.5f, 1.0f},
      {Ease::Flash, 0.75f, 0.5f},
      {Ease::Flash, 1.0f, 0.0f},
      {Ease::Flash, 1.0f, 1.0f, 3},
      {Ease::Flash, 0.5f, 0.5f, 3},
      // weighted: with period 1 the first of three peaks reaches a third
      {Ease::Flash, 1.0f / 3.0f, 1.0f / 3.0f, 3, 1},
      {Ease::Flash, 1.0f, 1.0f, 3, 1},
  };
  for (const EaseCase& c : cases) {
    const float overshoot = c.overshoot < 0 ? DefaultOvershoot(c.ease) : c.overshoot;
    EXPECT_NEAR(Evaluate(c.ease, c.t, overshoot, c.period), c.expected, 1e-5f)
        << ToString(c.ease) << " at " << c.t << " overshoot " << overshoot;
  }
}

TEST(Eases, EndsAreExactAndTimeIsClamped) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0, DefaultOvershoot(e)), 0.0f) << ToString(e);
    EXPECT_EQ(Evaluate(e, 1, DefaultOvershoot(e)), 1.0f) << ToString(e);
    EXPECT_EQ(Evaluate(e, 1.5f, DefaultOvershoot(e)), 1.0f) << ToString(e);
    EXPECT_EQ(Evaluate(e, -0.5f, DefaultOvershoot(e)), 0.0f) << ToString(e);
  }
}

TEST(Eases, ContentNamesThemAsSpelled) {
  for (int i = 0; i <= static_cast<int>(Ease::Curve); ++i) {
    const Ease e = static_cast<Ease>(i);
    const std::string_view* name = serial::EnumToName(e);
    ASSERT_NE(name, nullptr) << ToString(e);
    EXPECT_EQ(*name, ToString(e));
    EXPECT_EQ(serial::EnumFromName<Ease>(*name), e);
  }
}

TEST(Eases, CurveEaseReadsTheCurveAndHoldsItsEnds) {
  const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(Evaluate(Ease::Curve, 0.25f, 0, 0, &curve), 0.15625f, 1e-5f);  // 3t² − 2t³
  EXPECT_NEAR(Evaluate(Ease::Curve, 0.5f, 0, 0, &curve), 0.5f, 1e-5f);
  EXPECT_EQ(Evaluate(Ease::Curve, 2.0f, 0, 0, &curve), 1.0f);
  EXPECT_EQ(Evaluate(Ease::Curve, 0.4f, 0, 0, nullptr), 0.4f);  // no curve: linear
}

// The default is written down once: DEFAULT_EASE; a tween that sets no ease uses it.
class DefaultEase : public TweenTest {};

TEST_F(DefaultEase, IsOutQuadForTweensAndLinearForSequences) {
  EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
  EXPECT_FLOAT_EQ(DEFAULT_OVERSHOOT, 1.70158f);

  To([this] { return value; }, [this](float v) { value = v; }, 100.0f, 1.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 75.0f);  // OutQuad(0.5)

  float inner = 0;
  Sequence s = NewSequence();
  s.Append(To([&] { return inner; }, [&](float v) { inner = v; }, 100.0f, 1.0f).SetEase(Ease::Linear));
  Frames(2);
  EXPECT_FLOAT_EQ(inner, 50.0f);  // the sequence adds no ease of its own
}

TEST_F(DefaultEase, OvershootAndCurveAreSetPerTween) {
  float a = 0, b = 0;
  To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::OutBack, 3);
  To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(AnimationCurve::Linear(0, 0, 1, 2));
  Frames(2);
  EXPECT_NEAR(a, 1.25f, 1e-5f);
  EXPECT_NEAR(b, 1.0f, 1e-5f);  // the curve's value at t = 0.5 is 1
}

}  // namespace
}  // namespace platform::tween
