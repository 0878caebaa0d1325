#pragma once
// Screen facts set by the host (the window, or a headless default of a portrait phone);
// tests may set them freely.
#include "platform/core/Math.h"
#include "platform/serial/EnumNames.h"

namespace platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
PLATFORM_SERIAL_ENUM_NAMES(ScreenOrientation, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight)

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static Rect SafeArea();  // pixels, origin bottom-left
  static ScreenOrientation Orientation();

  static void Set(int width, int height, float dpi = 326.0f);
  static void SetSafeArea(const Rect& area);
  static void SetOrientation(ScreenOrientation orientation);
  // 1080 x 1920 at 326 dpi, full safe area, portrait.
  static void ResetToDefaults();
};

}  // namespace platform
