#pragma once
// The UI layer's engine module (CanvasSystem::Of(engine)): the enabled canvases,
// graphics, raycasters and event systems of an engine, the queue of layouts to rebuild,
// and the per-frame work:
//  - input phase (an input handler of InputSystem): Update(), then the current event
//    system turns this frame's pointer events into UI events;
//  - tween phase and render phase: Update() again, so layouts changed in OnFrame or by
//    routines are settled before OnLateFrame, and those changed later before rendering.
// Update() refits the screen-space root canvases to the screen (or their camera) and
// rebuilds the layouts marked dirty; with nothing changed it does no work beyond a
// comparison per root canvas.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace platform::ui {

class Canvas;
class Graphic;
class BaseRaycaster;
class GraphicRaycaster;
class EventSystem;
class RectTransform;

class CanvasSystem : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::CANVAS; }
  explicit CanvasSystem(Engine& engine);
  static CanvasSystem& Of(Engine& engine);
  static CanvasSystem* Find(const Engine& engine);

  Engine& GetEngine() const { return *_engine; }

  // Root canvases fitted, dirty layouts rebuilt, now.
  void Update();

  // ---- membership ----
  // Counts changes that can move a graphic to another canvas or raycaster (activation,
  // parent changes, canvases and raycasters coming and going); caches compare against it.
  uint64_t HierarchyEpoch() const { return _epoch; }
  void MarkHierarchyChanged() { ++_epoch; }
  const std::vector<Canvas*>& Canvases() const { return _canvases; }
  const std::vector<BaseRaycaster*>& Raycasters() const { return _raycasters; }
  const std::vector<EventSystem*>& EventSystems() const { return _eventSystems; }
  // The first enabled event system.
  EventSystem* CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }

  struct GraphicEntry {
    Graphic* graphic;
    Canvas* canvas;  // the canvas that draws it
  };
  // The graphics a raycaster tests: those of its canvas and of nested canvases without
  // a raycaster of their own. Valid until the next hierarchy change.
  const std::vector<GraphicEntry>& GraphicsOf(const GraphicRaycaster& raycaster);

  // ---- layout ----
  void QueueLayoutRebuild(RectTransform& layoutRoot);
  void RebuildLayouts();
  bool IsRebuildingLayout() const { return _rebuildingLayout > 0; }

  void OnTweens() override { Update(); }
  void OnRender() override { Update(); }

 private:
  friend class Canvas;
  friend class Graphic;
  friend class BaseRaycaster;
  friend class EventSystem;
  friend class LayoutRebuilder;

  void Add(Canvas& c);
  void Remove(Canvas& c);
  void Add(Graphic& g);
  void Remove(Graphic& g);
  void Add(BaseRaycaster& r);
  void Remove(BaseRaycaster& r);
  void Add(EventSystem& e);
  void Remove(EventSystem& e);
  void RefreshMembership();
  void OnInputPhase();

  Engine* _engine;
  uint64_t _epoch = 1;
  uint64_t _membershipEpoch = 0;
  std::vector<Canvas*> _canvases;
  std::vector<Graphic*> _graphics;
  std::vector<BaseRaycaster*> _raycasters;
  std::vector<EventSystem*> _eventSystems;
  std::vector<std::pair<GraphicRaycaster*, std::vector<GraphicEntry>>> _raycasterGraphics;
  std::vector<GraphicEntry> _noGraphics;

  std::vector<Ref<RectTransform>> _layoutQueue;
  std::vector<std::pair<int, Ref<RectTransform>>> _layoutBatch;
  int _rebuildingLayout = 0;
  bool _updating = false;
  Connection _inputHandler;  // ends with this module, whichever of the two goes first
};

}  // namespace platform::ui
