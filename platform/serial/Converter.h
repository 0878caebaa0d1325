#pragma once
// Part of Serial.h (include that): the Converter extension point and the converters of
// the standard types.
//
// Converter<T> writes a T into a Json and populates an existing T from a Json. It is
// specialisable from outside:
//
//   template <> struct platform::serial::Converter<MyType> {
//     static void Write(const MyType&, Json&, WriteContext&);
//     static void Read(const Json&, MyType&, ReadContext&);   // never handed a null
//     static void Reset(MyType&);                              // optional: what a null does
//   };
//
// A type can also carry its own `static void ReadJson(const Json&, T&, ReadContext&)` and
// `static void WriteJson(const T&, Json&, WriteContext&)`, or describe its fields with
// `static void Describe(Fields<T>&)` (Fields.h).
//
// Read leaves the value as it was where the input does not fit (each error is recorded in
// the context with its path); what is replaced whole (a scalar, a vector, a new map entry,
// a new pointee) is replaced only when it was read without error.
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/serial/Context.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"
#include "platform/serial/Json.h"

namespace platform::serial {

// A record that describes its fields once.
template <class T>
concept Described = requires { static_cast<void (*)(Fields<T>&)>(&T::Describe); };

// A type with its own converter functions (exact signatures, so a base's are not taken).
template <class T>
concept HasReadJson = requires { static_cast<void (*)(const Json&, T&, ReadContext&)>(&T::ReadJson); };
template <class T>
concept HasWriteJson = requires { static_cast<void (*)(const T&, Json&, WriteContext&)>(&T::WriteJson); };

namespace detail {

template <class>
inline constexpr bool ALWAYS_FALSE = false;

template <class T>
void WriteRecord(const T& object, Json& out, WriteContext& context);
template <class T>
void ReadRecord(const Json& in, T& object, ReadContext& context);
template <class T>
void ResetRecord(T& object);

template <class T>
concept HasConverterReset = requires(T& value) { Converter<T>::Reset(value); };

// What a JSON null does to a value: the converter's Reset, else the default-constructed
// value, else (a record that cannot be assigned) each described field reset.
template <class T>
void ResetValue(T& value) {
  if constexpr (HasConverterReset<T>) {
    Converter<T>::Reset(value);
  } else if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
    value = T{};
  } else if constexpr (Described<T>) {
    ResetRecord(value);
  } else {
    static_assert(ALWAYS_FALSE<T>, "serial: cannot reset this type on a JSON null; give its Converter a Reset");
  }
}

template <class T>
void WriteValue(const T& value, Json& out, WriteContext& context) {
  Converter<T>::Write(value, out, context);
}

// Reads a nested value: a null resets it, anything else goes to the converter.
template <class T>
void ReadValue(const Json& in, T& value, ReadContext& context) {
  if (in.is_null()) ResetValue(value);
  else Converter<T>::Read(in, value, context);
}

// Reads a value that replaces the target whole: into a fresh copy first, assigned only
// when it was read without error.
template <class T>
bool ReadFresh(const Json& in, T& fresh, ReadContext& context) {
  const std::size_t before = context.ErrorCount();
  ReadValue(in, fresh, context);
  return context.ErrorCount() == before;
}

// Sets whether enums are written as names for as long as it lives.
class EnumsAsNamesScope {
 public:
  EnumsAsNamesScope(WriteContext& context, bool asNames) : _context(context), _previous(context.EnumsAsNames()) {
    _context.SetEnumsAsNames(asNames);
  }
  ~EnumsAsNamesScope() { _context.SetEnumsAsNames(_previous); }
  EnumsAsNamesScope(const EnumsAsNamesScope&) = delete;
  EnumsAsNamesScope& operator=(const EnumsAsNamesScope&) = delete;

 private:
  WriteContext& _context;
  bool _previous;
};

// The double nearest to the shortest decimal that reads back as `value`, so that 0.1f is
// written "0.1" and still reads back exactly.
double FloatToJsonDouble(float value);

template <class I>
bool ReadInteger(const Json& in, I& value, ReadContext& context) {
  using Limits = std::numeric_limits<I>;
  if (in.is_number_unsigned()) {
    const auto u = in.get_ref<const Json::number_unsigned_t&>();
    if (u > static_cast<std::uint64_t>(Limits::max())) {
      context.Error("number " + std::to_string(u) + " out of range");
      return false;
    }
    value = static_cast<I>(u);
    return true;
  }
  if (in.is_number_integer()) {
    const auto s = in.get_ref<const Json::number_integer_t&>();
    bool inRange;
    if constexpr (std::is_signed_v<I>) {
      inRange = s >= static_cast<std::int64_t>(Limits::min()) && s <= static_cast<std::int64_t>(Limits::max());
    } else {
      inRange = s >= 0 && static_cast<std::uint64_t>(s) <= static_cast<std::uint64_t>(Limits::max());
    }
    if (!inRange) {
      context.Error("number " + std::to_string(s) + " out of range");
      return false;
    }
    value = static_cast<I>(s);
    return true;
  }
  if (in.is_number_float()) {
    context.Error("expected integer, got " + in.dump());
    return false;
  }
  context.Error("expected number");
  return false;
}

}  // namespace detail

