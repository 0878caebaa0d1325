#pragma once

namespace game {

// Registers the collectables' components (the registry, the controller and the
// behaviours) for content.
void RegisterCollectableComponents();

}  // namespace game
