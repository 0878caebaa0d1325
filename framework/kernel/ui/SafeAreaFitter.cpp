/*
 * Turns the safe area from pixels into fractions of the screen and writes them as anchors of a
 * rect. Every frame Changed compares the present screen and settings with the _last fields; on a
 * difference OnScreenChanged leads to FitToSafeArea, which stores the values it used and so
 * settles the change. The canvas scaler component works apart from this: a routine waits for a
 * main camera and then sets the match value once.
 */
#include "framework/kernel/ui/SafeAreaFitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/serial/Serial.h"
#include "framework/kernel/ui/TextHelpers.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace framework {

using Game::UI::LogText;
using platform::Rect;
using platform::ScreenOrientation;
using platform::Vec2;

// The strings are the keys of the stored data, so renaming one cuts existing data off from its
// field.
void OrientationData::Describe(platform::serial::Fields<OrientationData>& f) {
  f("orientation", &OrientationData::orientation, platform::serial::EnumAsName)("SafeArea", &OrientationData::SafeArea);
}

// The order is a contract: Portrait() to LandscapeRight() read the entries by position, 0 to 3.
SimulatedDeviceData::SimulatedDeviceData() {
  for (ScreenOrientation o : {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
                              ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight})
    orientationData.push_back({o, {}});
}

void SimulatedDeviceData::Describe(platform::serial::Fields<SimulatedDeviceData>& f) {
  f("deviceName", &SimulatedDeviceData::deviceName)("orientationData", &SimulatedDeviceData::orientationData)(
      "notes", &SimulatedDeviceData::notes);
}

// The anchors and the _last fields are left out, as the first fit computes them anew.
void SafeAreaFitter::Describe(platform::serial::Fields<SafeAreaFitter>& f) {
  f("_safeArea", &SafeAreaFitter::_safeArea)("_ensureNotchSymmetry", &SafeAreaFitter::_ensureNotchSymmetry)(
      "_ignoreVerticalSafeArea", &SafeAreaFitter::_ignoreVerticalSafeArea)(
      "_ignoreTopSafeArea", &SafeAreaFitter::_ignoreTopSafeArea)(
      "_ignoreBottomSafeArea", &SafeAreaFitter::_ignoreBottomSafeArea)("_applyOffset", &SafeAreaFitter::_applyOffset)(
      "_offset", &SafeAreaFitter::_offset)("_simulateDevice", &SafeAreaFitter::_simulateDevice)(
      "_simulatedOrientation", &SafeAreaFitter::_simulatedOrientation, platform::serial::EnumAsName)(
      "_simulatedDevice", &SafeAreaFitter::_simulatedDevice)("_activateDebugInfo", &SafeAreaFitter::_activateDebugInfo)(
      "_debugInfo", &SafeAreaFitter::_debugInfo)("_debugLabel", &SafeAreaFitter::_debugLabel);
}

