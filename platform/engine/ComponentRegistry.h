#pragma once
// Component types by name, so content can create them: each entry creates a component
// and populates its settings through the type's record description. The registrations
// belong to the current engine (EngineContext): register after the engine is made.
//
//   ComponentRegistry::Register<SnakeController>("SnakeController");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/serial/Serial.h"

namespace platform {

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<serial::Result(Component&, const serial::Json&, serial::ReadContext&)> populate;
    std::function<bool(const Component&)> isInstance;
    std::function<serial::Json(const Component&)> write;
  };

  template <class T>
  static void Register(const std::string& name) {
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

  // One engine's registrations.
  // Found by a view of the name: a look-up allocates nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  struct Tables {
    std::unordered_map<std::string, std::unique_ptr<Entry>, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, Entry*> byType;
  };

  static const Entry* Find(std::string_view name);
  static const Entry* FindByType(const std::type_info& type);
  static bool IsRegistered(std::string_view name) { return Find(name) != nullptr; }
  // The component of that registered type name on an object, or nullptr.
  static Component* FindOn(const SceneObject& object, std::string_view typeName);
  static Component* FindOn(const SceneObject& object, const Entry& type);

 private:
  static void Add(Entry entry, const std::type_info& type);
};

}  // namespace platform
