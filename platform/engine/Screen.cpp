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
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
Rect Screen::SafeArea() {
  const ScreenState& s = State();
  if (s.customSafeArea) return s.safeArea;
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
ScreenOrientation Screen::Orientation() { return State().orientation; }

void Screen::Set(int width, int height, float dpi) {
  State().width = width > 0 ? width : 1;
  State().height = height > 0 ? height : 1;
  State().dpi = dpi;
}
void Screen::SetSafeArea(const Rect& area) {
  State().customSafeArea = true;
  State().safeArea = area;
}
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::ResetToDefaults() { State() = ScreenState{}; }

}  // namespace platform
