/*
 * Reads and writes the maths types as JSON, for the most part through a list that pairs each key
 * with a pointer to its float. WriteComponents turns such a list into an object; ReadComponents
 * reads into a local buffer and copies it back only when the context gained no error meanwhile.
 * Bounds and Plane pass their vectors to the Vec3 converter and treat their members separately, so
 * one can change while the other fails. AnimationCurve hands its keys to the vector converter,
 * which relies on the CurveKey converter here.
 */
#include "platform/serial/MathConverters.h"

#include <string>
#include <string_view>

namespace platform::serial {
namespace {

// The pointer leads into the caller's object or into a local copy of it, so a list must not
// outlive what it points at.
struct Component {
  std::string_view key;
  float* value;
};

// The order of the list becomes the order of the members in the JSON.
void WriteComponents(const Component* components, std::size_t count, Json& out) {
  // The float converter gets a default context: settings of the caller's context do not reach the
  // components.
  WriteContext context;
  out = Json::object();
  JsonMembers& members = Members(out);
  members.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Appends without searching for the key, so a list must not name one twice.
    members.emplace_back(std::string(components[i].key), nullptr);
    Converter<float>::Write(*components[i].value, members.back().second, context);
  }
}

// An object of named components (absent ones keep their value, unknown ones are ignored)
// or an array of exactly `count` numbers. Nothing changes unless all of it reads.
void ReadComponents(const Json& in, const Component* components, std::size_t count, ReadContext& context) {
  // Room for four floats: a larger `count` would run past the end.
  float fresh[4];
  // Starting from the current values is what keeps absent components: {3, 4} read from {"x": 5}
  // becomes {5, 4}.
  for (std::size_t i = 0; i < count; ++i) fresh[i] = *components[i].value;
  // The context may already hold errors of other members, so only growth from here on counts as a
  // failure of this value.
  const std::size_t before = context.ErrorCount();
  if (in.is_object()) {
    for (const auto& [key, value] : Members(in)) {
      for (std::size_t i = 0; i < count; ++i) {
        if (key != components[i].key) continue;
        auto scope = context.Enter(key);
        // A null member resets its component to 0; a null inside an array goes to the float
        // converter instead.
        if (value.is_null()) fresh[i] = 0;
        else Converter<float>::Read(value, fresh[i], context);
        break;
      }
    }
  } else if (in.is_array()) {
    const auto& items = in.get_ref<const Json::array_t&>();
    if (items.size() != count) {
      context.Error("expected " + std::to_string(count) + " numbers");
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      auto scope = context.Enter(i);
      Converter<float>::Read(items[i], fresh[i], context);
    }
  } else {
    context.Error("expected object");
    return;
  }
  // One bad component discards the good ones too: {"x":"1","y":9} changes neither x nor y.
  if (context.ErrorCount() != before) return;
  for (std::size_t i = 0; i < count; ++i) *components[i].value = fresh[i];
}

// Fills the first V::length() entries, which may be at most four; a Vec2 gets x and y. The keys
// are views into a string literal, so they stay valid after the return.
template <class V>
void VectorComponents(V& value, Component (&components)[4]) {
  constexpr std::string_view NAMES = "xyzw";
  for (int i = 0; i < V::length(); ++i) components[i] = {NAMES.substr(i, 1), &value[i]};
}

template <class V>
void WriteVector(const V& value, Json& out) {
  // Component needs a mutable float pointer, which a const value cannot give; the copy lives until
  // the writing is done.
  V copy = value;
  Component components[4]{};
  VectorComponents(copy, components);
  WriteComponents(components, V::length(), out);
}

template <class V>
void ReadVector(const Json& in, V& value, ReadContext& context) {
  Component components[4]{};
  VectorComponents(value, components);
  ReadComponents(in, components, V::length(), context);
}

}  // namespace

void Converter<Vec2>::Write(const Vec2& value, Json& out, WriteContext&) { WriteVector(value, out); }
void Converter<Vec2>::Read(const Json& in, Vec2& value, ReadContext& context) { ReadVector(in, value, context); }
void Converter<Vec3>::Write(const Vec3& value, Json& out, WriteContext&) { WriteVector(value, out); }
void Converter<Vec3>::Read(const Json& in, Vec3& value, ReadContext& context) { ReadVector(in, value, context); }
void Converter<Vec4>::Write(const Vec4& value, Json& out, WriteContext&) { WriteVector(value, out); }
void Converter<Vec4>::Read(const Json& in, Vec4& value, ReadContext& context) { ReadVector(in, value, context); }

void Converter<Quat>::Write(const Quat& value, Json& out, WriteContext&) {
  Quat copy = value;
  const Component components[] = {{"x", &copy.x}, {"y", &copy.y}, {"z", &copy.z}, {"w", &copy.w}};
  WriteComponents(components, 4, out);
}
// An array is taken in list order, so it reads as [x, y, z, w], with w last.
void Converter<Quat>::Read(const Json& in, Quat& value, ReadContext& context) {
  const Component components[] = {{"x", &value.x}, {"y", &value.y}, {"z", &value.z}, {"w", &value.w}};
  ReadComponents(in, components, 4, context);
}

