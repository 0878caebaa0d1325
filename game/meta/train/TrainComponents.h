#pragma once

namespace game {

// The train player and its companions, by their content names.
void RegisterTrainComponents();

}  // namespace game
