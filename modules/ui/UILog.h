#pragma once
// The module's log lines: straight to the engine log, each carrying the "#UI#" tag
// where the message itself does not already start with it.
#include <string>
#include <string_view>

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace modules::ui {

inline constexpr std::string_view UI_TAG = "#UI#";

// "Name (Type)": a component as log lines name it; the type is its registered content
// name when it has one.
std::string ComponentText(const platform::Component& component);
// A reference that content left empty: one error line naming the object and the field.
void LogMissingReference(const platform::Component& owner, std::string_view field);

}  // namespace modules::ui