// Described records and types with their own ReadJson/WriteJson.
template <class T, class Enable>
struct Converter {
  static void Write(const T& value, Json& out, WriteContext& context) {
    if constexpr (HasWriteJson<T>) {
      T::WriteJson(value, out, context);
    } else if constexpr (Described<T>) {
      detail::WriteRecord(value, out, context);
    } else {
      static_assert(detail::ALWAYS_FALSE<T>,
                    "serial: no Converter for this type: give it a static Describe(Fields<T>&), static "
                    "ReadJson/WriteJson, or specialise platform::serial::Converter");
    }
  }
  static void Read(const Json& in, T& value, ReadContext& context) {
    if constexpr (HasReadJson<T>) {
      T::ReadJson(in, value, context);
    } else if constexpr (Described<T>) {
      detail::ReadRecord(in, value, context);
    } else {
      static_assert(detail::ALWAYS_FALSE<T>,
                    "serial: no Converter for this type: give it a static Describe(Fields<T>&), static "
                    "ReadJson/WriteJson, or specialise platform::serial::Converter");
    }
  }
};

template <>
struct Converter<bool> {
  static void Write(const bool& value, Json& out, WriteContext&) { out = value; }
  static void Read(const Json& in, bool& value, ReadContext& context) {
    if (in.is_boolean()) value = in.get<bool>();
    else context.Error("expected boolean");
  }
};

template <class I>
struct Converter<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static void Write(const I& value, Json& out, WriteContext&) {
    if constexpr (std::is_signed_v<I>) out = static_cast<std::int64_t>(value);
    else out = static_cast<std::uint64_t>(value);
  }
  static void Read(const Json& in, I& value, ReadContext& context) { detail::ReadInteger(in, value, context); }
};

template <class F>
struct Converter<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static void Write(const F& value, Json& out, WriteContext&) {
    if constexpr (std::is_same_v<F, float>) out = detail::FloatToJsonDouble(value);
    else out = static_cast<double>(value);
  }
  static void Read(const Json& in, F& value, ReadContext& context) {
    if (!in.is_number()) {
      context.Error("expected number");
      return;
    }
    const double d = in.get<double>();
    if constexpr (!std::is_same_v<F, double> && std::numeric_limits<F>::max() < std::numeric_limits<double>::max()) {
      if (d > static_cast<double>(std::numeric_limits<F>::max()) || d < -static_cast<double>(std::numeric_limits<F>::max())) {
        context.Error("number " + in.dump() + " out of range");
        return;
      }
    }
    value = static_cast<F>(d);
  }
};

template <>
struct Converter<std::string> {
  static void Write(const std::string& value, Json& out, WriteContext&) { out = value; }
  static void Read(const Json& in, std::string& value, ReadContext& context) {
    if (in.is_string()) value = in.get_ref<const std::string&>();
    else context.Error("expected string");
  }
};

// Raw JSON is kept as it is.
template <>
struct Converter<Json> {
  static void Write(const Json& value, Json& out, WriteContext&) { out = value; }
  static void Read(const Json& in, Json& value, ReadContext&) { value = in; }
};

// Enums: numbers, or names where the field asks for them (EnumAsName) and the enum has
// names. Reading accepts both.
template <class E>
struct Converter<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Underlying = std::underlying_type_t<E>;

  static void Write(const E& value, Json& out, WriteContext& context) {
    if (context.EnumsAsNames()) {
      if (const std::string_view* name = EnumToName(value)) {
        out = std::string(*name);
        return;
      }
    }
    Converter<Underlying>::Write(static_cast<Underlying>(value), out, context);
  }
  static void Read(const Json& in, E& value, ReadContext& context) {
    if (in.is_string()) {
      const std::string& name = in.get_ref<const std::string&>();
      if (auto found = EnumFromName<E>(name)) value = *found;
      else context.Error("unknown name '" + name + "'");
      return;
    }
    if (!in.is_number()) {
      context.Error("expected name or number");
      return;
    }
    Underlying raw{};
    if (detail::ReadInteger(in, raw, context)) value = static_cast<E>(raw);
  }
};

