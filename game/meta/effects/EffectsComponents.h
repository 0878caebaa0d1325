#pragma once

namespace game {

// The visual effects and breakable props, by their content names.
void RegisterEffectsComponents();

}  // namespace game
