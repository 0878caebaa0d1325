/*
 * Works out a scale factor from a pixel size and the scaler's settings, keeping no result of its
 * own. Canvas::RefreshRoot asks for it on each refit of a screen-space root; enabling the scaler
 * triggers a refit.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

float CanvasScaler::ComputeScaleFactor(const Vec2& screenSize) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1.0f;
    case ScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
      const float wr = screenSize.x / referenceResolution.x;
      const float hr = screenSize.y / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight:
          // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
          // 0.5 at match 0.5 give 1, where a plain average would give 1.25.
          return std::exp2(math::LerpUnclamped(std::log2(wr), std::log2(hr), math::Clamp01(matchWidthOrHeight)));
        case ScreenMatchMode::Expand: return std::min(wr, hr);
        case ScreenMatchMode::Shrink: return std::max(wr, hr);
      }
      return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : fallbackScreenDpi;
      return defaultSpriteDpi > 0 && dpi > 0 ? dpi / defaultSpriteDpi : 1.0f;
    }
  }
  return 1.0f;
}

void CanvasScaler::OnEnabled() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->RefreshRoot();
}

void CanvasScaler::OnDisabled() {
  // RefreshRoot reuses the stored factor when there is no enabled scaler, so the scaler's last
  // value would otherwise linger. Nested canvases are skipped, as ScaleFactor reads the root's.
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) canvas->SetScaleFactor(1.0f);
}

}  // namespace platform::ui
