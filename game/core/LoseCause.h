#pragma once
// Why a level was lost; the number is what the end-of-level event reports.

namespace game {

enum class eLOSE_CAUSE : int { TIME_UP = 0, EXPLOSION = 1, COLLISION_WAGON = 2 };

// The cause in words, as the log and the run summary give it.
constexpr const char* LoseCauseText(eLOSE_CAUSE cause) {
  switch (cause) {
    case eLOSE_CAUSE::TIME_UP: return "time up";
    case eLOSE_CAUSE::EXPLOSION: return "explosion";
    case eLOSE_CAUSE::COLLISION_WAGON: return "collision";
  }
  return "unknown";
}

}  // namespace game
