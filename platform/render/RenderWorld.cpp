/*
 * Keeps the enabled cameras and renderers and turns frustum tests into visibility reports.
 * OnRender runs the visibility pass, then the hook, then the cameras' post-render passes. Each
 * renderer holds its own slot in _worldIndex, negative when it is not listed, so adding and
 * removing need no search. Handlers may remove renderers in the middle of a pass; _iterating then
 * makes removal leave a null hole, and Compact closes the holes once the pass ends.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderWorld::RenderWorld(Engine& engine) : _engine(&engine) {}

RenderWorld& RenderWorld::Of(Engine& engine) { return engine.Module<RenderWorld>(); }

Camera* RenderWorld::MainCamera() const {
  for (Camera* c : _cameras)
    if (c->Owner().CompareTag(Camera::MAIN_CAMERA_TAG)) return c;
  return _cameras.empty() ? nullptr : _cameras.front();
}

RenderTarget& RenderWorld::Target(std::string_view name) {
  auto it = _targets.find(name);
  // A std::map leaves its entries in place, so the returned reference stays valid as further
  // targets are added.
  if (it == _targets.end()) it = _targets.emplace(std::string(name), RenderTarget{}).first;
  return it->second;
}

const RenderTarget* RenderWorld::FindTarget(std::string_view name) const {
  auto it = _targets.find(name);
  return it == _targets.end() ? nullptr : &it->second;
}

void RenderWorld::AddCamera(Camera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void RenderWorld::RemoveCamera(Camera& camera) {
  auto it = std::find(_cameras.begin(), _cameras.end(), &camera);
  if (it != _cameras.end()) _cameras.erase(it);
}

void RenderWorld::AddRenderer(Renderer& renderer) {
  if (renderer._worldIndex >= 0) return;
  renderer._worldIndex = static_cast<int32_t>(_renderers.size());
  _renderers.push_back(&renderer);
}

void RenderWorld::RemoveRenderer(Renderer& renderer) {
  const int32_t index = renderer._worldIndex;
  if (index < 0) return;
  if (_iterating) {
    // Moving the last renderer here during a pass could put it in a slot the loop has already gone
    // by, and it would miss its test.
    _renderers[index] = nullptr;
    ++_holes;
  } else {
    Renderer* last = _renderers.back();
    _renderers[index] = last;
    last->_worldIndex = index;
    _renderers.pop_back();
  }
  // Set after the swap, because the renderer may itself be the last one and would get its old
  // index back.
  renderer._worldIndex = -1;
  // A renderer that leaves while seen reports becoming invisible at the next pass, so
  // reports always come from the render phase and a quick re-enable does not flicker.
  if (renderer._visible) _leaving.emplace_back(&renderer);
}

void RenderWorld::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < _renderers.size(); ++i) {
    Renderer* r = _renderers[i];
    if (!r) continue;
    r->_worldIndex = static_cast<int32_t>(out);
    _renderers[out++] = r;
  }
  _renderers.resize(out);
  _holes = 0;
}

void RenderWorld::Report(Renderer& renderer, bool visible) {
  // Handlers may destroy the object outright; stop as soon as it is gone.
  Ref<SceneObject> owner(&renderer.Owner());
  for (size_t i = 0; owner && i < owner->Components().size(); ++i) {
    Component* c = owner->Components()[i].get();
    Engine& engine = owner->GetEngine();
    if (visible) engine.RunHook(*c, "OnBecameVisible", [c] { c->OnBecameVisible(); });
    else engine.RunHook(*c, "OnBecameInvisible", [c] { c->OnBecameInvisible(); });
  }
}

void RenderWorld::UpdateVisibility() {
  if (_iterating) return;  // a handler asked for a pass inside a pass
  _iterating = true;

  Camera* camera = MainCamera();
  Plane planes[6];
  uint32_t mask = 0;
  if (camera) {
    camera->FrustumPlanes(planes);
    mask = camera->cullingMask;
  }

  for (size_t i = 0; i < _leaving.size(); ++i) {
    Renderer* r = _leaving[i].Get();
    // Passes over a renderer that is gone, one enabled again, which the loop below tests, and one
    // already reported. The last case comes up when it was disabled, enabled and disabled again
    // between passes and so was queued twice.
    if (!r || r->_worldIndex >= 0 || !r->_visible) continue;
    r->_visible = false;
    Report(*r, false);
  }
  _leaving.clear();

  // The size is read anew each round, so a renderer that a handler enables is tested in this same
  // pass.
  for (size_t i = 0; i < _renderers.size(); ++i) {
    Renderer* r = _renderers[i];
    if (!r) continue;
    const int layer = r->Layer();
    // Without a camera nothing is seen, and the unset planes are not read. The layer range keeps
    // the shift within 32 bits; layer 3, for example, needs the mask bit of value 8.
    const bool seen = camera && layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0 &&
                      Camera::BoundsInFrustum(planes, r->Bounds());
    if (seen == r->_visible) continue;
    // Stored before the handlers run: if one disables this renderer, RemoveRenderer decides by the
    // new state whether to queue a report for the next pass.
    r->_visible = seen;
    Report(*r, seen);
  }

  _iterating = false;
  if (_holes) Compact();
}

void RenderWorld::OnRender() {
  UpdateVisibility();
  ++_renderedFrames;
  if (_hook) _hook(*this);
  // A pass may switch a camera off, which takes it out of the list.
  for (size_t i = 0; i < _cameras.size(); ++i) _cameras[i]->RunPostRenderPasses();
}

}  // namespace platform
