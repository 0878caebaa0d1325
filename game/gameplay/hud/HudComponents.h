#pragma once

namespace game {

// Registers the HUD's components (the level's display, its objectives, the end-of-level
// panels and the joystick) for content.
void RegisterHudComponents();

}  // namespace game
