#pragma once
// The body of ComponentRegistry::Register<T>: it reads and writes the type's settings, so
// it needs the whole serial layer; the registry's own header stays light.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/ComponentRegistry.h"
#include "platform/serial/Serial.h"

namespace platform {

template <class T>
void ComponentRegistry::Register(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>);
  Entry e;
  e.name = name;
  e.create = [] { return std::make_unique<T>(); };
  e.populate = [](Component& c, const serial::Json& j, serial::ReadContext& ctx) -> serial::Result {
    if constexpr (serial::Described<T>) {
      return serial::Populate(static_cast<T&>(c), j, ctx);
    } else {
      if (j.is_object() && !j.empty())
        return serial::Result({"component " + std::string(typeid(T).name()) + " takes no settings"});
      return serial::Result();
    }
  };
  e.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  e.write = [](const Component& c) -> serial::Json {
    if constexpr (serial::Described<T>) return serial::Write(static_cast<const T&>(c));
    else return serial::Json::object();
  };
  Add(std::move(e), typeid(T));
}

}  // namespace platform
