#pragma once

namespace game {

// Registers the game-wide services' components (audio, themes, ads, the loading curtain,
// the countdown) for content.
void RegisterServicesComponents();

}  // namespace game
