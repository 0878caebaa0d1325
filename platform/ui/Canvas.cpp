/*
 * Resolves a canvas' place in the canvas tree and fits root screen-space canvases to their pixels.
 * Questions about mode, camera and scale factor climb to the root through ParentCanvas, whose
 * answer is cached against the CanvasSystem's hierarchy epoch; sorting questions stop climbing at
 * the first canvas that overrides. RefreshRoot does the fitting and runs on enabling, on a parent
 * change, after SetScaleFactor and from the system's update.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Hierarchy.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {
std::vector<std::string>& SortingLayers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

void Canvas::SetSortingLayers(std::vector<std::string> bottomToTop) {
  // Value 0 is the fallback for unknown layer names, so the list must keep at least one entry.
  if (bottomToTop.empty()) bottomToTop.emplace_back("Default");
  SortingLayers() = std::move(bottomToTop);
}

void Canvas::AddSortingLayer(std::string_view name) {
  if (SortingLayerValue(name) < 0) SortingLayers().emplace_back(name);
}

int Canvas::SortingLayerValue(std::string_view name) {
  const auto& layers = SortingLayers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

void Canvas::ForceUpdateCanvases() {
  if (Engine* engine = Engine::Current()) CanvasSystem::Of(*engine).Update();
}

Canvas* Canvas::ParentCanvas() const {
  // The system's epoch starts at 1 and _parentEpoch at 0, so the first call searches. Without a
  // system each call searches and stores epoch 0, which cannot match a real epoch later.
  const uint64_t epoch = _system ? _system->HierarchyEpoch() : 0;
  if (_system && _parentEpoch == epoch) return _parentCanvas;
  // Starts at the owner's parent, so a canvas does not find itself.
  _parentCanvas = FindEnabledInParents<Canvas>(Owner().Parent());
  _parentEpoch = epoch;
  return _parentCanvas;
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

bool Canvas::IsOverlay() const {
  const Canvas* root = RootCanvas();
  return root->renderMode == RenderMode::ScreenSpaceOverlay ||
         (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera.Get());
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = RootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
    case RenderMode::WorldSpace:
      if (Camera* c = root->worldCamera.Get()) return c;
      return Camera::Main();
  }
  return nullptr;
}

float Canvas::ScaleFactor() const { return RootCanvas()->_scaleFactor; }

void Canvas::SetScaleFactor(float factor) {
  // Negated so that NaN is refused along with zero and negatives; RefreshRoot divides by the
  // factor.
  if (!(factor > 0)) {
    Log::Error("Canvas '" + Name() + "': scale factor must be above 0");
    return;
  }
  _scaleFactor = factor;
  // On a screen-space root with an enabled CanvasScaler, this refit replaces the factor just set
  // with the scaler's.
  RefreshRoot();
}

int Canvas::EffectiveSortingOrder() const {
  const Canvas* c = this;
  // Climbs to the nearest overriding canvas, else to the root, whose own flag makes no difference
  // as it has no parent to defer to.
  while (!c->overrideSorting)
    if (const Canvas* p = c->ParentCanvas()) c = p;
    else break;
  return c->sortingOrder;
}

int Canvas::EffectiveSortingLayer() const {
  const Canvas* c = this;
  while (!c->overrideSorting)
    if (const Canvas* p = c->ParentCanvas()) c = p;
    else break;
  if (c->_layerName != c->sortingLayerName) {
    c->_layerName = c->sortingLayerName;
    c->_layerValue = SortingLayerValue(c->sortingLayerName);
    if (c->_layerValue < 0) {
      Log::Error("Canvas '" + c->Name() + "': no sorting layer named '" + c->sortingLayerName + "'; using Default");
      c->_layerValue = 0;
    }
  }
  return c->_layerValue;
}

void Canvas::OnEnabled() {
  _system = &CanvasSystem::Of(Owner().GetEngine());
  // Add raises the epoch, so it comes before RefreshRoot, which asks for the parent canvas and
  // could otherwise get an answer cached before the canvas was disabled.
  _system->Add(*this);
  RefreshRoot();
}

void Canvas::OnDisabled() {
  if (_system) _system->Remove(*this);
}

void Canvas::OnTransformParentChanged() { RefreshRoot(); }

void Canvas::RefreshRoot() {
  RectTransform* rt = GetRectTransform();
  if (!rt || !IsActiveAndEnabled() || !IsRootCanvas()) return;
  if (renderMode == RenderMode::WorldSpace) {
    if (!faceCamera) return;
    if (Camera* cam = EventCamera()) {
      const Quat q = cam->GetTransform().Rotation();
      if (rt->Rotation() != q) rt->SetRotation(q);
    }
    return;
  }
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
  const Rect pixels =
      cam ? cam->PixelRect() : Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
    _scaleFactor = scaler->ComputeScaleFactor(pixels.Size());
  const float factor = _scaleFactor;
  // The rect is sized in UI units: 1920 by 1080 pixels at factor 1.5 give 1280 by 720, and on an
  // overlay the scale of 1.5 below brings that back to full pixels.
  rt->SetLayout(Vec2(0), Vec2(0), Vec2(0.5f), rt->AnchoredPosition(), pixels.Size() / factor);

  Vec3 position{pixels.Center(), 0};
  Quat rotation = math::Identity();
  float scale = factor;
  if (cam) {
    const float d = planeDistance;
    position = cam->ScreenToWorldPoint(Vec3(pixels.Center(), d));
    rotation = cam->GetTransform().Rotation();
    const float worldHeight =
        cam->orthographic ? 2 * cam->orthographicSize : 2 * d * std::tan(cam->fieldOfView * 0.5f * math::DEG2RAD);
    // Makes the rect fill the view at planeDistance. With a 60 degree field of view at distance
    // 100 the view is about 115.5 high; at 1080 pixels and factor 1.5 the scale is about 0.16, and
    // 720 units times that is 115.5 again.
    scale = pixels.height > 0 ? worldHeight / pixels.height * factor : factor;
  }
  // RefreshRoot runs several times a frame, so the setters are called only when a value differs.
  if (rt->LocalScale() != Vec3(scale)) rt->SetLocalScale(Vec3(scale));
  if (rt->Position() != position || rt->Rotation() != rotation) rt->SetPositionAndRotation(position, rotation);
}

}  // namespace platform::ui
