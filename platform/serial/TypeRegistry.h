#pragma once
// Part of Serial.h (include that): the closed registry of type names for pointers to a
// polymorphic base, and the converters of std::unique_ptr and std::shared_ptr.
//
//   serial::RegisterType<Shape, Circle>("Circle");   // at start, before any read or write
//
// A pointer to a polymorphic base is written as {"$type": "Circle", ...members}. Reading
// takes "$type" from the JSON: a name outside the registry is an error naming it; an
// existing pointee of the named type is populated in place, otherwise a new one is made
// (and kept only when it read without error). Without "$type" an existing pointee is
// populated in place by its own type, and a null pointer gets a new base object when the
// base is concrete. Writing a pointee whose type is not registered (and is not the base
// itself) is misuse and throws MisuseError.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/serial/Converter.h"

namespace platform::serial {

inline constexpr std::string_view TYPE_KEY = "$type";

template <class Base>
class TypeRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::unique_ptr<Base> (*create)();
    void (*write)(const Base&, Json&, WriteContext&);
    void (*read)(const Json&, Base&, ReadContext&);
  };

  static TypeRegistry& Instance() {
    static TypeRegistry registry;
    return registry;
  }

  template <class Derived>
  void Register(std::string_view name) {
    static_assert(std::is_polymorphic_v<Base>, "serial: a type registry needs a polymorphic base");
    static_assert(std::is_base_of_v<Base, Derived>, "serial: registered types must derive from the base");
    static_assert(!std::is_abstract_v<Derived> && std::is_default_constructible_v<Derived>,
                  "serial: registered types must be concrete and default-constructible");
    if (name.empty()) throw MisuseError("serial: empty type name");
    if (_byName.count(name)) throw MisuseError("serial: type name '" + std::string(name) + "' registered twice");
    if (_byType.count(std::type_index(typeid(Derived))))
      throw MisuseError("serial: type registered twice, again as '" + std::string(name) + "'");
    auto entry = std::make_unique<Entry>(Entry{std::string(name), std::type_index(typeid(Derived)), &Create<Derived>,
                                               &WriteAs<Derived>, &ReadAs<Derived>});
    _byName.emplace(std::string_view(entry->name), entry.get());
    _byType.emplace(entry->type, entry.get());
    _entries.push_back(std::move(entry));
  }

  const Entry* FindByName(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
  }
  const Entry* FindByType(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
  }
  std::vector<std::string_view> Names() const {
    std::vector<std::string_view> names;
    for (const auto& entry : _entries) names.push_back(entry->name);
    return names;
  }

 private:
  TypeRegistry() = default;

  template <class Derived>
  static std::unique_ptr<Base> Create() {
    return std::make_unique<Derived>();
  }
  template <class Derived>
  static void WriteAs(const Base& value, Json& out, WriteContext& context) {
    Converter<Derived>::Write(static_cast<const Derived&>(value), out, context);
  }
  template <class Derived>
  static void ReadAs(const Json& in, Base& value, ReadContext& context) {
    Converter<Derived>::Read(in, static_cast<Derived&>(value), context);
  }

  std::vector<std::unique_ptr<Entry>> _entries;
  std::unordered_map<std::string_view, const Entry*> _byName;
  std::unordered_map<std::type_index, const Entry*> _byType;
};

template <class Base, class Derived>
void RegisterType(std::string_view name) {
  TypeRegistry<Base>::Instance().template Register<Derived>(name);
}

