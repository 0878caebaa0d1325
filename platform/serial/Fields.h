#pragma once
// Part of Serial.h (include that): one description per record.
//
//   struct Booster {
//     int Count = 0;
//     static void Describe(serial::Fields<Booster>& f) { f("count", &Booster::Count); }
//   };
//   struct Derived : Base {
//     int X = 0;
//     static void Describe(serial::Fields<Derived>& f) { f.Base<Base>(); f("x", &Derived::X); }
//   };
//
// The description is built once per type, lazily, and serves writing (keys in declaration
// order), population in place (members found by key through a hash index built once) and
// tools (Description<T>::Get().All() lists every field with its options).
//
// Options of a field:
//   NotSaved       neither written nor populated (still listed for tools)
//   KeepWhenNull   a JSON null leaves the member as it is, and a null value is left out of
//                  the output; without it a null resets the member to its default
//   Alias("old")   another key accepted on reading (a renamed member); may repeat
//   EnumAsName     enums in this member (containers included) are written as names
//   Range(lo, hi)  a number (or each part of a vector) outside [lo, hi] is a read error
//                  and leaves the member as it is
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/serial/Converter.h"

namespace platform::serial {

struct NotSavedOption {};
struct KeepWhenNullOption {};
struct EnumAsNameOption {};
inline constexpr NotSavedOption NotSaved{};
inline constexpr KeepWhenNullOption KeepWhenNull{};
inline constexpr EnumAsNameOption EnumAsName{};

struct Alias {
  constexpr explicit Alias(std::string_view key_) : key(key_) {}
  std::string_view key;
};

struct Range {
  constexpr Range(double low_, double high_) : low(low_), high(high_) {}
  double low, high;
};

struct FieldOptions {
  bool saved = true;
  bool keepWhenNull = false;
  bool enumAsName = false;
  std::vector<std::string> aliases;
  std::optional<Range> range;
};

// One described field of T.
template <class T>
class FieldInfo {
 public:
  virtual ~FieldInfo() = default;
  FieldInfo(const FieldInfo&) = delete;
  FieldInfo& operator=(const FieldInfo&) = delete;

  const std::string& Key() const { return _key; }
  const FieldOptions& Options() const { return _options; }
  const std::vector<std::string>& Aliases() const { return _options.aliases; }
  bool IsSaved() const { return _options.saved; }
  bool KeepsNull() const { return _options.keepWhenNull; }
  bool WritesEnumAsName() const { return _options.enumAsName; }
  virtual const std::type_info& MemberType() const = 0;

  // The member's value as JSON, whether it is saved or not.
  virtual void Write(const T& object, Json& out, WriteContext& context) const = 0;
  // Populates the member from `in` with the field's rules (null, KeepWhenNull).
  virtual void Read(const Json& in, T& object, ReadContext& context) const = 0;
  // Resets the member as a JSON null would without KeepWhenNull.
  virtual void Reset(T& object) const = 0;

 protected:
  FieldInfo(std::string key, FieldOptions options) : _key(std::move(key)), _options(std::move(options)) {}

 private:
  std::string _key;
  FieldOptions _options;
};

template <class T>
class Description;

namespace detail {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

template <class T, class M>
class MemberField final : public FieldInfo<T> {
 public:
  MemberField(std::string key, FieldOptions options, M T::*member)
      : FieldInfo<T>(std::move(key), std::move(options)), _member(member) {}

  const std::type_info& MemberType() const override { return typeid(M); }
  void Write(const T& object, Json& out, WriteContext& context) const override {
    EnumsAsNamesScope scope(context, this->WritesEnumAsName());
    WriteValue<M>(object.*_member, out, context);
  }
  void Read(const Json& in, T& object, ReadContext& context) const override {
    if (in.is_null() && this->KeepsNull()) return;
    if constexpr (std::is_arithmetic_v<M> || requires { M::length(); }) {
      if (const auto& range = this->Options().range) {
        M value = object.*_member;
        ReadValue<M>(in, value, context);
        if (!InRange(value, *range)) {
          context.Error("must be from " + Number(range->low) + " to " + Number(range->high));
          return;
        }
        object.*_member = value;
        return;
      }
    }
    ReadValue<M>(in, object.*_member, context);
  }
  void Reset(T& object) const override { ResetValue<M>(object.*_member); }

