/*
 * Keeps an engine's registries of UI objects and does the recurring refit and layout work.
 * Canvases, graphics and raycasters that join or leave raise _epoch, which outdates the parent
 * cached in each Canvas and the lists GraphicsOf builds on demand. Update refits the canvases
 * first and then drains the layout queue, so layouts run against fitted root sizes. The registries
 * hold plain pointers, so an object must be removed before it dies; the layout queue holds Refs
 * and skips those that no longer resolve.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Hierarchy.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {
// A layout whose rebuild keeps dirtying other layouts gets this many passes per update;
// what is left waits for the next update.
constexpr int MAX_LAYOUT_PASSES = 8;

// Keeps the order of what remains, so removing the current event system hands over to the next one
// added. A value not in the list is ignored.
template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}

int DepthOf(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}
}  // namespace

CanvasSystem::CanvasSystem(Engine& engine) : _engine(&engine) {
  // Never removed: modules die with the engine after its last frame, so the handler
  // cannot run on a destroyed system.
  _inputHandler = InputSystem::Of(engine).AddInputHandler([this] { OnInputPhase(); });
}

CanvasSystem& CanvasSystem::Of(Engine& engine) { return engine.Module<CanvasSystem>(); }
CanvasSystem* CanvasSystem::Find(const Engine& engine) { return engine.FindModule<CanvasSystem>(); }

void CanvasSystem::OnInputPhase() {
  // Comes before Process so that pointer events meet rects already fitted and laid out for this
  // frame.
  Update();
  if (EventSystem* es = CurrentEventSystem()) es->Process();
}

void CanvasSystem::Update() {
  // A refit or rebuild that leads back here, say through ForceUpdateCanvases, returns at once and
  // leaves the work to the outer call.
  if (_updating) return;
  _updating = true;
  // Goes by index because a canvas added during a refresh can reallocate the vector, which would
  // break iterators.
  for (size_t i = 0; i < _canvases.size(); ++i) _canvases[i]->RefreshRoot();
  RebuildLayouts();
  _updating = false;
}

// ---- membership ----

void CanvasSystem::Add(Canvas& c) {
  if (std::find(_canvases.begin(), _canvases.end(), &c) == _canvases.end()) _canvases.push_back(&c);
  ++_epoch;
}
void CanvasSystem::Remove(Canvas& c) {
  EraseValue(_canvases, &c);
  ++_epoch;
}

void CanvasSystem::Add(Graphic& g) {
  // _registryIndex is both the graphic's slot in _graphics and its membership mark; negative means
  // not registered.
  if (g._registryIndex >= 0) return;
  g._registryIndex = static_cast<int>(_graphics.size());
  _graphics.push_back(&g);
  ++_epoch;
}
void CanvasSystem::Remove(Graphic& g) {
  if (g._registryIndex < 0) return;
  const size_t i = static_cast<size_t>(g._registryIndex);
  // Fills the gap with the last graphic instead of shifting: removing slot 1 of 4 moves slot 3
  // there. When g itself is last, the next line writes its old index back, so the reset to -1 has
  // to follow.
  _graphics[i] = _graphics.back();
  _graphics[i]->_registryIndex = static_cast<int>(i);
  _graphics.pop_back();
  g._registryIndex = -1;
  ++_epoch;
}

void CanvasSystem::Add(BaseRaycaster& r) {
  if (std::find(_raycasters.begin(), _raycasters.end(), &r) == _raycasters.end()) _raycasters.push_back(&r);
  ++_epoch;
}
void CanvasSystem::Remove(BaseRaycaster& r) {
  EraseValue(_raycasters, &r);
  // RefreshMembership empties the lists but drops no entry, so the removed raycaster's entry has
  // to go here.
  std::erase_if(_raycasterGraphics, [&](auto& p) { return p.first == &r; });
  ++_epoch;
}

void CanvasSystem::Add(EventSystem& e) {
  if (std::find(_eventSystems.begin(), _eventSystems.end(), &e) == _eventSystems.end()) _eventSystems.push_back(&e);
}
void CanvasSystem::Remove(EventSystem& e) { EraseValue(_eventSystems, &e); }

const std::vector<CanvasSystem::GraphicEntry>& CanvasSystem::GraphicsOf(const GraphicRaycaster& raycaster) {
  // Rebuilt at most once per epoch, however many raycasters ask; the starting values 1 and 0 force
  // the first build.
  if (_membershipEpoch != _epoch) RefreshMembership();
  for (auto& [r, list] : _raycasterGraphics)
    if (r == &raycaster) return list;
  return _noGraphics;
}

void CanvasSystem::RefreshMembership() {
  for (auto& entry : _raycasterGraphics) entry.second.clear();
  for (BaseRaycaster* b : _raycasters) {
    auto* r = dynamic_cast<GraphicRaycaster*>(b);
    if (!r) continue;
    bool known = false;
    for (auto& entry : _raycasterGraphics) known = known || entry.first == r;
    if (!known) _raycasterGraphics.emplace_back(r, std::vector<GraphicEntry>{});
  }
  for (Graphic* g : _graphics) {
    Canvas* canvas = g->GetCanvas();
    if (!canvas) continue;
    GraphicRaycaster* owner = nullptr;
    // The nearest canvas with an enabled raycaster takes the graphic, while the entry keeps the
    // canvas that draws it. A graphic with no raycaster up the chain is left out.
    for (Canvas* c = canvas; c && !owner; c = c->ParentCanvas()) owner = FindEnabledOn<GraphicRaycaster>(c->Owner());
    if (!owner) continue;
    for (auto& entry : _raycasterGraphics)
      if (entry.first == owner) {
        entry.second.push_back({g, canvas});
        break;
      }
  }
  _membershipEpoch = _epoch;
}

// ---- layout ----

void CanvasSystem::QueueLayoutRebuild(RectTransform& layoutRoot) {
  // The flag keeps a root from being queued twice.
  if (layoutRoot._layoutQueued) return;
  layoutRoot._layoutQueued = true;
  _layoutQueue.emplace_back(&layoutRoot);
}

void CanvasSystem::RebuildLayouts() {
  // A call made during a rebuild does nothing; what that rebuild queues is picked up by the next
  // pass.
  if (_rebuildingLayout > 0 || _layoutQueue.empty()) return;
  ++_rebuildingLayout;
  for (int pass = 0; pass < MAX_LAYOUT_PASSES && !_layoutQueue.empty(); ++pass) {
    _layoutBatch.clear();
    // The queue is moved to a separate batch because rebuilding may queue more roots while the
    // batch is being walked.
    for (auto& r : _layoutQueue)
      if (RectTransform* rt = r.Get()) _layoutBatch.emplace_back(DepthOf(rt->Owner()), r);
    _layoutQueue.clear();
    // Parents first: a root's rebuild may settle the sizes a deeper root lays out in.
    std::sort(_layoutBatch.begin(), _layoutBatch.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, ref] : _layoutBatch) {
      RectTransform* rt = ref.Get();
      if (!rt) continue;
      // An inactive root is not rebuilt but still loses its queued mark, so it needs a new request
      // to be laid out later.
      if (rt->Owner().ActiveInHierarchy()) LayoutRebuilder::Rebuild(*rt);
      // Cleared after the rebuild: requests for this root made by its own rebuild are
      // covered by it.
      rt->_layoutQueued = false;
    }
  }
  _layoutBatch.clear();
  if (!_layoutQueue.empty())
    Log::Warning("UI layout did not settle in " + std::to_string(MAX_LAYOUT_PASSES) + " passes; continuing next update");
  --_rebuildingLayout;
}

}  // namespace platform::ui
