/*
 * Looks up the float properties a material declares and gives each instance a private copy to read
 * and write. The constructor fetches the declaration once and copies its floats; from then on
 * GetFloat and SetFloat work on that copy alone, by a linear search on the name.
 */
#include "platform/render/Material.h"

#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace platform {

void MaterialFloat::Describe(serial::Fields<MaterialFloat>& f) {
  f("name", &MaterialFloat::name)("value", &MaterialFloat::value);
}

void MaterialDefinition::Describe(serial::Fields<MaterialDefinition>& f) { f("floats", &MaterialDefinition::floats); }

const MaterialDefinition& MaterialDefinition::Of(std::string_view material) {
  static const MaterialDefinition none;
  if (material.empty()) return none;
  // Cached by the resources, which keep the definition alive for the run.
  const auto definition = Resources::Load<MaterialDefinition>("Materials/" + std::string(material));
  return definition ? *definition : none;
}

MaterialInstance::MaterialInstance(std::string material) : _material(std::move(material)) {
  _floats = MaterialDefinition::Of(_material).floats;
}

const MaterialFloat* MaterialInstance::Find(std::string_view name) const {
  // The first match wins here as in SetFloat, so a name declared twice is read and written at the
  // same entry.
  for (const MaterialFloat& f : _floats)
    if (f.name == name) return &f;
  return nullptr;
}

float MaterialInstance::GetFloat(std::string_view name) const {
  const MaterialFloat* f = Find(name);
  return f ? f->value : 0.0f;
}

bool MaterialInstance::SetFloat(std::string_view name, float value) {
  // Overwrites in place and adds no entry, which is what keeps a set free of allocation.
  for (MaterialFloat& f : _floats)
    if (f.name == name) {
      f.value = value;
      return true;
    }
  return false;
}

}  // namespace platform
