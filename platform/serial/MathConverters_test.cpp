// Converters of the maths types of platform/core.
#include <gtest/gtest.h>

#include "platform/serial/Serial.h"

namespace platform::serial {
namespace {

// Q is built with w first, yet its JSON puts w last, so the expected text below has "w":1.0 at the
// end.
struct Shapes {
  Vec2 A{1, 2};
  Vec3 B{1, 2, 3};
  Vec4 C{1, 2, 3, 4};
  Quat Q{1, 0, 0, 0};  // w, x, y, z
  Color Tint{0.5f, 0.25f, 1, 1};
  // The line climbs from 0 to 2 over a time of 1, hence the tangents of 2.0 expected in both keys.
  AnimationCurve Curve = AnimationCurve::Linear(0, 0, 1, 2);
  static void Describe(Fields<Shapes>& f) {
    f("a", &Shapes::A);
    f("b", &Shapes::B);
    f("c", &Shapes::C);
    f("q", &Shapes::Q);
    f("tint", &Shapes::Tint);
    f("curve", &Shapes::Curve);
  }
};

TEST(MathConverters, VectorsQuaternionsColoursAndCurves) {
  Shapes s;
  EXPECT_EQ(WriteText(s),
            R"({"a":{"x":1.0,"y":2.0},"b":{"x":1.0,"y":2.0,"z":3.0},"c":{"x":1.0,"y":2.0,"z":3.0,"w":4.0},)"
            R"("q":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"tint":{"r":0.5,"g":0.25,"b":1.0,"a":1.0},)"
            R"("curve":{"keys":[{"time":0.0,"value":0.0,"inTangent":2.0,"outTangent":2.0},)"
            R"({"time":1.0,"value":2.0,"inTangent":2.0,"outTangent":2.0}]}})");

  // Mixes the accepted forms: "a" names only y and so keeps x at 1, "b" is an array, and "tint" is
  // text whose last two digits, 80 in hex, give an alpha of 128 / 255.
  Result r = PopulateText(s, R"({
    "a": {"y": 5},
    "b": [7, 8, 9],
    "q": {"x": 0.5, "y": 0.5, "z": 0.5, "w": 0.5},
    "tint": "#FF000080",
    "curve": {"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3, "inTangent": 1}]}
  })");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(s.A, Vec2(1, 5));
  EXPECT_EQ(s.B, Vec3(7, 8, 9));
  EXPECT_EQ(s.Q.w, 0.5f);
  EXPECT_EQ(s.Q.x, 0.5f);
  EXPECT_EQ(s.Tint, Color(1, 0, 0, 128 / 255.0f));
  ASSERT_EQ(s.Curve.Keys().size(), 2u);
  EXPECT_EQ(s.Curve.Keys()[1].time, 2.0f);
  EXPECT_EQ(s.Curve.Keys()[1].inTangent, 1.0f);
  EXPECT_FLOAT_EQ(s.Curve.Evaluate(0), 1.0f);
  EXPECT_FLOAT_EQ(s.Curve.Evaluate(2), 3.0f);

  // The object form changes only g; the red and the alpha come from the text read before.
  ASSERT_TRUE(PopulateText(s, R"({"tint":{"g":1}})").ok());
  EXPECT_EQ(s.Tint, Color(1, 1, 0, 128 / 255.0f));

  // Errors come in the order of this text, not of Describe, so tint leads. In "c" the y of 9 would
  // fit, but the x given as a string holds the whole vector back.
  Result bad = PopulateText(s, R"({"tint":"#GG0000","b":[1,2],"c":{"x":"1","y":9},"curve":{"keys":[{"time":"0"}]}})");
  EXPECT_EQ(bad.error(),
            "tint: invalid colour '#GG0000'; b: expected 3 numbers; c.x: expected number; curve.keys[0].time: expected number");
  EXPECT_EQ(s.C, Vec4(1, 2, 3, 4));  // nothing of a vector changes unless all of it reads
  EXPECT_EQ(s.Curve.Keys().size(), 2u);

  Shapes back;
  ASSERT_TRUE(PopulateText(back, WriteText(s)).ok());
  EXPECT_EQ(WriteText(back), WriteText(s));
}

TEST(MathConverters, ComponentsReadFromArraysAndNullsResetThem) {
  Vec2 v{3, 4};
  ASSERT_TRUE(PopulateText(v, "[5, 6]").ok());
  EXPECT_EQ(v, Vec2(5, 6));
  // The null sets x to 0, the absent y keeps its 6, and the unknown member causes no error.
  ASSERT_TRUE(PopulateText(v, R"({"x": null, "unknown": 1})").ok());
  EXPECT_EQ(v, Vec2(0, 6));
  EXPECT_EQ(PopulateText(v, "\"x\"").error(), "expected object");
  // No member has been entered at the top level, so the message carries no path.
  Color c;
  EXPECT_EQ(PopulateText(c, "[1, 0, 0, 1]").error(), "expected object");
  ASSERT_TRUE(PopulateText(c, "\"#336699\"").ok());
  EXPECT_EQ(c, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
}

}  // namespace
}  // namespace platform::serial

namespace platform::serial {
namespace {
TEST(MathConverters, RectBoundsAndPlaneRoundTrip) {
  struct Holder {
    Rect r{1, 2, 3, 4};
    Bounds b{{1, 2, 3}, {0.5f, 0.5f, 0.5f}};
    // Built from a normal and a point on the plane: the dot product of (0, 1, 0) and (0, 2, 0) is
    // 2, so n·p + d = 0 gives the distance of -2 checked below.
    Plane p{Vec3(0, 1, 0), Vec3(0, 2, 0)};
    static void Describe(Fields<Holder>& f) {
      f("r", &Holder::r);
      f("b", &Holder::b);
      f("p", &Holder::p);
    }
  } h;
  // Its defaults equal those of `h`, so they are cleared first; otherwise the comparisons would
  // hold even if nothing were read.
  Holder back;
  back.r = {};
  back.b = {};
  back.p = {};
  ASSERT_TRUE(PopulateText(back, WriteText(h)).ok());
  EXPECT_EQ(back.r, h.r);
  EXPECT_EQ(back.b.center, h.b.center);
  EXPECT_EQ(back.b.extents, h.b.extents);
  EXPECT_EQ(back.p.normal, h.p.normal);
  EXPECT_FLOAT_EQ(back.p.distance, -2);
  EXPECT_FALSE(PopulateText(back, R"({"b": 3})").ok());
  EXPECT_FALSE(PopulateText(back, R"({"p": {"distance": "far"}})").ok());
}
}  // namespace
}  // namespace platform::serial
