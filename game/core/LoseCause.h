#pragma once
// Why a level was lost; the number is what the end-of-level event reports.

namespace game {

enum class eLOSE_CAUSE : int { TIME_UP = 0, EXPLOSION = 1, COLLISION_WAGON = 2 };

}  // namespace game
