#pragma once
// Registers the components of the game-data library that content can name.
namespace framework {
void RegisterDataComponents();
}  // namespace framework
