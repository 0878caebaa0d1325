#pragma once
// The render hook's work for a window: clears to the main camera's background, draws the
// 3-D scene through it, then the canvases on top (world canvases in the scene's depth,
// then camera canvases, then overlays). Needs a current GL 3.3 context.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/CanvasBatcher.h"
#include "platform/window/GlyphAtlas.h"
#include "platform/window/Png.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Textures.h"

namespace platform {
class RenderWorld;
}

namespace platform::window {

struct FrameStats {
  int drawCalls = 0;
  size_t sceneInstances = 0;
  size_t uiTriangles = 0;
};

class WindowRenderer {
 public:
  WindowRenderer();
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // False with a message when the shaders do not build or the fonts cannot be opened.
  bool Init(const FontFiles& fonts, std::string& error);

  // Draws world's frame into the current framebuffer of this size in pixels.
  void Render(RenderWorld& world, int pixelWidth, int pixelHeight);
  // The framebuffer as drawn (before it is presented), top row first.
  void ReadPixels(int pixelWidth, int pixelHeight, Image8& out) const;

  const FrameStats& Stats() const { return _stats; }
  SceneRenderer& Scene() { return _scene; }
  CanvasBatcher& Canvases() { return *_canvas; }
  ITextureSource& Textures() { return _textures; }

 private:
  void DrawCanvases(RenderWorld& world, int pixelWidth, int pixelHeight);
  void UploadAtlas();

  TextureCache _textures;
  GlyphAtlas _glyphs;
  SceneRenderer _scene;
  std::unique_ptr<CanvasBatcher> _canvas;
  FrameStats _stats;
  uint32_t _white = 0, _atlas = 0;
  uint32_t _uiProgram = 0, _uiVao = 0, _uiVbo = 0, _uiIbo = 0;
  size_t _uiVboCapacity = 0, _uiIboCapacity = 0;
  int _uMatrix = -1, _uTexture = -1;
  uint64_t _atlasGeneration = 0;
};

}  // namespace platform::window
