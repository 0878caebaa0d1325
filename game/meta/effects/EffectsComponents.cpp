/*
 * Ties the string names used in content to the effect and prop component classes, in one call that
 * belongs before the loading of content that uses those names.
 */
#include "game/meta/effects/EffectsComponents.h"

#include "game/meta/effects/BreakableObject.h"
#include "game/meta/effects/CameraImageEffect.h"
#include "game/meta/effects/ExampleExplosionConsequence.h"
#include "game/meta/effects/ExplodeOnTrainCollision.h"
#include "game/meta/effects/PathRibbonQuads.h"
#include "game/meta/effects/Rotate.h"
#include "game/meta/effects/TimedBlinkingLifetime.h"
#include "game/meta/effects/WhiteFlashSimple.h"
#include "game/meta/effects/WorldSpaceCanvasBillboard.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/serial/Serial.h"

namespace game {

void RegisterEffectsComponents() {
  using platform::ComponentRegistry;
  // The string is the key, not the C++ class name: a class can be renamed freely, but a changed
  // string breaks the content that still uses the old one.
  ComponentRegistry::Register<WhiteFlashSimple>("WhiteFlashSimple");
  ComponentRegistry::Register<TimedBlinkingLifetime>("TimedBlinkingLifetime");
  ComponentRegistry::Register<WorldSpaceCanvasBillboard>("WorldSpaceCanvasBillboard");
  // The key spells out the namespaces with dots, so content has to give the full name and not a
  // bare Rotate.
  ComponentRegistry::Register<ImageEffects::Example::Rotate>("ImageEffects.Example.Rotate");
  ComponentRegistry::Register<PathRibbonQuads>("PathRibbonQuads");
  ComponentRegistry::Register<ExplodeOnTrainCollision>("ExplodeOnTrainCollision");
  ComponentRegistry::Register<BreakableObject>("BreakableObject");
  ComponentRegistry::Register<ExampleExplosionConsequence>("ExampleExplosionConsequence");
  ComponentRegistry::Register<CameraImageEffect>("CameraImageEffect");
}

}  // namespace game
