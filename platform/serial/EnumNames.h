#pragma once
// Names of enum values, for enums written as names and for maps keyed by an enum.
//
// Register the names either by specialising EnumNames (anywhere the specialisation may
// be declared, for example at global scope):
//
//   template <> struct platform::serial::EnumNames<game::eKind> {
//     static constexpr EnumName<game::eKind> Names[] = {{game::eKind::MAGNET, "MAGNET"}, ...};
//   };
//
// or with the macro, at namespace scope in the enum's own namespace (found by ADL):
//
//   PLATFORM_SERIAL_ENUM_NAMES(eKind, MAGNET, COMPASS, LEVEL_UP)
//
// The macro takes enumerator names only (no "= value"); each is written as spelled.
// Reading accepts names case-sensitively and also numbers.
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"

namespace platform::serial {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

// Specialise with `static constexpr EnumName<E> Names[] = {...};`.
template <class E>
struct EnumNames {};

template <class E>
using EnumNameList = std::vector<EnumName<E>>;

namespace detail {

template <class E>
concept SpecialisedEnumNames = requires { EnumNames<E>::Names; };

template <class E>
concept AdlEnumNames = requires(E e) {
  { PlatformSerialEnumNames(e) } -> std::convertible_to<const EnumNameList<E>&>;
};

// Splits the stringified enumerator list of the macro.
template <class E, std::size_t N>
EnumNameList<E> SplitEnumNames(std::string_view text, const std::array<E, N>& values) {
  EnumNameList<E> out;
  out.reserve(N);
  std::size_t i = 0;
  while (!text.empty() && i < N) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\n' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\n' || item.back() == '\t')) item.remove_suffix(1);
    out.push_back({values[i++], item});
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

// Built once per enum: lookups both ways. Duplicate names or values are misuse.
template <class E>
class EnumTable {
 public:
  using Underlying = std::underlying_type_t<E>;

  static const EnumTable& Get() {
    static const EnumTable table;
    return table;
  }

  const std::string_view* NameOf(E value) const {
    auto it = _byValue.find(static_cast<Underlying>(value));
    return it == _byValue.end() ? nullptr : &it->second;
  }
  std::optional<E> ValueOf(std::string_view name) const {
    auto it = _byName.find(name);
    if (it == _byName.end()) return std::nullopt;
    return it->second;
  }
  std::span<const EnumName<E>> Entries() const { return _entries; }

 private:
  EnumTable() {
    if constexpr (SpecialisedEnumNames<E>) {
      for (const auto& entry : EnumNames<E>::Names) _entries.push_back({entry.value, std::string_view(entry.name)});
    } else {
      _entries = PlatformSerialEnumNames(E{});
    }
    for (const auto& entry : _entries) {
      if (!_byName.emplace(entry.name, entry.value).second)
        throw MisuseError("serial: enum name '" + std::string(entry.name) + "' registered twice");
      if (!_byValue.emplace(static_cast<Underlying>(entry.value), entry.name).second)
        throw MisuseError("serial: enum value of '" + std::string(entry.name) + "' registered twice");
    }
  }

  EnumNameList<E> _entries;
  std::unordered_map<std::string_view, E> _byName;
  std::unordered_map<Underlying, std::string_view> _byValue;
};

}  // namespace detail

template <class E>
concept NamedEnum = std::is_enum_v<E> && (detail::SpecialisedEnumNames<E> || detail::AdlEnumNames<E>);

// The registered name of `value`, or null when it has none (or the enum has no names).
template <class E>
const std::string_view* EnumToName(E value) {
  if constexpr (NamedEnum<E>) return detail::EnumTable<E>::Get().NameOf(value);
  else return nullptr;
}

// The value registered under `name` (case-sensitive).
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  if constexpr (NamedEnum<E>) return detail::EnumTable<E>::Get().ValueOf(name);
  else return std::nullopt;
}

}  // namespace platform::serial

#define PLATFORM_SERIAL_ENUM_NAMES(E, ...)                                                             \
  inline const ::platform::serial::EnumNameList<E>& PlatformSerialEnumNames(E) {                       \
    static const ::platform::serial::EnumNameList<E> list =                                             \
        ::platform::serial::detail::SplitEnumNames<E>(#__VA_ARGS__, [] {                                \
          using enum E;                                                                                 \
          return std::array{__VA_ARGS__};                                                               \
        }());                                                                                           \
    return list;                                                                                        \
  }
