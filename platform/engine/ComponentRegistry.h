#pragma once
// Component types by name, so content can create them: each entry creates a component
// and populates its settings through the type's record description. The registrations
// belong to the current engine (EngineContext): register after the engine is made.
//
//   ComponentRegistry::Register<SnakeController>("SnakeController");  // ComponentRegistration.h
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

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

  // Defined in platform/engine/ComponentRegistration.h, which a registering source includes.
  template <class T>
  static void Register(const std::string& name);

  // Found by a view of the name: a look-up allocates nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  // One engine's registrations.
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