// Vectors are replaced whole.
template <class T, class A>
struct Converter<std::vector<T, A>> {
  static void Write(const std::vector<T, A>& value, Json& out, WriteContext& context) {
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(value.size());
    for (const auto& item : value) {
      items.emplace_back();
      detail::WriteValue<T>(item, items.back(), context);
    }
  }
  static void Read(const Json& in, std::vector<T, A>& value, ReadContext& context) {
    if (!in.is_array()) {
      context.Error("expected array");
      return;
    }
    const auto& items = in.get_ref<const Json::array_t&>();
    const std::size_t before = context.ErrorCount();
    std::vector<T, A> fresh;
    fresh.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto scope = context.Enter(i);
      T item{};
      detail::ReadValue(items[i], item, context);
      fresh.push_back(std::move(item));
    }
    if (context.ErrorCount() == before) value = std::move(fresh);
  }
};

template <class T>
struct Converter<std::optional<T>> {
  static void Write(const std::optional<T>& value, Json& out, WriteContext& context) {
    if (value) detail::WriteValue(*value, out, context);
    else out = nullptr;
  }
  static void Read(const Json& in, std::optional<T>& value, ReadContext& context) {
    if (value) {
      detail::ReadValue(in, *value, context);
      return;
    }
    T fresh{};
    if (detail::ReadFresh(in, fresh, context)) value = std::move(fresh);
  }
};

// Map keys are JSON member names: strings as they are, integers in decimal, enums by
// name (a value without a name in decimal).
template <class K, class Enable = void>
struct MapKey {
  static_assert(detail::ALWAYS_FALSE<K>, "serial: map keys must be strings, integers or enums");
};

template <>
struct MapKey<std::string> {
  static std::string ToString(const std::string& key) { return key; }
  static bool FromString(const std::string& text, std::string& key, ReadContext&) {
    key = text;
    return true;
  }
};

template <class I>
struct MapKey<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string ToString(const I& key) { return std::to_string(key); }
  static bool FromString(const std::string& text, I& key, ReadContext& context) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, key);
    if (ec == std::errc::result_out_of_range) {
      context.Error("key out of range");
      return false;
    }
    if (ec != std::errc() || ptr != end || text.empty()) {
      context.Error("expected integer key");
      return false;
    }
    return true;
  }
};

template <class E>
struct MapKey<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Underlying = std::underlying_type_t<E>;
  static std::string ToString(const E& key) {
    if (const std::string_view* name = EnumToName(key)) return std::string(*name);
    return std::to_string(static_cast<Underlying>(key));
  }
  static bool FromString(const std::string& text, E& key, ReadContext& context) {
    if (auto found = EnumFromName<E>(text)) {
      key = *found;
      return true;
    }
    const char* end = text.data() + text.size();
    Underlying raw{};
    auto [ptr, ec] = std::from_chars(text.data(), end, raw);
    if (ec == std::errc() && ptr == end && !text.empty()) {
      key = static_cast<E>(raw);
      return true;
    }
    context.Error("unknown name '" + text + "'");
    return false;
  }
};

namespace detail {

// Maps are filled entry by entry: an existing entry is populated in place (a record stays
// the same object), a new key is added when its value reads without error, no entry is
// removed. Written members are appended without the linear duplicate check.
template <class Map>
struct MapConverter {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;

  static void Write(const Map& value, Json& out, WriteContext& context) {
    out = Json::object();
    JsonMembers& members = Members(out);
    members.reserve(value.size());
    for (const auto& [key, item] : value) {
      members.emplace_back(MapKey<Key>::ToString(key), nullptr);
      WriteValue<Value>(item, members.back().second, context);
    }
  }

  static void Read(const Json& in, Map& value, ReadContext& context) {
    // Peers whose JSON writer cannot tell an empty map from an empty list send "[]".
    if (in.is_array() && in.empty()) return;
    if (!in.is_object()) {
      context.Error("expected object");
      return;
    }
    for (const auto& [text, item] : Members(in)) {
      auto scope = context.Enter(text);
      if constexpr (std::is_same_v<Key, std::string>) {
        auto it = value.find(text);
        if (it != value.end()) {
          ReadValue(item, it->second, context);
          continue;
        }
        Value fresh{};
        if (ReadFresh(item, fresh, context)) value.emplace(text, std::move(fresh));
      } else {
        Key key{};
        if (!MapKey<Key>::FromString(text, key, context)) continue;
        auto it = value.find(key);
        if (it != value.end()) {
          ReadValue(item, it->second, context);
          continue;
        }
        Value fresh{};
        if (ReadFresh(item, fresh, context)) value.emplace(std::move(key), std::move(fresh));
      }
    }
  }
};

}  // namespace detail

template <class K, class V, class C, class A>
struct Converter<std::map<K, V, C, A>> : detail::MapConverter<std::map<K, V, C, A>> {};

template <class K, class V, class H, class E, class A>
struct Converter<std::unordered_map<K, V, H, E, A>> : detail::MapConverter<std::unordered_map<K, V, H, E, A>> {};

// Written and read in the text's own order.
template <class V>
struct Converter<platform::OrderedMap<V>> : detail::MapConverter<platform::OrderedMap<V>> {};

}  // namespace platform::serial
