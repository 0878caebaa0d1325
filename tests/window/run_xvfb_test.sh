#!/usr/bin/env bash
# The window under Xvfb with Mesa's software OpenGL:
#  1. the window tests (scenes of known colours drawn and read back, the start-up's splash
#     with its tip and progress bar, and the game played through SDL events from the
#     menu's play button to the level's end panel; they skip without a display, so only
#     here do they run; with SNAKE_KEEP_SCREENSHOT they keep their pictures beside it);
#  2. `snake run --window --seconds 5 --screenshot FILE` on a check scene of coloured
#     shapes, and the picture compared region by region with what that scene holds;
#  3. `snake run --window --level 1 --seconds 5 --screenshot FILE`, and the picture
#     compared with what the run says it drew where (--screenshot-regions): the player's
#     snake, the ground and the HUD in their places and colours, the textured ones (the
#     ground's tiles, the icons, panels and the joystick) as their files hold them;
#  4. the main menu and a level of each theme (4, 8, 10) checked the same way, the win
#     panel by the window tests, and a short windowed run of every other level up to 10:
#     no run may log a missing asset ("no such asset");
#  5. level 100, the train: its locomotive, its first wagon and the ribbon beside them.
# Usage: tests/window/run_xvfb_test.sh [BUILD_DIR]   (default build/release)
# SNAKE_KEEP_SCREENSHOT=FILE keeps the pictures (FILE, FILE-level1.png, FILE-menu.png, ...).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
TESTS="$BUILD/platform/window/platform_window_tests"
APP_TESTS="$BUILD/app/app_tests"
SNAKE="$BUILD/app/snake"
CHECK="$BUILD/platform/window/snake_screenshot_check"

for f in "$TESTS" "$APP_TESTS" "$SNAKE" "$CHECK"; do
  [ -x "$f" ] || { echo "window test: $f is not built" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "window test: xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$ROOT/assets" "$WORK/assets"
mkdir -p "$WORK/assets/Scenes" "$WORK/data"
SCENE="Window Check"
cat > "$WORK/assets/Scenes/$SCENE.json" <<'JSON'
{
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{ "type": "Camera", "settings": { "backgroundColor": "#334D80" } }] },
    { "name": "Red Box", "position": [-2, 2.5, 0], "scale": [1.5, 1.5, 1.5],
      "components": [{ "type": "MeshRenderer", "settings": { "shape": "Box", "color": "#FF0000" } }] },
    { "name": "Green Sphere", "position": [2, 2.5, 0], "scale": [1.5, 1.5, 1.5],
      "components": [{ "type": "MeshRenderer", "settings": { "shape": "Sphere", "color": "#00FF00" } }] },
    { "name": "Yellow Capsule", "position": [-2, -2.5, 0],
      "components": [{ "type": "MeshRenderer", "settings": { "shape": "Capsule", "color": "#FFFF00" } }] },
    { "name": "White Box In Front", "position": [2, -2.5, -1],
      "components": [{ "type": "MeshRenderer", "settings": { "shape": "Box", "color": "#FFFFFF" } }] },
    { "name": "Blue Box Behind", "position": [2, -2.5, 2], "scale": [2.5, 2.5, 2.5],
      "components": [{ "type": "MeshRenderer", "settings": { "shape": "Box", "color": "#0080FF" } }] }
  ]
}
JSON

