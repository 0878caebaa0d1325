#pragma once
// A canvas: the root of a tree of UI rects that is drawn and hit-tested together.
//  - ScreenSpaceOverlay: drawn over everything in screen pixels; its world space is the
//    screen's pixel space (z = 0).
//  - ScreenSpaceCamera: a plane planeDistance in front of worldCamera filling its view;
//    without a camera it behaves as an overlay.
//  - WorldSpace: a rect placed in the world by its own transform (labels, in-world
//    buttons); raycast through worldCamera, else the main camera. faceCamera turns it to
//    the camera's orientation each frame.
// A root screen-space canvas drives its own rect: sized to the screen (or its camera's
// pixel rect) divided by the scale factor, scaled by it, and refitted when the screen
// changes. The scale factor comes from a CanvasScaler on the object, else SetScaleFactor.
// Nested canvases take the root's mode and camera; with overrideSorting they sort by
// their own sortingLayerName and sortingOrder instead of their parent's.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
class Camera;
}

namespace platform::ui {

class CanvasSystem;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  bool overrideSorting = false;
  bool faceCamera = false;  // world space only
  static void Describe(serial::Fields<Canvas>& f);

  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  Canvas* ParentCanvas() const;  // nearest enabled canvas above
  Canvas* RootCanvas() const;
  RenderMode EffectiveRenderMode() const { return RootCanvas()->renderMode; }
  // Overlay, or a camera canvas without a camera.
  bool IsOverlay() const;
  // The camera that turns screen points into this canvas' space; nullptr for overlays.
  Camera* EventCamera() const;

  float ScaleFactor() const;
  void SetScaleFactor(float factor);  // used when there is no CanvasScaler

  // Sorting this canvas draws with: its own when root or overriding, else its parent's.
  int EffectiveSortingOrder() const;
  int EffectiveSortingLayer() const;  // value of the layer in the project's list

  // The project's sorting layers, bottom to top; "Default" alone unless set. Unknown
  // names sort as "Default" (and are logged once per canvas and name).
  static void SetSortingLayers(std::vector<std::string> bottomToTop);
  // Puts the layer on top of the list unless the list has it already.
  static void AddSortingLayer(std::string_view name);
  static int SortingLayerValue(std::string_view name);  // -1 when unknown

  // Fits the root canvases and rebuilds dirty layouts of the current engine now.
  static void ForceUpdateCanvases();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTransformParentChanged() override;

 private:
  friend class CanvasSystem;
  friend class CanvasScaler;
  void RefreshRoot();

  CanvasSystem* _system = nullptr;
  float _scaleFactor = 1.0f;
  mutable uint64_t _parentEpoch = 0;
  mutable Canvas* _parentCanvas = nullptr;
  mutable std::string _layerName;
  mutable int _layerValue = 0;
};

}  // namespace platform::ui
