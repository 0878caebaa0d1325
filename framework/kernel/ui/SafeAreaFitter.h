#pragma once
// Keeps a UI rect inside the device's safe area (away from notches and rounded corners)
// by its anchors, per screen orientation: optionally reaching the top or bottom edge
// anyway, mirroring the notch's inset on the opposite edge, and keeping a margin. It fits
// when created and again in the frame after the screen, orientation or settings change.
//
// iPadCanvasScaler decides once, when a main camera exists, whether the canvas scales with
// the screen's width (phones) or its height (tablets): by known resolutions, otherwise by
// the camera's aspect ratio.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/serial/Fwd.h"

namespace platform::ui {
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace platform::ui

namespace framework {

struct OrientationData {
  platform::ScreenOrientation orientation = platform::ScreenOrientation::Portrait;
  platform::Rect SafeArea;
  static void Describe(platform::serial::Fields<OrientationData>& f);
};

// A device's safe areas for editor-time simulation, one entry per orientation.
struct SimulatedDeviceData {
  std::string deviceName;
  std::vector<OrientationData> orientationData;
  std::string notes;
  static void Describe(platform::serial::Fields<SimulatedDeviceData>& f);

  // Four entries, one per orientation in this order, with empty safe areas.
  SimulatedDeviceData();
  const OrientationData& Portrait() const { return orientationData.at(0); }
  const OrientationData& PortraitUpsideDown() const { return orientationData.at(1); }
  const OrientationData& LandscapeLeft() const { return orientationData.at(2); }
  const OrientationData& LandscapeRight() const { return orientationData.at(3); }
};

class SafeAreaFitter : public platform::Component {
 public:
  platform::Ref<platform::ui::RectTransform> _safeArea;  // the own rect when not set
  bool _ensureNotchSymmetry = false;
  bool _ignoreVerticalSafeArea = false;
  bool _ignoreTopSafeArea = true;
  bool _ignoreBottomSafeArea = true;
  bool _applyOffset = false;
  platform::Vec2 _offset{0};
  // Editor-time simulation: not read at run time.
  bool _simulateDevice = false;
  platform::ScreenOrientation _simulatedOrientation = platform::ScreenOrientation::LandscapeLeft;
  SimulatedDeviceData _simulatedDevice;
  bool _activateDebugInfo = false;  // not read: the debug object is always deactivated
  platform::Ref<platform::SceneObject> _debugInfo;
  platform::Ref<platform::ui::Text> _debugLabel;

  static void Describe(platform::serial::Fields<SafeAreaFitter>& f);

  bool IsPortraitScreen() const;
  platform::ScreenOrientation Orientation() const { return platform::Screen::Orientation(); }
  // The device's safe area (pixels, origin bottom-left) with the ignore switches applied.
  platform::Rect SafeArea() const;
  void FitToSafeArea();

 protected:
  virtual void OnScreenChanged();
  void OnCreated() override;
  void OnFrame() override;

 private:
  bool Changed() const;

  platform::Vec2 _minAnchor{0};
  platform::Vec2 _maxAnchor{1};
  platform::Vec2 _lastScreenResolution{0};
  platform::Vec2 _lastOffset{0};
  platform::Rect _lastSafeArea;
  platform::ScreenOrientation _lastScreenOrientation = platform::ScreenOrientation::Portrait;
  bool _wasEnsuringNotchSymmetry = false;
};

class iPadCanvasScaler : public platform::Component {
 public:
  platform::Ref<platform::ui::CanvasScaler> canvasScaler;
  static void Describe(platform::serial::Fields<iPadCanvasScaler>& f);

  // Portrait width x height in pixels.
  static bool IsiPhoneX() { return Is(1125, 2436); }
  static bool IsGalaxy9() { return Is(1440, 2960); }
  static bool IsiPadPro12() { return Is(2048, 2732); }
  static bool IsiPadPro11() { return Is(1668, 2388); }
  static bool IsiPadAir2() { return Is(1536, 2048); }
  // The main camera's aspect ratio (width / height) below 0.625.
  static bool IsMobileAspectRatio();
  static bool IsTabletAspectRatio() { return !IsMobileAspectRatio(); }

  void AdjustForMobile();
  void AdjustForTablet();
  bool IsSetup() const { return _isSetup; }

 protected:
  void OnEnabled() override;

 private:
  static bool Is(int width, int height) {
    return platform::Screen::Width() == width && platform::Screen::Height() == height;
  }
  platform::Routine SetUpWhenACameraExists();

  bool _isSetup = false;
};

}  // namespace framework