namespace detail {

// "$type" is written first, so the common case is found without a scan.
inline const Json* FindTypeMember(const Json& object) {
  const JsonMembers& members = Members(object);
  if (!members.empty() && members.front().first == TYPE_KEY) return &members.front().second;
  return FindMember(object, TYPE_KEY);
}

template <class T, class Ptr>
void WritePointer(const Ptr& pointer, Json& out, WriteContext& context) {
  if (!pointer) {
    out = nullptr;
    return;
  }
  if constexpr (std::is_polymorphic_v<T>) {
    const std::type_index type(typeid(*pointer));
    if (const auto* entry = TypeRegistry<T>::Instance().FindByType(type)) {
      Json body;
      entry->write(*pointer, body, context);
      if (!body.is_object()) throw MisuseError("serial: registered type '" + entry->name + "' did not write an object");
      out = Json::object();
      JsonMembers& members = Members(out);
      members.reserve(body.size() + 1);
      members.emplace_back(std::string(TYPE_KEY), entry->name);
      for (auto& member : Members(body)) members.emplace_back(member.first, std::move(member.second));
      return;
    }
    if (type != std::type_index(typeid(T)))
      throw MisuseError(std::string("serial: type ") + type.name() + " is not registered for base " + typeid(T).name());
  }
  if constexpr (!std::is_abstract_v<T>) WriteValue<T>(*pointer, out, context);
}

template <class T, class Ptr>
void ReadPointer(const Json& in, Ptr& pointer, ReadContext& context) {
  if (!in.is_object()) {
    context.Error("expected object");
    return;
  }
  auto readFresh = [&](std::unique_ptr<T> fresh, auto&& read) {
    const std::size_t before = context.ErrorCount();
    read(*fresh);
    if (context.ErrorCount() == before) pointer = std::move(fresh);
  };
  if constexpr (std::is_polymorphic_v<T>) {
    const auto& registry = TypeRegistry<T>::Instance();
    if (const Json* typeName = FindTypeMember(in)) {
      if (!typeName->is_string()) {
        context.Error("expected a type name in \"$type\"");
        return;
      }
      const std::string& name = typeName->get_ref<const std::string&>();
      const auto* entry = registry.FindByName(name);
      if (!entry) {
        context.Error("unknown type '" + name + "'");
        return;
      }
      if (pointer && std::type_index(typeid(*pointer)) == entry->type) {
        entry->read(in, *pointer, context);
        return;
      }
      readFresh(entry->create(), [&](T& object) { entry->read(in, object, context); });
      return;
    }
    if (pointer) {
      if (const auto* entry = registry.FindByType(std::type_index(typeid(*pointer)))) {
        entry->read(in, *pointer, context);
        return;
      }
      if constexpr (!std::is_abstract_v<T>) {
        if (std::type_index(typeid(*pointer)) == std::type_index(typeid(T))) {
          Converter<T>::Read(in, *pointer, context);
          return;
        }
      }
      context.Error("the existing object's type is not registered");
      return;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      readFresh(std::make_unique<T>(), [&](T& object) { Converter<T>::Read(in, object, context); });
    } else {
      context.Error("missing \"$type\"");
    }
  } else {
    if (pointer) {
      Converter<T>::Read(in, *pointer, context);
      return;
    }
    readFresh(std::make_unique<T>(), [&](T& object) { Converter<T>::Read(in, object, context); });
  }
}

}  // namespace detail

// A pointer declared as a polymorphic T that the read context makes (CreateInstance), so a
// layer above decides the object: a JSON object gets a new one, filled by its keys and kept
// only when it read without error. Written in its plain form, without "$type". T's concrete
// types are registered with the type registry.
//
//   template <> struct serial::Converter<std::shared_ptr<IMember>> : serial::ContextCreatedPointer<IMember> {};
template <class T>
struct ContextCreatedPointer {
  static void Write(const std::shared_ptr<T>& value, Json& out, WriteContext& context) {
    if (!value) {
      out = nullptr;
      return;
    }
    const auto* entry = TypeRegistry<T>::Instance().FindByType(typeid(*value));
    if (!entry) throw MisuseError(std::string("serial: no registered type for a value of ") + typeid(*value).name());
    entry->write(*value, out, context);
  }
  static void Read(const Json& in, std::shared_ptr<T>& value, ReadContext& context) {
    if (!in.is_object()) {
      context.Error("expected object");
      return;
    }
    std::shared_ptr<T> created = std::static_pointer_cast<T>(context.CreateInstance(typeid(T), in));
    if (!created) {
      context.Error("nothing here makes this value");
      return;
    }
    const auto* entry = TypeRegistry<T>::Instance().FindByType(typeid(*created));
    if (!entry) {
      context.Error("the value made is of no registered type");
      return;
    }
    const std::size_t before = context.ErrorCount();
    entry->read(in, *created, context);
    if (context.ErrorCount() == before) value = std::move(created);
  }
};

template <class T>
struct Converter<std::unique_ptr<T>> {
  static void Write(const std::unique_ptr<T>& value, Json& out, WriteContext& context) {
    detail::WritePointer<T>(value, out, context);
  }
  static void Read(const Json& in, std::unique_ptr<T>& value, ReadContext& context) {
    detail::ReadPointer<T>(in, value, context);
  }
};

template <class T>
struct Converter<std::shared_ptr<T>> {
  static void Write(const std::shared_ptr<T>& value, Json& out, WriteContext& context) {
    detail::WritePointer<T>(value, out, context);
  }
  static void Read(const Json& in, std::shared_ptr<T>& value, ReadContext& context) {
    detail::ReadPointer<T>(in, value, context);
  }
};

}  // namespace platform::serial