export LIBGL_ALWAYS_SOFTWARE=1
SHOT="$WORK/window.png"
LEVEL_SHOT="$WORK/level1.png"
mkdir -p "$WORK/logs"
# A player at level N: past level 1 the menu waits for the play button, and a level's HUD
# shows the icons of the theme the player has reached.
player_at() {  # data folder name, level
  mkdir -p "$WORK/data/$1"
  echo "{\"user_data\": \"{\\\"CurrentLevel\\\":$2}\"}" > "$WORK/data/$1/prefs.json"
}
player_at menu 2
for level in 2 3 4 5 6 7 8 9 10; do player_at "level$level" "$level"; done
export SNAKE_WORK="$WORK" SNAKE_BIN="$SNAKE" SNAKE_CHECK_SCENE="$SCENE" SNAKE_ASSETS="$WORK/assets"
echo "window test: window tests, then windowed runs of a check scene, the menu and levels 1 to 10 under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  "$0" --gtest_brief=1
  SNAKE_KEEP_SCREENSHOT="${SNAKE_KEEP_SCREENSHOT:-}" "$1" --gtest_brief=1 --gtest_filter="WindowPlay*"
  run() {  # name, then the options of the run; its log in logs/name.log
    local name="$1"; shift
    "$SNAKE_BIN" run --window --quiet --data-dir "$SNAKE_WORK/data/$name" "$@" 2> "$SNAKE_WORK/logs/$name.log" ||
      { cat "$SNAKE_WORK/logs/$name.log" >&2; return 1; }
  }
  run check --seconds 5 --scene "$SNAKE_CHECK_SCENE" --screenshot "$SNAKE_WORK/window.png"
  run level1 --level 1 --seconds 5 --seed 1 --screenshot "$SNAKE_WORK/level1.png" --screenshot-regions "$SNAKE_WORK/level1.png.json"
  run menu --seconds 4 --screenshot "$SNAKE_WORK/menu.png" --screenshot-regions "$SNAKE_WORK/menu.png.json"
  run level100 --level 100 --seconds 5 --seed 1 --screenshot "$SNAKE_WORK/level100.png" \
    --screenshot-regions "$SNAKE_WORK/level100.png.json"
  for level in 2 3 4 5 6 7 8 9 10; do
    case "$level" in 4|8|10) seconds=5 ;; *) seconds=3 ;; esac  # the checked ones a little longer
    run "level$level" --level "$level" --seconds "$seconds" --seed 1 --screenshot "$SNAKE_WORK/level$level.png" \
      --screenshot-regions "$SNAKE_WORK/level$level.png.json"
  done
' "$TESTS" "$APP_TESTS"

echo "window test: the screenshot against the scene"
"$CHECK" --png "$SHOT" --scene "$SCENE" --assets "$WORK/assets"
echo "window test: level 1 against what the run drew"
"$CHECK" --png "$LEVEL_SHOT" --regions "$LEVEL_SHOT.json" --assets "$WORK/assets" \
  --renderers "Level 1/Ground" --renderers "Level 1/Player/" \
  --graphics "HUD/Timer" --graphics "HUD/Coins" --graphics "HUD/Objectives" --graphics "HUD/Joystick/Base" \
  --graphics "Level 1/Player/LevelLabel"
echo "window test: the main menu against what the run drew"
"$CHECK" --png "$WORK/menu.png" --regions "$WORK/menu.png.json" --assets "$WORK/assets" \
  --graphics "Menu/Canvas/TopBar" --graphics "Menu/Canvas/BoosterInventory" --graphics "Menu/Canvas/Upgrades" \
  --graphics "Menu/Canvas/PlayContainer"
for level in 4 8 10; do
  echo "window test: level $level (a theme of its own) against what the run drew"
  "$CHECK" --png "$WORK/level$level.png" --regions "$WORK/level$level.png.json" --assets "$WORK/assets" \
    --renderers "Level $level/Ground" --graphics "HUD/Objectives" --graphics "HUD/Coins"
done
echo "window test: level 100 (the train) against what the run drew"
"$CHECK" --png "$WORK/level100.png" --regions "$WORK/level100.png.json" --assets "$WORK/assets" \
  --renderers "Level 100/Player/Locomotive/Visual" --renderers "Level 100/Player/Wagon0/Visual" \
  --renderers "Level 100/Ribbon"
echo "window test: no run drew without its art"
if grep -h "no such asset" "$WORK"/logs/*.log; then
  echo "window test: the runs above named art that has no file (scripts/make_art.py draws it)" >&2
  exit 1
fi
if [ -n "${SNAKE_KEEP_SCREENSHOT:-}" ]; then
  cp "$SHOT" "$SNAKE_KEEP_SCREENSHOT"
  for name in level1 menu level4 level8 level10; do
    cp "$WORK/$name.png" "${SNAKE_KEEP_SCREENSHOT%.png}-$name.png"
  done
fi
echo "window test: passed"
