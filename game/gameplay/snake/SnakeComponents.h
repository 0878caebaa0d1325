#pragma once

namespace game {

// Registers the snake's component types (and the physics body its templates carry).
void RegisterSnakeComponents();

}  // namespace game
