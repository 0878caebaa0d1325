#pragma once
// Part of Serial.h (include that): converters of the maths types of platform/core.
//   Vec2, Vec3, Vec4, Quat   {"x","y"[,"z"[,"w"]]}; reading also takes an array [x, y, ...]
//   Color                     {"r","g","b","a"}; reading also takes "#RRGGBB" or "#RRGGBBAA"
//   AnimationCurve            {"keys":[{"time","value","inTangent","outTangent"}, ...]}
//   Rect                      {"x","y","width","height"}
//   Bounds                    {"center":{...},"extents":{...}}
//   Plane                     {"normal":{...},"distance":d}, as n·p + d = 0
// Components absent from an object keep their value; the keys of a curve are replaced.
#include "platform/core/Math.h"
#include "platform/serial/Converter.h"

namespace platform::serial {

#define PLATFORM_SERIAL_DECLARE_CONVERTER(T)                        \
  template <>                                                        \
  struct Converter<T> {                                              \
    static void Write(const T& value, Json& out, WriteContext&);     \
    static void Read(const Json& in, T& value, ReadContext& context); \
  }

PLATFORM_SERIAL_DECLARE_CONVERTER(Vec2);
PLATFORM_SERIAL_DECLARE_CONVERTER(Vec3);
PLATFORM_SERIAL_DECLARE_CONVERTER(Vec4);
PLATFORM_SERIAL_DECLARE_CONVERTER(Quat);
PLATFORM_SERIAL_DECLARE_CONVERTER(Color);
PLATFORM_SERIAL_DECLARE_CONVERTER(CurveKey);
PLATFORM_SERIAL_DECLARE_CONVERTER(AnimationCurve);
PLATFORM_SERIAL_DECLARE_CONVERTER(Rect);
PLATFORM_SERIAL_DECLARE_CONVERTER(Bounds);
PLATFORM_SERIAL_DECLARE_CONVERTER(Plane);

#undef PLATFORM_SERIAL_DECLARE_CONVERTER

}  // namespace platform::serial
