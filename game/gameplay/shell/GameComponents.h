#pragma once
// Registers every component type the game's content names.
namespace game {

void RegisterGameComponents();

}  // namespace game
