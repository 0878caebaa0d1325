#pragma once
// Enumerations written as classes, so a game can extend them and server texts parse
// into them: every value is a shared named instance of a class derived from
// EnumBaseType. Values are numbered in the order they are made, with one counter for
// all enumeration types together (the numbers identify values within a run; they are
// never stored or sent); names are upper-cased.
//
//   class ItemType : public EnumBaseType {
//    public:
//     using EnumBaseType::EnumBaseType;
//     static const ItemType NONE, CHEST;
//     static std::span<const EnumField> DeclaredFields();   // {"NONE", &NONE}, {"CHEST", &CHEST}
//     const EnumBaseType& GetDefaultValue() const override { return NONE; }
//   };
//   const ItemType& chest = EnumBaseType::Parse<ItemType>(" chest ");
//
// A derived enumeration that keeps its base's values as well names its base as
// `using EnumParent = ItemType;`; Parse then also looks there.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Errors.h"

namespace framework {

class EnumBaseType;

// One public shared value of an enumeration type, by the name of the field that holds it.
struct EnumField {
  std::string_view fieldName;
  const EnumBaseType* value;
};

class EnumBaseParseException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EnumBaseType {
 public:
  virtual ~EnumBaseType() = default;
  EnumBaseType(const EnumBaseType&) = delete;
  EnumBaseType& operator=(const EnumBaseType&) = delete;

  int32_t Value() const { return _value; }
  const std::string& Name() const { return _name; }

  virtual std::string ToString() const { return _name; }
  // -1 for none; otherwise other's number minus this one's, so the value made first
  // compares as the greater.
  virtual int32_t CompareTo(const EnumBaseType* other) const { return other ? other->_value - _value : -1; }
  virtual bool Equals(const EnumBaseType* other) const { return other && other->_value == _value; }
  virtual const EnumBaseType& GetDefaultValue() const = 0;

  // Null tests are plain reference tests.
  static bool AreEqual(const EnumBaseType* a, const EnumBaseType* b) { return a ? a->Equals(b) : b == nullptr; }
  friend bool operator==(const EnumBaseType& a, const EnumBaseType& b) { return a.Equals(&b); }

  // The value of T whose field name equals the trimmed text ignoring case; otherwise, with
  // an error line, T's default value.
  template <class T>
  static const T& Parse(std::string_view name);
  template <class T>
  static std::vector<const T*> Parse(std::span<const std::string> names) {
    std::vector<const T*> out;
    out.reserve(names.size());
    for (const std::string& name : names) out.push_back(&Parse<T>(name));
    return out;
  }

 protected:
  explicit EnumBaseType(std::string_view name);

 private:
  static std::string_view Trim(std::string_view text);
  static bool SameIgnoringCase(std::string_view a, std::string_view b);
  static void ReportUndefined(std::string_view name, const std::string& typeName);
  static std::string TypeNameOf(const std::type_info& type);

  template <class T>
  static const T* Find(std::string_view name);

  int32_t _value;
  std::string _name;
};

namespace detail {
template <class T>
concept HasEnumParent = requires { typename T::EnumParent; };
}  // namespace detail

template <class T>
const T* EnumBaseType::Find(std::string_view name) {
  for (const EnumField& field : T::DeclaredFields())
    if (SameIgnoringCase(field.fieldName, name))
      if (const T* value = dynamic_cast<const T*>(field.value)) return value;
  if constexpr (detail::HasEnumParent<T>) {
    for (const EnumField& field : T::EnumParent::DeclaredFields())
      if (SameIgnoringCase(field.fieldName, name))
        if (const T* value = dynamic_cast<const T*>(field.value)) return value;
  }
  return nullptr;
}

template <class T>
const T& EnumBaseType::Parse(std::string_view name) {
  static_assert(std::is_base_of_v<EnumBaseType, T>, "Parse reads enumerations derived from EnumBaseType");
  const std::string_view trimmed = Trim(name);
  if (const T* found = Find<T>(trimmed)) return *found;
  ReportUndefined(trimmed, TypeNameOf(typeid(T)));
  const auto fields = T::DeclaredFields();
  if (fields.empty()) throw platform::MisuseError("EnumBaseType: " + TypeNameOf(typeid(T)) + " declares no values");
  return dynamic_cast<const T&>(fields.front().value->GetDefaultValue());
}

}  // namespace framework
