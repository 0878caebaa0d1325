/*
 * Orders two raycast hits key by key: the first key that differs decides, and hits equal in all of
 * them compare false both ways.
 */
#include "platform/ui/Raycast.h"

#include "platform/ui/Hierarchy.h"

namespace platform::ui {

bool RaycastBefore(const RaycastResult& a, const RaycastResult& b) {
  if (a.overlay != b.overlay) return a.overlay;
  if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.rootDistance != b.rootDistance) return a.rootDistance < b.rootDistance;
  const SceneObject* oa = a.object.Get();
  const SceneObject* ob = b.object.Get();
  // Two hits on one object, or a hit whose object is gone, fall through to report order.
  if (oa && ob && oa != ob) return CompareDrawOrder(*oa, *ob) > 0;
  return a.index < b.index;
}

}  // namespace platform::ui
