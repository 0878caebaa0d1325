/*
 * Registers raycasters with the canvas system and turns a screen point into sorted hits on the
 * graphics which that system lists for one raycaster. Each graphic goes through flag, plane, rect
 * and facing tests before the walk over its parents' filters, and the survivors are appended to a
 * list the caller may already have filled.
 */
#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui {

void BaseRaycaster::OnEnabled() {
  _system = &CanvasSystem::Of(Owner().GetEngine());
  _system->Add(*this);
}

void BaseRaycaster::OnDisabled() {
  if (_system) _system->Remove(*this);
}

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->EventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Raycast(eventData.position, results);
}

void GraphicRaycaster::Raycast(const Vec2& screenPoint, std::vector<RaycastResult>& results) {
  Canvas* canvas = GetCanvas();
  if (!canvas || !canvas->IsActiveAndEnabled() || !IsActiveAndEnabled() || !_system) return;
  Camera* cam = EventCamera();
  if (cam && !cam->PixelRect().Contains(screenPoint)) return;
  const Ray ray = RectTransformUtility::ScreenPointToRay(cam, screenPoint);
  // Entries already in the list came from elsewhere; only those from here on are sorted and given
  // a depth.
  const size_t first = results.size();
  for (const CanvasSystem::GraphicEntry& entry : _system->GraphicsOf(*this)) {
    Graphic* g = entry.graphic;
    if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
    const RectTransform* rt = g->GetRectTransform();
    if (!rt) continue;
    float distance = 0;
    Vec2 local;
    if (!RectTransformUtility::RaycastRectPlane(*rt, ray, cam == nullptr, distance, local)) continue;
    if (!rt->rect().Contains(local)) continue;
    const Mat4& m = rt->LocalToWorld();
    // The cross product of the rect's world x and y axes points away from a viewer in front of it:
    // axes (1,0,0) and (0,1,0) give (0,0,1). A ray along (0,0,1) then has dot 1 and passes; with
    // the rect turned half round about y the dot is -1 and it is skipped.
    const Vec3 forward = glm::normalize(glm::cross(Vec3(m[0]), Vec3(m[1])));
    if (ignoreReversedGraphics && glm::dot(ray.direction, forward) <= 0) continue;
    if (!g->Raycast(screenPoint, cam)) continue;
    const Vec3 hit = ray.GetPoint(distance);

    RaycastResult r;
    r.object.Reset(&g->Owner());
    r.module.Reset(this);
    r.distance = cam ? distance : 0;
    r.worldPosition = hit;
    r.worldNormal = -forward;
    r.screenPosition = screenPoint;
    r.sortingLayer = entry.canvas->EffectiveSortingLayer();
    r.sortingOrder = entry.canvas->EffectiveSortingOrder();
    r.overlay = cam == nullptr;
    if (cam) {
      r.cameraDepth = cam->depth;
      const Canvas* root = entry.canvas->RootCanvas();
      r.rootDistance = root->renderMode == RenderMode::ScreenSpaceCamera
                           ? root->planeDistance
                           : glm::length(root->GetTransform().Position() - cam->GetTransform().Position());
    }
    // Position at the time of appending, counted over the whole list; the sort below does not
    // update it.
    r.index = static_cast<int>(results.size());
    results.push_back(r);
  }
  std::sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(), RaycastBefore);
  // Depth falls with distance in the sorted order: three hits get 3, 2 and 1.
  const int n = static_cast<int>(results.size() - first);
  for (int i = 0; i < n; ++i) results[first + static_cast<size_t>(i)].depth = n - i;
}

}  // namespace platform::ui
