#pragma once

namespace game {

// Registers the components of every game library for content, one call per library.
void RegisterGameComponents();

}  // namespace game
