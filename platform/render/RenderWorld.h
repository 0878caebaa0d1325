#pragma once
// The rendering module of an engine (engine.Module<RenderWorld>() or RenderWorld::Of):
// keeps the enabled cameras and renderers, and in the render phase tests the renderers
// the main camera may see against its frustum, reports changes of visibility in the
// order of Renderers(), then calls the render hook (a window renderer draws there;
// headless there is none).
//
// Renderers are kept by place in a uniform grid of cells folded into a fixed table of
// buckets, each bucket with the box around its renderers: a pass tests the renderers of
// the buckets whose box the camera sees, those seen at the last pass, and the renderers
// that stand in no cell (lines and trails, whose bounds move without their transform,
// and renderers larger than a cell). A renderer is placed again when its transform or
// one above it moves, or when it is enabled. Nothing is allocated in steady state.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/render/RenderTarget.h"

namespace platform {

class Camera;
class Renderer;

class RenderWorld : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::RENDER; }
  explicit RenderWorld(Engine& engine);
  static RenderWorld& Of(Engine& engine);

  using RenderHook = std::function<void(RenderWorld&)>;
  void SetRenderHook(RenderHook hook) { _hook = std::move(hook); }

  // Enabled renderers in no particular order; enabled cameras in order of enabling.
  const std::vector<Renderer*>& Renderers() const { return _renderers; }
  const std::vector<Camera*>& Cameras() const { return _cameras; }
  Camera* MainCamera() const;
  Engine& GetEngine() const { return *_engine; }
  uint64_t RenderedFrames() const { return _renderedFrames; }

  // The render target of that name, made (of size 0) on first use.
  RenderTarget& Target(std::string_view name);
  const RenderTarget* FindTarget(std::string_view name) const;

  // Runs the visibility pass now (the render phase does this each frame).
  void UpdateVisibility();
  void OnRender() override;

 private:
  friend class Camera;
  friend class Renderer;
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  void Compact();
  static void Report(Renderer& renderer, bool visible);

  static constexpr int BUCKETS = 2048;        // a power of two
  static constexpr int UNPLACED = BUCKETS;    // the last bucket: tested every pass, box unused
  static constexpr float CELL = 8.0f;         // world units of a cell's edge
  struct Bucket {
    Renderer* head = nullptr;
    platform::Bounds box;  // around the bounds its renderers were placed with
    bool boxStale = false;  // a renderer left: the box is made again before use
  };
  void Place(Renderer& renderer);
  void PlaceBelow(const SceneObject& object);
  void Unlink(Renderer& renderer);
  void Test(Renderer& renderer, const Plane* planes, uint32_t mask);
  void ReportChanges();

  Engine* _engine;
  RenderHook _hook;
  std::map<std::string, RenderTarget, std::less<>> _targets;
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;  // holes (nullptr) only while a pass runs
  std::vector<Ref<Renderer>> _leaving;  // disabled while seen: reported at the next pass
  bool _iterating = false;
  size_t _holes = 0;
  uint64_t _renderedFrames = 0;

  MovedTransforms _moved;  // since the last pass
  std::vector<Bucket> _buckets = std::vector<Bucket>(BUCKETS + 1);
  uint64_t _pass = 0;
  std::vector<Renderer*> _seen;      // visible after the last pass
  std::vector<Renderer*> _nextSeen;  // filled by a pass
  std::vector<Ref<Renderer>> _changes;     // of visibility, found by a pass
  std::vector<Ref<Renderer>> _addedInPass;  // enabled by a report: tested in the same pass
};

}  // namespace platform
