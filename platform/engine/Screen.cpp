/*
 * Holds one process-wide set of screen facts in a function-local static, built with its defaults
 * on first use; the getters read it and the setters overwrite it in place.
 */
#include "platform/engine/Screen.h"

namespace platform {
namespace {
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 326.0f;
  bool customSafeArea = false;
  Rect safeArea;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
};
ScreenState& CurrentScreenState() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() { return CurrentScreenState().width; }
int Screen::Height() { return CurrentScreenState().height; }
float Screen::Dpi() { return CurrentScreenState().dpi; }
// Follows the current size until an area is set; from then on that area comes back unchanged, even
// after Set changes the size, until ResetToDefaults.
Rect Screen::SafeArea() {
  const ScreenState& s = CurrentScreenState();
  if (s.customSafeArea) return s.safeArea;
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
ScreenOrientation Screen::Orientation() { return CurrentScreenState().orientation; }

void Screen::Set(int width, int height, float dpi) {
  // Sizes below 1 become 1, so Set(0, -5) gives 1 x 1.
  CurrentScreenState().width = width > 0 ? width : 1;
  CurrentScreenState().height = height > 0 ? height : 1;
  CurrentScreenState().dpi = dpi;
}
void Screen::SetSafeArea(const Rect& area) {
  CurrentScreenState().customSafeArea = true;
  CurrentScreenState().safeArea = area;
}
void Screen::SetOrientation(ScreenOrientation orientation) { CurrentScreenState().orientation = orientation; }
void Screen::ResetToDefaults() { CurrentScreenState() = ScreenState{}; }

}  // namespace platform
