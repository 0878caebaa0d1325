#!/usr/bin/env bash
# The window under Xvfb with Mesa's software OpenGL:
#  1. the window tests (scenes of known colours drawn and read back; they skip without a
#     display, so only here do they run);
#  2. `snake run --window --seconds 5 --screenshot FILE` on a check scene of coloured
#     shapes, and the picture compared region by region with what that scene holds.
# Usage: tests/window/run_xvfb_test.sh [BUILD_DIR]   (default build/release)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
TESTS="$BUILD/platform/window/platform_window_tests"
SNAKE="$BUILD/app/snake"
CHECK="$BUILD/platform/window/snake_screenshot_check"

for f in "$TESTS" "$SNAKE" "$CHECK"; do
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
echo "window test: window tests and a 5 s windowed run under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  "$0" --gtest_brief=1
  SNAKE_ASSETS="$1" "$2" run --window --seconds 5 --scene "$3" --screenshot "$4" --data-dir "$5" --quiet
' "$TESTS" "$WORK/assets" "$SNAKE" "$SCENE" "$SHOT" "$WORK/data"

echo "window test: the screenshot against the scene"
"$CHECK" --png "$SHOT" --scene "$SCENE" --assets "$WORK/assets"
if [ -n "${SNAKE_KEEP_SCREENSHOT:-}" ]; then cp "$SHOT" "$SNAKE_KEEP_SCREENSHOT"; fi
echo "window test: passed"
