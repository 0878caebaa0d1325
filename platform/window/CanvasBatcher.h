#pragma once
// Turns the engine's canvases into triangles for the screen: images (solid or sprite,
// simple, sliced or filled), raw images and texts, in the canvases' draw order (world canvases,
// then camera canvases, then overlays; within them by sorting layer, sorting order, then
// hierarchy), coloured by their displayed colour (tint and canvas group alpha), clipped
// to the masks above them. Consecutive triangles of one pass, camera and texture form a
// batch, so a screen of solid images and texts is one draw call. No GL here: the window
// renderer uploads what this builds, and tests read it directly.
//
// Clip rects are screen pixels (x0, y0, x1, y1), origin bottom-left, as gl_FragCoord.
// Buffers are reused from frame to frame.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/window/GlyphAtlas.h"
#include "platform/window/Textures.h"

namespace platform {
class Camera;
class Engine;
class SceneObject;
}  // namespace platform

namespace platform::ui {
class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
}  // namespace platform::ui

namespace platform::window {

struct UiVertex {
  Vec3 position;  // world space; for overlays, screen pixels
  Vec2 uv;
  uint32_t color;  // RGBA8, red in the lowest byte
  Vec4 clip;
};

enum class UiPass : uint8_t { World = 0, Camera = 1, Overlay = 2 };

struct UiBatch {
  UiPass pass;
  const Camera* camera;  // nullptr for overlays
  uint32_t texture;
  uint32_t firstIndex, indexCount;
};

class CanvasBatcher {
 public:
  // glyphs may be null (no texts drawn); atlasTexture is the texture of glyphs' atlas and
  // of solid fills.
  CanvasBatcher(ITextureSource& textures, GlyphAtlas* glyphs, uint32_t atlasTexture);

  void Build(Engine& engine);

  const std::vector<UiVertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _sorted; }
  const std::vector<UiBatch>& Batches() const { return _batches; }
  // The graphics of the last Build in the order they were drawn, each with the camera it
  // was drawn through (nullptr for overlays) and its triangles in Indices(); valid until
  // objects are destroyed.
  struct Drawn {
    const ui::Graphic* graphic;
    const Camera* camera;
    uint32_t firstIndex, indexCount;
  };
  const std::vector<Drawn>& DrawnGraphics() const { return _drawn; }

  static uint32_t PackColor(const Color& c);

 private:
  struct Item {
    uint64_t order;  // pass, camera depth, sorting layer, sorting order
    uint32_t sequence;
    const Camera* camera;
    uint32_t texture;
    uint32_t firstIndex, indexCount;
    const ui::Graphic* graphic;
  };
  struct Context {
    UiPass pass;
    const Camera* camera;
    uint64_t order;
    Vec4 clip;
  };

  void Walk(const SceneObject& object, Context context);
  void EmitImage(const ui::Image& image, const Context& c);
  void EmitRawImage(const ui::RawImage& image, const Context& c);
  void EmitText(const ui::Text& text, const Context& c);
  // Quad of a local rect with a uv rect, under the graphic's transform.
  void Quad(const Mat4& m, Rect local, Vec4 uv, uint32_t color, const Vec4& clip);
  // Nine quads: the border (drawn: its size on the rect; border: on the sprite, in pixels
  // of a sprite of spriteSize at uv in its texture) kept, the middle stretched.
  void Sliced(const Mat4& m, Rect local, const Vec4& drawn, const Vec4& border, Vec2 spriteSize, const Vec4& uv,
              uint32_t color, const Vec4& clip);
  void RadialFill(const ui::Image& image, const Mat4& m, Rect local, Vec4 uv, uint32_t color, const Vec4& clip);
  void BeginItem(const Context& c, uint32_t texture, const ui::Graphic& graphic);
  void EndItem();
  Vec4 ScreenRect(const Camera* camera, const Mat4& m, const Rect& local) const;
  static uint64_t OrderKey(UiPass pass, const Camera* camera, const ui::Canvas& canvas);

  ITextureSource* _textures;
  GlyphAtlas* _glyphs;
  uint32_t _atlasTexture;
  std::vector<UiVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<uint32_t> _sorted;
  std::vector<Item> _items;
  std::vector<UiBatch> _batches;
  std::vector<Drawn> _drawn;
  std::vector<uint32_t> _codepoints;
  std::vector<std::pair<uint32_t, uint32_t>> _lines;  // [first, end) code points
  std::vector<float> _lineWidths;
  Item _open{};
  uint32_t _sequence = 0;
};

}  // namespace platform::window
