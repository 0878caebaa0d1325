/*
 * Registers the marker's two references under the names by which serialized data finds them, so a
 * renamed key loses its reference.
 */
#include "game/gameplay/hud/LevelWidgetInfo.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Image.h"

namespace game {

void LevelWidgetInfo::Describe(platform::serial::Fields<LevelWidgetInfo>& f) {
  f("LevelObject", &LevelWidgetInfo::LevelObject);
  f("_fillObject", &LevelWidgetInfo::_fillObject);
}

}  // namespace game