 private:
  static bool InRange(const M& value, const Range& range) {
    if constexpr (std::is_arithmetic_v<M>) {
      const double v = static_cast<double>(value);
      return v >= range.low && v <= range.high;  // false for NaN
    } else {
      for (int i = 0; i < M::length(); ++i)
        if (!(value[i] >= range.low && value[i] <= range.high)) return false;
      return true;
    }
  }
  static std::string Number(double v) {
    std::string text = std::to_string(v);
    if (v == std::floor(v) && std::abs(v) < 1e15) text = std::to_string(static_cast<long long>(v));
    return text;
  }

  M T::*_member;
};

// A field of a described base, seen through the derived type.
template <class T, class B>
class BaseField final : public FieldInfo<T> {
 public:
  explicit BaseField(const FieldInfo<B>& inner) : FieldInfo<T>(inner.Key(), inner.Options()), _inner(inner) {}

  const std::type_info& MemberType() const override { return _inner.MemberType(); }
  void Write(const T& object, Json& out, WriteContext& context) const override {
    _inner.Write(static_cast<const B&>(object), out, context);
  }
  void Read(const Json& in, T& object, ReadContext& context) const override {
    _inner.Read(in, static_cast<B&>(object), context);
  }
  void Reset(T& object) const override { _inner.Reset(static_cast<B&>(object)); }

 private:
  const FieldInfo<B>& _inner;  // lives in the base's description, built before ours
};

}  // namespace detail

// The builder handed to T::Describe.
template <class T>
class Fields {
 public:
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  // f("key", &T::Member, options...). The member may belong to a base of T.
  template <class M, class C, class... Options>
  Fields& operator()(std::string_view key, M C::*member, const Options&... options) {
    static_assert(!std::is_function_v<M>, "serial: describe data members, not member functions");
    static_assert(std::is_same_v<C, T> || std::is_base_of_v<C, T>, "serial: the member must belong to the record");
    FieldOptions collected;
    (Apply(collected, options), ...);
    _description.Add(std::make_unique<detail::MemberField<T, M>>(std::string(key), std::move(collected),
                                                                 static_cast<M T::*>(member)));
    return *this;
  }

  // Includes the fields of a described base, in its order, at this point.
  template <class B>
  Fields& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "serial: Base<B>() needs a base class of T");
    static_assert(Described<B>, "serial: Base<B>() needs a base with a static Describe(Fields<B>&)");
    for (const auto& field : Description<B>::Get().All())
      _description.Add(std::make_unique<detail::BaseField<T, B>>(*field));
    return *this;
  }

 private:
  friend class Description<T>;
  explicit Fields(Description<T>& description) : _description(description) {}

  static void Apply(FieldOptions& o, NotSavedOption) { o.saved = false; }
  static void Apply(FieldOptions& o, KeepWhenNullOption) { o.keepWhenNull = true; }
  static void Apply(FieldOptions& o, EnumAsNameOption) { o.enumAsName = true; }
  static void Apply(FieldOptions& o, const Alias& alias) { o.aliases.emplace_back(alias.key); }
  static void Apply(FieldOptions& o, const Range& range) { o.range = range; }

  Description<T>& _description;
};

// The cached description of a record: its fields in declaration order and an index from
// every key and alias to its field.
template <class T>
class Description {
 public:
  static const Description& Get() {
    static const Description description;
    return description;
  }

  const std::vector<std::unique_ptr<FieldInfo<T>>>& All() const { return _fields; }

