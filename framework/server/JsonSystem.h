#pragma once
// The shared JSON facade: request parameters, server replies, game data and telemetry
// copies all go through one IJsonSystem, over the record descriptions of platform/serial.
//
//   json->PopulateObject(text, model);          // fills model in place; JsonError on failure
//   auto model = json->DeserializeObject<M>(text);
//   std::string text = json->SerializeObject(model);   // compact; floats keep a fraction
//   json->PopulateDictionary(models, incoming);  // merges, keeping the existing objects
//
// Reading: a member name is matched exactly, then ignoring case; members the target lacks
// are skipped; members the text lacks keep their values; lists are replaced, maps and
// records are filled in place; "$type" picks a type only among those registered with
// platform/serial's type registry. Malformed text and values that do not fit raise
// JsonError, a type of its own, and what was read before the error stays.
//
// Values held as "any value" (a call parameter that is a list, a map or a record) are
// written with their type: an object gets a first member "$type", a list becomes
// {"$type": ..., "$values": [...]}; numbers, texts and booleans get none.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/serial/Serial.h"

namespace platform::di {
class Container;
}

namespace framework {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Makes the object a JSON object is read into, for values declared as an interface (the
// clan member of a clan record, say).
class IJsonCreationConverterBase {
 public:
  virtual ~IJsonCreationConverterBase() = default;
  virtual std::type_index CreatedType() const = 0;
  // Create, as the read context hands it out.
  virtual std::shared_ptr<void> CreateErased(const platform::serial::Json& jObject) = 0;
};

template <class T>
class IJsonCreationConverter : public IJsonCreationConverterBase {
 public:
  // A new T chosen from the JSON object already read.
  virtual std::shared_ptr<T> Create(std::type_index objectType, const platform::serial::Json& jObject) = 0;
  const IJsonCreationConverter& Converter() const { return *this; }
};

template <class T>
class JsonCreationConverter : public IJsonCreationConverter<T> {
 public:
  std::type_index CreatedType() const final { return typeid(T); }
  std::shared_ptr<void> CreateErased(const platform::serial::Json& jObject) final {
    return this->Create(typeid(T), jObject);
  }
};

// The facade's read context: keys ignoring case after an exact miss, and the creation
// converters the facade was built with.
class JsonReadContext : public platform::serial::ReadContext {
 public:
  explicit JsonReadContext(const std::vector<std::shared_ptr<IJsonCreationConverterBase>>& creators)
      : _creators(&creators) {
    SetCaseInsensitiveKeys(true);
  }

  template <class T>
  IJsonCreationConverter<T>* CreatorOf() const {
    for (const auto& creator : *_creators)
      if (creator && creator->CreatedType() == typeid(T)) return static_cast<IJsonCreationConverter<T>*>(creator.get());
    return nullptr;
  }

  // The creation converter of the type makes it; null without one.
  std::shared_ptr<void> CreateInstance(std::type_index type, const platform::serial::Json& in) override {
    for (const auto& creator : *_creators)
      if (creator && creator->CreatedType() == type) return creator->CreateErased(in);
    return nullptr;
  }

 private:
  const std::vector<std::shared_ptr<IJsonCreationConverterBase>>* _creators;
};

class IJsonSystem {
 public:
  virtual ~IJsonSystem() = default;

  // A read context with the facade's settings.
  virtual std::unique_ptr<platform::serial::ReadContext> NewReadContext() const = 0;

  // Parses in linear time; JsonError with the line and column for malformed text.
  static platform::serial::Json Parse(std::string_view rawData);
  // JsonError with every message of a result that holds errors.
  static void ThrowOnError(const platform::serial::Result& result);

  template <class T>
  void PopulateObject(std::string_view rawData, T& target) const {
    const platform::serial::Json parsed = Parse(rawData);
    PopulateFromJson(parsed, target);
  }
  template <class T>
  void PopulateFromJson(const platform::serial::Json& value, T& target) const {
    auto context = NewReadContext();
    ThrowOnError(platform::serial::Populate(target, value, *context));
  }

  template <class T>
  T DeserializeObject(std::string_view rawData) const {
    T value{};
    PopulateObject(rawData, value);
    return value;
  }

  template <class T>
  std::string SerializeObject(const T& data) const {
    return platform::serial::WriteText(data);
  }

  // Merges `_deserialized` into `_data` in the order of `_deserialized`: a new key is
  // added; an existing entry is filled from the new value written without its null
  // members, so it stays the same object and keeps what the new value leaves null. No key
  // is removed; an error stops the merge and is raised.
  template <class Map>
  void PopulateDictionary(Map& _data, const Map& _deserialized) const;
};

// JSON over platform/serial with the creation converters bound in the container
// (IJsonCreationConverterBase, any number, in binding order).
class JsonSystem : public IJsonSystem {
 public:
  using Interfaces = std::tuple<IJsonSystem>;

  explicit JsonSystem(std::vector<std::shared_ptr<IJsonCreationConverterBase>> creators = {})
      : _creators(std::move(creators)) {}
  static std::shared_ptr<JsonSystem> Create(platform::di::Container& container);

  std::unique_ptr<platform::serial::ReadContext> NewReadContext() const override {
    return std::make_unique<JsonReadContext>(_creators);
  }

 private:
  std::vector<std::shared_ptr<IJsonCreationConverterBase>> _creators;
};

namespace detail {

template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

}  // namespace detail

template <class Map>
void IJsonSystem::PopulateDictionary(Map& _data, const Map& _deserialized) const {
  using Value = typename Map::mapped_type;
  for (const auto& [key, value] : _deserialized) {
    auto existing = _data.find(key);
    if (existing == _data.end()) {
      _data.emplace(key, value);
      continue;
    }
    platform::serial::WriteContext writeContext;
    writeContext.SetOmitNullMembers(true);
    if constexpr (detail::IsSharedPointer<Value>::value) {
      if (!existing->second || !value) {
        if (value) existing->second = value;
        continue;
      }
      PopulateFromJson(platform::serial::Write(*value, writeContext), *existing->second);
    } else {
      PopulateFromJson(platform::serial::Write(value, writeContext), existing->second);
    }
  }
}

// ---- values held as "any value" ----

// The "$type" name of a type: the scalars and containers below, and records that name
// themselves with `static constexpr std::string_view JSON_TYPE_NAME`.
template <class T, class Enable = void>
struct JsonTypeName {
  static std::string Get() {
    static_assert(
        requires { T::JSON_TYPE_NAME; }, "give the record a static constexpr JSON_TYPE_NAME");
    return std::string(T::JSON_TYPE_NAME);
  }
};
template <>
struct JsonTypeName<std::string> {
  static std::string Get() { return "String"; }
};
template <>
struct JsonTypeName<bool> {
  static std::string Get() { return "Boolean"; }
};
template <>
struct JsonTypeName<int32_t> {
  static std::string Get() { return "Int32"; }
};
template <>
struct JsonTypeName<int64_t> {
  static std::string Get() { return "Int64"; }
};
template <>
struct JsonTypeName<float> {
  static std::string Get() { return "Single"; }
};
template <>
struct JsonTypeName<double> {
  static std::string Get() { return "Double"; }
};
template <class E, class A>
struct JsonTypeName<std::vector<E, A>> {
  static std::string Get() { return "List<" + JsonTypeName<E>::Get() + ">"; }
};
template <class K, class V, class C, class A>
struct JsonTypeName<std::map<K, V, C, A>> {
  static std::string Get() { return "Dictionary<" + JsonTypeName<K>::Get() + "," + JsonTypeName<V>::Get() + ">"; }
};
template <class K, class V, class H, class E, class A>
struct JsonTypeName<std::unordered_map<K, V, H, E, A>> {
  static std::string Get() { return "Dictionary<" + JsonTypeName<K>::Get() + "," + JsonTypeName<V>::Get() + ">"; }
};

// The value as JSON held as "any value": with its type unless it is a number, a text or
// a boolean.
template <class T>
platform::serial::Json WriteAnyValue(const T& value) {
  platform::serial::Json written = platform::serial::Write(value);
  if (!written.is_array() && !written.is_object()) return written;
  platform::serial::Json typed = platform::serial::Json::object();
  platform::serial::AppendMember(typed, std::string(platform::serial::TYPE_KEY), JsonTypeName<T>::Get());
  if (written.is_array()) {
    platform::serial::AppendMember(typed, "$values", std::move(written));
  } else {
    for (auto& member : platform::serial::Members(written))
      platform::serial::AppendMember(typed, member.first, std::move(member.second));
  }
  return typed;
}

// ---- converters of the facade ----

// A pointer to T read through the facade's creation converter of T: a JSON object makes a
// new object by the converter's Create, then fills it by its keys. Written in its plain
// form. T's concrete types must be registered with platform/serial's type registry.
// Specialise platform::serial::Converter<std::shared_ptr<T>> as this to use it (a layer
// below the facade can name platform::serial::ContextCreatedPointer itself).
template <class T>
using CreationConvertedPointer = platform::serial::ContextCreatedPointer<T>;

}  // namespace framework

// Dates as whole Unix seconds, without any zone conversion; fractions are cut off.
template <class Duration>
struct platform::serial::Converter<std::chrono::time_point<std::chrono::system_clock, Duration>> {
  using Date = std::chrono::time_point<std::chrono::system_clock, Duration>;
  static void Write(const Date& value, Json& out, WriteContext&) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(value.time_since_epoch()).count();
    if (value.time_since_epoch() < Duration::zero()) throw framework::JsonError("Unix epoc starts January 1st, 1970");
    out = static_cast<int64_t>(seconds);
  }
  static void Read(const Json& in, Date& value, ReadContext& context) {
    if (!in.is_number_integer()) {
      context.Error("Unexpected token parsing date. Expected Integer, got " + TokenKind(in) + ".");
      return;
    }
    int64_t seconds = 0;
    if (!detail::ReadInteger(in, seconds, context)) return;
    value = Date(std::chrono::duration_cast<Duration>(std::chrono::seconds(seconds)));
  }
  static std::string TokenKind(const Json& in) {
    if (in.is_number_float()) return "Float";
    if (in.is_string()) return "String";
    if (in.is_boolean()) return "Boolean";
    if (in.is_object()) return "StartObject";
    if (in.is_array()) return "StartArray";
    return "Null";
  }
};
