#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderWorld::RenderWorld(Engine& engine) : _engine(&engine), _moved(engine) {}

namespace {

int BucketOf(const Vec3& at, float cell, int buckets) {
  const auto coord = [cell](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v / cell))); };
  const uint32_t h = coord(at.x) * 73856093u ^ coord(at.y) * 19349663u ^ coord(at.z) * 83492791u;
  return static_cast<int>(h & static_cast<uint32_t>(buckets - 1));
}

Bounds Around(const Bounds& a, const Bounds& b) {
  const Vec3 lo = glm::min(a.Min(), b.Min());
  const Vec3 hi = glm::max(a.Max(), b.Max());
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

void RenderWorld::Place(Renderer& renderer) {
  const Bounds b = renderer.Bounds();
  const float reach = std::max({b.extents.x, b.extents.y, b.extents.z});
  // A cell holds what is no larger than it, by its centre.
  const bool placeable = renderer.BoundsFollowTransform() && std::isfinite(reach) && reach <= CELL * 0.5f &&
                         std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.center.z);
  const int bucket = placeable ? BucketOf(b.center, CELL, BUCKETS) : UNPLACED;
  if (bucket != renderer._bucket) {
    Unlink(renderer);
    Bucket& k = _buckets[static_cast<size_t>(bucket)];
    renderer._bucket = bucket;
    renderer._bucketNext = k.head;
    if (k.head) k.head->_bucketPrev = &renderer;
    else k.box = b;
    k.head = &renderer;
  }
  Bucket& k = _buckets[static_cast<size_t>(bucket)];
  if (!k.boxStale) k.box = Around(k.box, b);
  renderer._placed = b;
}

void RenderWorld::Unlink(Renderer& renderer) {
  if (renderer._bucket < 0) return;
  Bucket& k = _buckets[static_cast<size_t>(renderer._bucket)];
  if (renderer._bucketPrev) renderer._bucketPrev->_bucketNext = renderer._bucketNext;
  else k.head = renderer._bucketNext;
  if (renderer._bucketNext) renderer._bucketNext->_bucketPrev = renderer._bucketPrev;
  k.boxStale = true;
  renderer._bucket = -1;
  renderer._bucketNext = renderer._bucketPrev = nullptr;
}

void RenderWorld::PlaceBelow(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (c->GetModuleKind() == Component::ModuleKind::Renderer)
      if (auto& r = static_cast<Renderer&>(*c); r._world == this && r._worldIndex >= 0) Place(r);
  for (const auto& child : object.Children()) PlaceBelow(*child);
}

RenderWorld& RenderWorld::Of(Engine& engine) { return engine.Module<RenderWorld>(); }

Camera* RenderWorld::MainCamera() const {
  for (Camera* c : _cameras)
    if (c->Owner().CompareTag(Camera::MAIN_CAMERA_TAG)) return c;
  return _cameras.empty() ? nullptr : _cameras.front();
}

RenderTarget& RenderWorld::Target(std::string_view name) {
  auto it = _targets.find(name);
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
  // A pass's lists hold no more than every renderer: they grow with the list, not in a pass.
  if (_seen.capacity() < _renderers.capacity()) {
    _seen.reserve(_renderers.capacity());
    _nextSeen.reserve(_renderers.capacity());
    _changes.reserve(_renderers.capacity());
    _addedInPass.reserve(_renderers.capacity());
  }
  Place(renderer);
  if (_iterating) _addedInPass.emplace_back(&renderer);
}

void RenderWorld::RemoveRenderer(Renderer& renderer) {
  const int32_t index = renderer._worldIndex;
  if (index < 0) return;
  if (_iterating) {
    _renderers[index] = nullptr;
    ++_holes;
  } else {
    Renderer* last = _renderers.back();
    _renderers[index] = last;
    last->_worldIndex = index;
    _renderers.pop_back();
  }
  renderer._worldIndex = -1;
  Unlink(renderer);
  if (auto seen = std::find(_seen.begin(), _seen.end(), &renderer); seen != _seen.end()) {
    *seen = _seen.back();
    _seen.pop_back();
  }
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

void RenderWorld::Test(Renderer& r, const Plane* planes, uint32_t mask) {
  if (r._testedPass == _pass) return;
  r._testedPass = _pass;
  const int layer = r.Layer();
  const bool seen = planes && layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0 &&
                    Camera::BoundsInFrustum(planes, r.Bounds());
  if (seen) _nextSeen.push_back(&r);
  if (seen != r._visible) _changes.emplace_back(&r);
}

void RenderWorld::ReportChanges() {
  // In the order of the list, as a pass over every renderer would report them.
  std::sort(_changes.begin(), _changes.end(),
            [](const Ref<Renderer>& a, const Ref<Renderer>& b) { return a.Get()->_worldIndex < b.Get()->_worldIndex; });
  for (size_t i = 0; i < _changes.size(); ++i) {
    Renderer* r = _changes[i].Get();
    if (!r || r->_worldIndex < 0) continue;  // a report before it took it away
    r->_visible = !r->_visible;
    Report(*r, r->_visible);
  }
  _changes.clear();
}

void RenderWorld::UpdateVisibility() {
  if (_iterating) return;  // a handler asked for a pass inside a pass
  _iterating = true;
  ++_pass;

  Camera* camera = MainCamera();
  Plane planes[6];
  uint32_t mask = 0;
  if (camera) {
    camera->FrustumPlanes(planes);
    mask = camera->cullingMask;
  }
  const Plane* frustum = camera ? planes : nullptr;

  for (size_t i = 0; i < _leaving.size(); ++i) {
    Renderer* r = _leaving[i].Get();
    if (!r || r->_worldIndex >= 0 || !r->_visible) continue;
    r->_visible = false;
    Report(*r, false);
  }
  _leaving.clear();

  _moved.Drain([this](Transform& t) { PlaceBelow(t.Owner()); });
  if (frustum) {
    for (size_t b = 0; b < BUCKETS; ++b) {
      Bucket& k = _buckets[b];
      if (!k.head) continue;
      if (k.boxStale) {
        k.box = k.head->_placed;
        for (Renderer* r = k.head->_bucketNext; r; r = r->_bucketNext) k.box = Around(k.box, r->_placed);
        k.boxStale = false;
      }
      if (!Camera::BoundsInFrustum(planes, k.box)) continue;
      for (Renderer* r = k.head; r; r = r->_bucketNext) Test(*r, frustum, mask);
    }
  }
  for (Renderer* r = _buckets[UNPLACED].head; r; r = r->_bucketNext) Test(*r, frustum, mask);
  // Seen before and in no bucket the camera sees: not seen now.
  for (Renderer* r : _seen)
    if (r->_testedPass != _pass && r->_visible) {
      r->_testedPass = _pass;
      _changes.emplace_back(r);
    }
  _seen.swap(_nextSeen);
  _nextSeen.clear();
  ReportChanges();
  // Renderers a report enabled are tested in this pass too.
  while (!_addedInPass.empty()) {
    for (size_t i = 0; i < _addedInPass.size(); ++i)
      if (Renderer* r = _addedInPass[i].Get(); r && r->_worldIndex >= 0) Test(*r, frustum, mask);
    _addedInPass.clear();
    _seen.insert(_seen.end(), _nextSeen.begin(), _nextSeen.end());
    _nextSeen.clear();
    ReportChanges();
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