  // The field read under `key` (its key or an alias), or null.
  const FieldInfo<T>* Find(std::string_view key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : it->second;
  }
  // The same ignoring ASCII case; the first field described under such a key wins.
  const FieldInfo<T>* FindIgnoreCase(std::string_view key) const {
    char small[64];
    std::string large;
    std::string_view lowered;
    if (key.size() <= sizeof(small)) {
      for (std::size_t i = 0; i < key.size(); ++i) small[i] = detail::AsciiLower(key[i]);
      lowered = std::string_view(small, key.size());
    } else {
      large.assign(key);
      for (char& c : large) c = detail::AsciiLower(c);
      lowered = large;
    }
    auto it = _lowerIndex.find(lowered);
    return it == _lowerIndex.end() ? nullptr : it->second;
  }

  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;

 private:
  friend class Fields<T>;

  Description() {
    Fields<T> builder(*this);
    T::Describe(builder);
  }

  void Add(std::unique_ptr<FieldInfo<T>> field) {
    const FieldInfo<T>* f = field.get();
    _fields.push_back(std::move(field));
    Index(f->Key(), f);
    for (const std::string& alias : f->Aliases()) Index(alias, f);
  }
  void Index(const std::string& key, const FieldInfo<T>* field) {
    if (!_index.emplace(std::string_view(key), field).second)
      throw MisuseError("serial: key '" + key + "' described twice in " + typeid(T).name());
    std::string lowered = key;
    for (char& c : lowered) c = detail::AsciiLower(c);
    if (_lowerIndex.count(lowered)) return;
    _lowerKeys.push_back(std::make_unique<std::string>(std::move(lowered)));
    _lowerIndex.emplace(std::string_view(*_lowerKeys.back()), field);
  }

  std::vector<std::unique_ptr<FieldInfo<T>>> _fields;
  std::unordered_map<std::string_view, const FieldInfo<T>*> _index;  // views into the fields' keys
  std::vector<std::unique_ptr<std::string>> _lowerKeys;
  std::unordered_map<std::string_view, const FieldInfo<T>*> _lowerIndex;  // views into _lowerKeys
};

namespace detail {

template <class T>
void WriteRecord(const T& object, Json& out, WriteContext& context) {
  const auto& fields = Description<T>::Get().All();
  if (!out.is_object()) out = Json::object();
  JsonMembers& members = Members(out);
  members.reserve(members.size() + fields.size());
  for (const auto& field : fields) {
    if (!field->IsSaved()) continue;
    members.emplace_back(field->Key(), nullptr);
    field->Write(object, members.back().second, context);
    if (members.back().second.is_null() && (field->KeepsNull() || context.OmitNullMembers())) members.pop_back();
  }
}

template <class T>
void ReadRecord(const Json& in, T& object, ReadContext& context) {
  if (!in.is_object()) {
    context.Error("expected object");
    return;
  }
  const auto& description = Description<T>::Get();
  for (const auto& [key, value] : Members(in)) {
    const FieldInfo<T>* field = description.Find(key);
    if (!field && context.CaseInsensitiveKeys()) field = description.FindIgnoreCase(key);
    if (!field || !field->IsSaved()) continue;  // unknown members are ignored
    auto scope = context.Enter(key);
    field->Read(value, object, context);
  }
}

// A record that cannot be assigned (a component, say) is reset field by field: each saved
// member to its default-constructed value, then, when the record can be default-constructed,
// populated from the written form of a default record, so it ends with the values a new
// record has.
template <class T>
void ResetRecord(T& object) {
  for (const auto& field : Description<T>::Get().All())
    if (field->IsSaved()) field->Reset(object);
  if constexpr (std::is_default_constructible_v<T>) {
    const T defaults{};
    WriteContext writeContext;
    Json written;
    WriteRecord(defaults, written, writeContext);
    ReadContext readContext;
    ReadRecord(written, object, readContext);
  }
}

}  // namespace detail

}  // namespace platform::serial
