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
#     snake, the ground and the HUD in their places and colours.
# Usage: tests/window/run_xvfb_test.sh [BUILD_DIR]   (default build/release)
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
echo "window test: window tests and two 5 s windowed runs under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  "$0" --gtest_brief=1
  "$1" --gtest_brief=1 --gtest_filter="WindowPlay*"
  SNAKE_ASSETS="$2" "$3" run --window --seconds 5 --scene "$4" --screenshot "$5" --data-dir "$6/check" --quiet
  SNAKE_ASSETS="$2" "$3" run --window --level 1 --seconds 5 --seed 1 --screenshot "$7" \
    --screenshot-regions "$7.json" --data-dir "$6/level" --quiet
' "$TESTS" "$APP_TESTS" "$WORK/assets" "$SNAKE" "$SCENE" "$SHOT" "$WORK/data" "$LEVEL_SHOT"

echo "window test: the screenshot against the scene"
"$CHECK" --png "$SHOT" --scene "$SCENE" --assets "$WORK/assets"
echo "window test: level 1 against what the run drew"
"$CHECK" --png "$LEVEL_SHOT" --regions "$LEVEL_SHOT.json" \
  --renderers "Level 1/Ground" --renderers "Level 1/Player/" \
  --graphics "HUD/Timer" --graphics "HUD/Joystick/Base"
if [ -n "${SNAKE_KEEP_SCREENSHOT:-}" ]; then
  cp "$SHOT" "$SNAKE_KEEP_SCREENSHOT"
  cp "$LEVEL_SHOT" "${SNAKE_KEEP_SCREENSHOT%.png}-level1.png"
fi
echo "window test: passed"
