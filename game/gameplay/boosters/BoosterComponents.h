#pragma once

namespace game {

// Registers the boosters' components (the arched world flights) for content.
void RegisterBoosterComponents();

}  // namespace game
