#pragma once
// The rendering module of an engine (engine.Module<RenderWorld>() or RenderWorld::Of):
// keeps the enabled cameras and renderers, and in the render phase tests every
// renderer against the main camera's frustum, reports changes of visibility, then calls
// the render hook (a window renderer draws there; headless there is none).
//
// Cost is linear in the enabled renderers each frame; nothing is allocated in steady
// state.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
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

  Engine* _engine;
  RenderHook _hook;
  std::map<std::string, RenderTarget, std::less<>> _targets;
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;  // holes (nullptr) only while a pass runs
  std::vector<Ref<Renderer>> _leaving;  // disabled while seen: reported at the next pass
  bool _iterating = false;
  size_t _holes = 0;
  uint64_t _renderedFrames = 0;
};

}  // namespace platform
