/*
 * Keeps the current engine's component types in two maps, one by name that owns the entries and
 * one by C++ type that borrows them. Both are fetched through EngineContext on each call, so
 * switching engines switches the registrations seen.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/SceneObject.h"

namespace platform {
namespace {
ComponentRegistry::Tables& TheTables() { return EngineContext::Current().Components(); }
}  // namespace

void ComponentRegistry::Add(Entry entry, const std::type_info& type) {
  Tables& t = TheTables();
  auto it = t.byName.find(entry.name);
  if (it != t.byName.end()) {
    // Registering the same type again is harmless (static registrations in tests).
    if (t.byType.count(type) && t.byType[type] == it->second.get()) return;
    throw MisuseError("component name '" + entry.name + "' is registered twice for different types");
  }
  auto owned = std::make_unique<Entry>(std::move(entry));
  // Borrowed from the entry that byName will own: being on the heap, it keeps its address when the
  // maps rehash.
  t.byType[type] = owned.get();
  // Copied out first, since owned is moved from in the next call.
  std::string key = owned->name;
  t.byName.emplace(std::move(key), std::move(owned));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  Tables& t = TheTables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) {
  Tables& t = TheTables();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

Component* ComponentRegistry::FindOn(const SceneObject& object, std::string_view typeName) {
  const Entry* e = Find(typeName);
  return e ? FindOn(object, *e) : nullptr;
}

Component* ComponentRegistry::FindOn(const SceneObject& object, const Entry& type) {
  // The first match in component order wins.
  for (auto& c : object.Components())
    if (type.isInstance(*c)) return c.get();
  return nullptr;
}

}  // namespace platform
