#include "framework/meta/templates/TemplateComponents.h"

#include "framework/meta/templates/ExampleGachaMenu.h"
#include "framework/meta/templates/GachaPrizeViews.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {

void RegisterTemplateComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<IconGachaView>("IconGachaView");
  ComponentRegistry::Register<CharacterGachaView>("CharacterGachaView");
  ComponentRegistry::Register<ExampleGachaMenu>("ExampleGachaMenu");
}

}  // namespace framework
