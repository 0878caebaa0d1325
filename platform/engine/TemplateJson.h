#pragma once
// Looking into a template's text without building it: shop and reward views read one
// setting of one component this way. Members of another type read as absent.
#include <string>
#include <string_view>

#include "platform/serial/Json.h"

namespace platform {

// The first component of `type` in a template's text ({"object": {"components": [...]}}),
// or null.
inline const serial::Json* FindComponentJson(const serial::Json& templateJson, std::string_view type) {
  const serial::Json* object = serial::FindMember(templateJson, "object");
  const serial::Json* components = object ? serial::FindMember(*object, "components") : nullptr;
  if (!components || !components->is_array()) return nullptr;
  for (const serial::Json& component : *components) {
    const serial::Json* name = serial::FindMember(component, "type");
    if (name && name->is_string() && name->get_ref<const std::string&>() == type) return &component;
  }
  return nullptr;
}

// A text setting of that component; empty when there is none or it is not a text.
inline std::string ComponentSettingText(const serial::Json& templateJson, std::string_view type,
                                        std::string_view key) {
  const serial::Json* component = FindComponentJson(templateJson, type);
  const serial::Json* settings = component ? serial::FindMember(*component, "settings") : nullptr;
  const serial::Json* value = settings ? serial::FindMember(*settings, key) : nullptr;
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace platform
