#pragma once
// Marks the player's snake; the level flow finds the player through it.
#include "platform/engine/Component.h"

namespace game {

class SnakePlayerComponent : public platform::Component {};

}  // namespace game
