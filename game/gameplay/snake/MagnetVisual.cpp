/*
 * Passes the magnet's start and end on to one referenced object as its active state, and does
 * nothing when the reference is empty. No state is set before the first callback.
 */
#include "game/gameplay/snake/MagnetVisual.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

void MagnetVisual::Describe(platform::serial::Fields<MagnetVisual>& f) { f("_visual", &MagnetVisual::_visual); }

void MagnetVisual::OnMagnetActivated() {
  if (platform::SceneObject* visual = _visual.Get()) visual->SetActive(true);
}

void MagnetVisual::OnMagnetDeactivated() {
  if (platform::SceneObject* visual = _visual.Get()) visual->SetActive(false);
}

}  // namespace game