bool SafeAreaFitter::IsPortraitScreen() const {
  const ScreenOrientation o = Orientation();
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// Top and bottom can be ignored separately. On a screen 2532 high with a safe area at y 102 and
// height 2364, ignoring the bottom gives y 0 and height 2466, so the top edge stays at 2466.
// Ignoring the top gives y 102 and height 2430, which ends at 2532.
Rect SafeAreaFitter::SafeArea() const {
  const Rect device = platform::Screen::SafeArea();
  // The master switch: without it the top and bottom switches have no effect, even though both are
  // on by default.
  if (!_ignoreVerticalSafeArea) return device;
  const float y = _ignoreBottomSafeArea ? 0 : device.y;
  float height = device.height;
  // Measured from the y chosen above, so with both edges ignored the height is that of the whole
  // screen.
  if (_ignoreTopSafeArea) height = static_cast<float>(platform::Screen::Height()) - y;
  else if (_ignoreBottomSafeArea) height = device.height + device.y;
  return {device.x, y, device.width, height};
}

void SafeAreaFitter::OnCreated() {
  // This first fit also fills the _last fields, so the next frame doesn't take the initial state
  // for a change.
  FitToSafeArea();
  if (platform::SceneObject* debug = _debugInfo.Get()) debug->SetActive(false);
}

bool SafeAreaFitter::Changed() const {
  if (_ensureNotchSymmetry != _wasEnsuringNotchSymmetry || Orientation() != _lastScreenOrientation) return true;
  // Compares the area after the ignore switches, so flipping a switch that alters the result
  // counts as a change too.
  if (SafeArea() != _lastSafeArea) return true;
  if (Vec2(platform::Screen::Width(), platform::Screen::Height()) != _lastScreenResolution) return true;
  if (_applyOffset) {
    const Vec2 d = _offset - _lastOffset;
    // The tolerance is in pixels, like the offset, and keeps rounding noise from causing a fit.
    if (std::sqrt(d.x * d.x + d.y * d.y) >= 1e-5f) return true;
  }
  return false;
}

void SafeAreaFitter::OnFrame() {
  if (Changed()) OnScreenChanged();
}

// An override should still reach FitToSafeArea: that is where the _last fields are updated, and
// without it Changed would stay true and fire every frame.
void SafeAreaFitter::OnScreenChanged() {
  platform::Log::Info("#SAFE AREA# Safe area changed");
  FitToSafeArea();
}

void SafeAreaFitter::FitToSafeArea() {
  const Rect sa = SafeArea();
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  platform::Log::Info("#SAFE AREA# Full screen rect is " + LogText(Rect{0, 0, width, height}) + "\nSafe area rect is " +
                      LogText(sa));
  const ScreenOrientation orientation = Orientation();
  // The inset on the edge where the notch sits.
  float notch = 0;
  // In portrait, a height of 2400 with a safe area from 0 to 2300 gives a notch of 100; in the
  // other orientations the same inset is taken at the edge the notch has turned to.
  switch (orientation) {
    case ScreenOrientation::Portrait: notch = height - (sa.y + sa.height); break;
    case ScreenOrientation::PortraitUpsideDown: notch = sa.y; break;
    case ScreenOrientation::LandscapeLeft: notch = sa.x; break;
    case ScreenOrientation::LandscapeRight: notch = width - (sa.x + sa.width); break;
  }
  switch (orientation) {
    // In these two orientations the notch is at the low end, left or bottom, so the minimum comes
    // from the safe area and symmetry moves the maximum.
    case ScreenOrientation::LandscapeLeft:
    case ScreenOrientation::PortraitUpsideDown:
      _minAnchor = sa.Min();
      // With symmetry, landscape left at width 2400 and notch 100 ends at x 2300.
      if (!_ensureNotchSymmetry) _maxAnchor = sa.Max();
      else if (orientation == ScreenOrientation::PortraitUpsideDown)
        _maxAnchor = {_minAnchor.x + sa.width, height - notch};
      else
        _maxAnchor = {width - notch, _minAnchor.y + sa.height};
      break;
    // Here the notch is at the high end, right or top, so the maximum is kept and symmetry moves
    // the minimum.
    case ScreenOrientation::LandscapeRight:
    case ScreenOrientation::Portrait:
      _maxAnchor = sa.Max();
      if (!_ensureNotchSymmetry) _minAnchor = sa.Min();
      else if (orientation == ScreenOrientation::Portrait) _minAnchor = {sa.x, notch};
      else _minAnchor = {notch, sa.y};
      break;
  }
  // Logged before the division below, so these values are still pixels.
  platform::Log::Info("#ANCHORS# min: " + LogText(_minAnchor) + " max: " + LogText(_maxAnchor));
  // A screen size of zero is replaced by 1 so that the divisions stay finite.
  const Vec2 screen(width > 0 ? width : 1, height > 0 ? height : 1);
  _minAnchor /= screen;
  _maxAnchor /= screen;
  if (_applyOffset) {
    // The offset is in pixels, and a positive one moves both corners inwards: 54 on a width of
    // 1080 shifts each by 0.05.
    _minAnchor += _offset / screen;
    _maxAnchor -= _offset / screen;
    _minAnchor = glm::clamp(_minAnchor, Vec2(0), Vec2(1));
    _maxAnchor = glm::clamp(_maxAnchor, Vec2(0), Vec2(1));
  }
  platform::ui::RectTransform* rect = _safeArea.Get();
  // The cast gives null when the object has no rect transform. The anchors are then not written,
  // but the state below is still stored, so the fit isn't repeated each frame.
  if (!rect) rect = dynamic_cast<platform::ui::RectTransform*>(&GetTransform());
  if (rect) rect->SetAnchors(_minAnchor, _maxAnchor);
  _lastScreenOrientation = orientation;
  _lastScreenResolution = Vec2(width, height);
  // Must be the adjusted area, because Changed compares it with the result of SafeArea().
  _lastSafeArea = sa;
  _lastOffset = _offset;
  _wasEnsuringNotchSymmetry = _ensureNotchSymmetry;
  if (platform::ui::Text* label = _debugLabel.Get()) {
    // The label shows the raw device area, without the ignore switches.
    const Rect device = platform::Screen::SafeArea();
    label->SetText("Device SafeArea Position: " + LogText(device.Min()) +
                   "\n Device SafeArea Size: " + LogText(device.Size()));
  }
}

void iPadCanvasScaler::Describe(platform::serial::Fields<iPadCanvasScaler>& f) {
  f("canvasScaler", &iPadCanvasScaler::canvasScaler);
}

// 1080 x 1920 gives 0.5625 and counts as a phone, 1200 x 1600 gives 0.75 and counts as a tablet.
// Without a camera the screen's own ratio is used, with the height held at 1 or more to avoid
// dividing by zero.
bool iPadCanvasScaler::IsMobileAspectRatio() {
  const platform::Camera* camera = platform::Camera::Main();
  const float aspect = camera ? camera->Aspect()
                              : static_cast<float>(platform::Screen::Width()) /
                                    static_cast<float>(std::max(platform::Screen::Height(), 1));
  return aspect < 0.625f;
}

void iPadCanvasScaler::AdjustForMobile() {
  if (platform::ui::CanvasScaler* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = 0;
}

void iPadCanvasScaler::AdjustForTablet() {
  if (platform::ui::CanvasScaler* scaler = canvasScaler.Get()) scaler->matchWidthOrHeight = 1;
}

void iPadCanvasScaler::OnEnabled() {
  if (!_isSetup) StartRoutine(SetUpWhenACameraExists());
}

// Checks once per frame for a camera. If the component is enabled again during the wait, a second
// routine may be running, so the flag is tested once more after it.
platform::Routine iPadCanvasScaler::SetUpWhenACameraExists() {
  while (!platform::Camera::Main()) co_await platform::WaitNextFrame();
  if (_isSetup) co_return;
  // The sizes must match exactly; whatever matches none of them is decided by the aspect ratio.
  if (IsiPhoneX() || IsGalaxy9()) AdjustForMobile();
  else if (IsiPadPro12() || IsiPadPro11() || IsiPadAir2()) AdjustForTablet();
  else if (IsMobileAspectRatio()) AdjustForMobile();
  else AdjustForTablet();
  _isSetup = true;
}

}  // namespace framework
