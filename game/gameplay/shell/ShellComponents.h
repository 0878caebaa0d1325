#pragma once

namespace game {

// Registers the shell's and the level run's components for content.
void RegisterShellComponents();

}  // namespace game
