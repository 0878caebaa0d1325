/*
 * Keeps clip names as compile-time string views, so code can use them without an instance or a
 * copy. The text is what identifies a clip, so changing a value changes which clip is asked for,
 * while renaming a member only touches code. Names may repeat: the menu track is also the first
 * gameplay track.
 */
#pragma once
// Names of the game's music tracks and sound effects.
#include <array>
#include <string_view>

namespace game {

struct AudioClipConstants {
  static constexpr std::string_view MUSIC_MENU = "menu_music_snake";
  static constexpr std::string_view MUSIC_MENU_HARD = "music_menu_storm";
  // The size is part of the type: a fifth name does not compile until the 4 is raised, and
  // removing one without lowering it leaves an empty name at the end.
  static constexpr std::array<std::string_view, 4> MUSIC_GAMEPLAY = {"menu_music_snake", "snake_gameplay_1",
                                                                     "snake_gameplay_2", "snake_gameplay_3"};
  static constexpr std::string_view MUSIC_GAMEPLAY_HARD = "music_gameplay_hard";
  static constexpr std::string_view TRAIN_START = "choo-choo-train-start";
  static constexpr std::string_view TRAIN_LEVEL_UP = "LevelUp2";
  static constexpr std::string_view COLLECT_COIN = "Coin_Collect";
  static constexpr std::string_view COLLECT_EXPRESSRAILWAY = "Collect_Express_Railway";
  static constexpr std::string_view POWER_UP = "Power_up";
  static constexpr std::string_view OBJECTIVE_COMPLETED = "Task_Complete";
  static constexpr std::string_view OBJECTIVE_APPEARED = "show_objective";
  static constexpr std::string_view PICK_UP = "Pickup_Collectable";
  static constexpr std::string_view COMPLETE_LEVEL_WIN = "Complete_Level_Win";
  static constexpr std::string_view COMPLETE_LEVEL_LOSE = "Complete_Level_Lose";
  static constexpr std::string_view TNT_EXPLOSION = "TNT_Explosion";
  static constexpr std::string_view CAGE_EXPLOSION = "Wood_Explosion";
  static constexpr std::string_view UNLOCK_BRIDGE = "Unlock_Bridge";
  static constexpr std::string_view WIN_STAR = "Win_Star";
};

}  // namespace game
