/*
 * Names components for log lines and reports unassigned references as tagged errors.
 */
#include "modules/ui/UILog.h"

#include "platform/core/Log.h"
#include "platform/di/TypeName.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace modules::ui {

std::string ComponentText(const platform::Component& component) {
  // For a polymorphic component typeid gives the actual class, not Component, so the entry found
  // is that of the concrete type.
  const platform::ComponentRegistry::Entry* entry = platform::ComponentRegistry::FindByType(typeid(component));
  const std::string type = entry ? entry->name : platform::di::TypeName(typeid(component));
  return component.Owner().Name() + " (" + type + ")";
}

void LogMissingReference(const platform::Component& owner, std::string_view field) {
  // Gives, for example, "#UI# Panel (Modules.UI.BaseButton): no _background assigned."
  platform::Log::Error(std::string(UI_TAG) + " " + ComponentText(owner) + ": no " + std::string(field) + " assigned.");
}

}  // namespace modules::ui