void Converter<Rect>::Write(const Rect& value, Json& out, WriteContext&) {
  Rect copy = value;
  const Component components[] = {{"x", &copy.x}, {"y", &copy.y}, {"width", &copy.width}, {"height", &copy.height}};
  WriteComponents(components, 4, out);
}
void Converter<Rect>::Read(const Json& in, Rect& value, ReadContext& context) {
  const Component components[] = {{"x", &value.x}, {"y", &value.y}, {"width", &value.width}, {"height", &value.height}};
  ReadComponents(in, components, 4, context);
}

void Converter<Bounds>::Write(const Bounds& value, Json& out, WriteContext& context) {
  out = Json::object();
  Converter<Vec3>::Write(value.center, out["center"], context);
  Converter<Vec3>::Write(value.extents, out["extents"], context);
}
// A failing "extents" does not undo a "center" already read. A null for either is an error, as the
// Vec3 converter takes only an object or an array.
void Converter<Bounds>::Read(const Json& in, Bounds& value, ReadContext& context) {
  if (!in.is_object()) {
    context.Error("expected object");
    return;
  }
  if (auto it = in.find("center"); it != in.end()) {
    auto scope = context.Enter("center");
    Converter<Vec3>::Read(*it, value.center, context);
  }
  if (auto it = in.find("extents"); it != in.end()) {
    auto scope = context.Enter("extents");
    Converter<Vec3>::Read(*it, value.extents, context);
  }
}

void Converter<Plane>::Write(const Plane& value, Json& out, WriteContext& context) {
  out = Json::object();
  Converter<Vec3>::Write(value.normal, out["normal"], context);
  out["distance"] = value.distance;
}
// Both members are stored as they come: naming only one leaves the other alone, and neither is
// recomputed from the other.
void Converter<Plane>::Read(const Json& in, Plane& value, ReadContext& context) {
  if (!in.is_object()) {
    context.Error("expected object");
    return;
  }
  if (auto it = in.find("normal"); it != in.end()) {
    auto scope = context.Enter("normal");
    Converter<Vec3>::Read(*it, value.normal, context);
  }
  if (auto it = in.find("distance"); it != in.end()) {
    auto scope = context.Enter("distance");
    // Integers pass as well as fractions, but null is an error here, unlike in a component list.
    if (it->is_number()) value.distance = it->get<float>();
    else context.Error("expected number");
  }
}

void Converter<Color>::Write(const Color& value, Json& out, WriteContext&) {
  Color copy = value;
  const Component components[] = {{"r", &copy.r}, {"g", &copy.g}, {"b", &copy.b}, {"a", &copy.a}};
  WriteComponents(components, 4, out);
}
void Converter<Color>::Read(const Json& in, Color& value, ReadContext& context) {
  if (in.is_string()) {
    const std::string& text = in.get_ref<const std::string&>();
    // Parsed into a local, so text that does not parse leaves `value` alone.
    Color parsed;
    if (Color::TryParseHtml(text.c_str(), parsed)) value = parsed;
    else context.Error("invalid colour '" + text + "'");
    return;
  }
  // Refused here because ReadComponents would otherwise accept four numbers.
  if (in.is_array()) {
    context.Error("expected object");
    return;
  }
  const Component components[] = {{"r", &value.r}, {"g", &value.g}, {"b", &value.b}, {"a", &value.a}};
  ReadComponents(in, components, 4, context);
}

void Converter<CurveKey>::Write(const CurveKey& value, Json& out, WriteContext&) {
  CurveKey copy = value;
  const Component components[] = {
      {"time", &copy.time}, {"value", &copy.value}, {"inTangent", &copy.inTangent}, {"outTangent", &copy.outTangent}};
  WriteComponents(components, 4, out);
}
void Converter<CurveKey>::Read(const Json& in, CurveKey& value, ReadContext& context) {
  if (in.is_array()) {
    context.Error("expected object");
    return;
  }
  const Component components[] = {
      {"time", &value.time}, {"value", &value.value}, {"inTangent", &value.inTangent}, {"outTangent", &value.outTangent}};
  ReadComponents(in, components, 4, context);
}

void Converter<AnimationCurve>::Write(const AnimationCurve& value, Json& out, WriteContext& context) {
  out = Json::object();
  Converter<std::vector<CurveKey>>::Write(value.Keys(), AppendMember(out, "keys"), context);
}
void Converter<AnimationCurve>::Read(const Json& in, AnimationCurve& value, ReadContext& context) {
  if (!in.is_object()) {
    context.Error("expected object");
    return;
  }
  const Json* keys = FindMember(in, "keys");
  // Without "keys" the curve stays as it is, and no error is noted.
  if (!keys) return;
  auto scope = context.Enter(std::string_view("keys"));
  detail::ReadValue(*keys, value.Keys(), context);
}

}  // namespace platform::serial
