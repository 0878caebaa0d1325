/*
 * Turns a tree of UI objects into one vertex array and an index array sorted for drawing. Build
 * computes an order key per root canvas and walks its objects, passing pass, camera, key and clip
 * rect down by value; the Emit methods append geometry between BeginItem and EndItem, which record
 * one index range per graphic. Build then sorts these items, copies their indices in that order
 * and merges neighbours into batches. Vertices stay where they were written, since the indices are
 * absolute.
 */
#include "platform/window/CanvasBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace platform::window {
namespace {

// Also serves as the inverted start value of the min/max search in ScreenRect.
constexpr float NO_CLIP = 1e9f;

// Rects that don't overlap give an inverted result (x >= z or y >= w). It isn't normalised:
// further intersections keep it inverted, and Walk tests for that.
Vec4 Intersect(const Vec4& a, const Vec4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// Next code point of UTF-8 text; malformed bytes come out as U+FFFD one at a time.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  // Needs i < s.size(). At least one byte is consumed per call, so the decoding loop in EmitText
  // ends on malformed text too.
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte: C3 A9 has extra = 1, mask 0x1F, so 3, then (3 << 6) |
  // 0x29 = 0xE9.
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed but decoded afresh: E2 82 41 gives U+FFFD,
    // then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

Vec2 ToScreen(const Camera* camera, const Vec3& world) {
  return camera ? ui::RectTransformUtility::WorldToScreenPoint(camera, world) : Vec2(world);
}

}  // namespace

// Both objects are held by raw pointer and not owned, so they must outlive the batcher.
CanvasBatcher::CanvasBatcher(ITextureSource& textures, GlyphAtlas* glyphs, uint32_t atlasTexture)
    : _textures(&textures), _glyphs(glyphs), _atlasTexture(atlasTexture) {}

uint32_t CanvasBatcher::PackColor(const Color& c) {
  // Clamping comes before scaling so that a channel can't spill into its neighbour's byte; 0.4
  // becomes 102.
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(math::Clamp01(v) * 255.0f)); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

uint64_t CanvasBatcher::OrderKey(UiPass pass, const Camera* camera, const ui::Canvas& canvas) {
  // Fields from most to least significant: pass, camera depth, sorting layer, order.
  const float depth = camera ? math::Clamp(camera->depth, -1000.0f, 1000.0f) : 0.0f;
  // Depth is biased to be non-negative and kept in steps of 1/16: -1000 gives 0, 0 gives 16000 and
  // 1000 gives 32000, which fits 16 bits.
  const auto depthBits = static_cast<uint64_t>(std::lround((depth + 1000.0f) * 16.0f)) & 0xFFFFu;
  const auto layer = static_cast<uint64_t>(canvas.EffectiveSortingLayer() & 0xFFFF);
  // Clamped to 24 signed bits, then biased by 2^23 so that negative orders compare below positive
  // ones as unsigned: -1 becomes 8388607 and 10 becomes 8388618.
  const int order = std::clamp(canvas.EffectiveSortingOrder(), -(1 << 23), (1 << 23) - 1);
  const auto orderBits = static_cast<uint64_t>(order + (1 << 23)) & 0xFFFFFFu;
  return (static_cast<uint64_t>(pass) << 56) | (depthBits << 40) | (layer << 24) | orderBits;
}

// Clearing keeps the vectors' capacity, so a steady screen is rebuilt without allocating. With no
// canvas system the results stay empty.
void CanvasBatcher::Build(Engine& engine) {
  _vertices.clear();
  _indices.clear();
  _sorted.clear();
  _items.clear();
  _batches.clear();
  _drawn.clear();
  _sequence = 0;
  ui::CanvasSystem* system = ui::CanvasSystem::Find(engine);
  if (!system) return;

  for (ui::Canvas* canvas : system->Canvases()) {
    // Nested canvases are reached by walking their root; starting from them here as well would
    // draw them twice.
    if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
    Context c{UiPass::Overlay, nullptr, 0, Vec4(-NO_CLIP, -NO_CLIP, NO_CLIP, NO_CLIP)};
    if (canvas->renderMode == ui::RenderMode::WorldSpace) {
      c.pass = UiPass::World;
      c.camera = canvas->EventCamera();
      if (!c.camera) continue;
    } else if (!canvas->IsOverlay()) {
      c.pass = UiPass::Camera;
      c.camera = canvas->EventCamera();
    }
    // Must follow the choice of pass and camera, as both go into the key.
    c.order = OrderKey(c.pass, c.camera, *canvas);
    Walk(canvas->Owner(), c);
  }

  // std::sort isn't stable, so the unique sequence number breaks ties and keeps graphics with
  // equal keys in the order they were walked.
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  for (const Item& item : _items) {
    // Has to run before the insert below: the current size of _sorted is where this item's indices
    // will start.
    _drawn.push_back({item.graphic, item.camera, static_cast<uint32_t>(_sorted.size()), item.indexCount});
    const auto pass = static_cast<UiPass>(item.order >> 56);
    // An item may join just the last batch, since joining an earlier one would change what is
    // painted over what. Textures A, B, A therefore make three batches.
    if (_batches.empty() || _batches.back().pass != pass || _batches.back().camera != item.camera ||
        _batches.back().texture != item.texture) {
      _batches.push_back({pass, item.camera, item.texture, static_cast<uint32_t>(_sorted.size()), 0});
    }
    _sorted.insert(_sorted.end(), _indices.begin() + item.firstIndex,
                   _indices.begin() + item.firstIndex + item.indexCount);
    _batches.back().indexCount += item.indexCount;
  }
}

// The context is a copy, so a mask or nested canvas affects this object and its descendants but
// not its siblings. An inactive object ends the walk of its whole subtree.
void CanvasBatcher::Walk(const SceneObject& object, Context c) {
  if (!object.ActiveInHierarchy()) return;
  bool hideGraphics = false;
  // Masks and canvases are gathered in a loop of their own before anything is emitted, so a mask
  // clips a graphic on the same object whichever component comes first.
  for (auto& component : object.Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* canvas = dynamic_cast<const ui::Canvas*>(component.get())) {
      // A nested canvas that overrides sorting replaces the key for its subtree, while the pass
      // and camera stay those of the root.
      if (canvas->overrideSorting && !canvas->IsRootCanvas()) c.order = OrderKey(c.pass, c.camera, *canvas);
    } else if (auto* rectMask = dynamic_cast<const ui::RectMask2D*>(component.get())) {
      if (auto* rt = rectMask->GetRectTransform())
        c.clip = Intersect(c.clip, ScreenRect(c.camera, rt->LocalToWorld(), rectMask->ClipRect()));
    } else if (auto* mask = dynamic_cast<const ui::Mask*>(component.get())) {
      if (auto* rt = mask->GetRectTransform()) c.clip = Intersect(c.clip, ScreenRect(c.camera, rt->LocalToWorld(), rt->rect()));
      hideGraphics = hideGraphics || !mask->showMaskGraphic;
    }
  }
  // An empty clip or a hidden mask graphic skips this object's own graphics; the children are
  // still walked, and those of a hidden mask graphic still draw.
  if (!hideGraphics && c.clip.x < c.clip.z && c.clip.y < c.clip.w) {
    for (auto& component : object.Components()) {
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* image = dynamic_cast<const ui::Image*>(component.get())) EmitImage(*image, c);
      else if (auto* raw = dynamic_cast<const ui::RawImage*>(component.get())) EmitRawImage(*raw, c);
      else if (auto* text = dynamic_cast<const ui::Text*>(component.get())) EmitText(*text, c);
    }
  }
  for (auto& child : object.Children()) Walk(*child, c);
}

// Gives the axis-aligned bounds of the four projected corners, so a rotated mask clips to its
// bounding box and not to its rotated outline.
Vec4 CanvasBatcher::ScreenRect(const Camera* camera, const Mat4& m, const Rect& local) const {
  const Vec2 corners[4] = {local.Min(), {local.x + local.width, local.y}, local.Max(), {local.x, local.y + local.height}};
  Vec4 r(NO_CLIP, NO_CLIP, -NO_CLIP, -NO_CLIP);
  for (const Vec2& corner : corners) {
    const Vec2 p = ToScreen(camera, Vec3(m * Vec4(corner, 0, 1)));
    r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
  }
  return r;
}

// Opens the single pending item at the current end of _indices. Geometry appended until EndItem
// belongs to it, so items can't be nested.
void CanvasBatcher::BeginItem(const Context& c, uint32_t texture, const ui::Graphic& graphic) {
  _open = Item{c.order, _sequence++, c.camera, texture, static_cast<uint32_t>(_indices.size()), 0, &graphic};
}

void CanvasBatcher::EndItem() {
  _open.indexCount = static_cast<uint32_t>(_indices.size()) - _open.firstIndex;
  // A graphic that produced no triangles, such as an image filled to 0, leaves no item and so
  // doesn't split a batch.
  if (_open.indexCount) _items.push_back(_open);
}

// uv holds (u0, v0, u1, v1), with v0 on the bottom edge. The clip rect is stored in the vertices,
// which lets graphics under different masks share a batch.
void CanvasBatcher::Quad(const Mat4& m, Rect r, Vec4 uv, uint32_t color, const Vec4& clip) {
  // Sliced relies on this to drop cells that have no width or height.
  if (r.width <= 0 || r.height <= 0) return;
  const auto base = static_cast<uint32_t>(_vertices.size());
  auto put = [&](float x, float y, float u, float v) {
    _vertices.push_back({Vec3(m * Vec4(x, y, 0, 1)), {u, v}, color, clip});
  };
  put(r.x, r.y, uv.x, uv.y);
  put(r.x + r.width, r.y, uv.z, uv.y);
  put(r.x + r.width, r.y + r.height, uv.z, uv.w);
  put(r.x, r.y + r.height, uv.x, uv.w);
  _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CanvasBatcher::Sliced(const Mat4& m, Rect r, const Vec4& drawn, const Vec4& border, Vec2 spriteSize,
                           const Vec4& uv, uint32_t color, const Vec4& clip) {
  // The uv columns and rows below divide by the sprite size; without one the whole sprite is
  // stretched over the rect.
  if (spriteSize.x <= 0 || spriteSize.y <= 0) {
    Quad(m, r, uv, color, clip);
    return;
  }
  // Columns and rows of the nine cells, on the rect and on the sprite (a part of its
  // texture when it is an atlas sprite).
  const float xs[4] = {r.x, r.x + drawn.x, r.x + r.width - drawn.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + drawn.y, r.y + r.height - drawn.w, r.y + r.height};
  const float du = uv.z - uv.x, dv = uv.w - uv.y;
  // Border pixels become a share of the sprite's own uv range: 8 of 32 pixels in a sprite spanning
  // 0.5 to 1 end at 0.5 + 0.5 * 8 / 32 = 0.625.
  const float us[4] = {uv.x, uv.x + du * border.x / spriteSize.x, uv.z - du * border.z / spriteSize.x, uv.z};
  const float vs[4] = {uv.y, uv.y + dv * border.y / spriteSize.y, uv.w - dv * border.w / spriteSize.y, uv.w};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      Quad(m, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
           {us[col], vs[row], us[col + 1], vs[row + 1]}, color, clip);
}

void CanvasBatcher::EmitImage(const ui::Image& image, const Context& c) {
  const ui::RectTransform* rt = image.GetRectTransform();
  if (!rt) return;
  const Color color = image.DisplayedColor();
  if (color.a <= 0) return;
  const TextureInfo texture = image.sprite.empty() ? TextureInfo{} : _textures->Texture(image.sprite);
  // Without a texture all four corners sample the atlas' white texel, so the vertex colour alone
  // shows and the image can batch with texts.
  const Vec4 uv = texture.id ? texture.uv : Vec4(_glyphs ? _glyphs->WhiteU() : 0, _glyphs ? _glyphs->WhiteV() : 0,
                                                       _glyphs ? _glyphs->WhiteU() : 0, _glyphs ? _glyphs->WhiteV() : 0);
  const Mat4& m = rt->LocalToWorld();
  Rect r = image.DrawnRect();
  const uint32_t packed = PackColor(color);
  BeginItem(c, texture.id ? texture.id : _atlasTexture, image);
  const float fill = image.FillAmount();
  // Slicing needs a texture; a solid image of this type falls through to a plain quad.
  if (image.type == ui::Image::Type::Sliced && texture.id) {
    const Vec2 size = texture.width > 0 && texture.height > 0 ? Vec2(texture.width, texture.height) : image.spriteSize;
    Sliced(m, rt->rect(), image.DrawnBorder(), image.border, size, uv, packed, c.clip);
  } else if (image.type != ui::Image::Type::Filled || fill >= 1.0f) {
    Quad(m, r, uv, packed, c.clip);
  } else if (fill > 0) {
    using Method = ui::Image::FillMethod;
    // Rect and uv are cut by the same fraction, so the sprite is cropped and not squeezed. A fill
    // of 0.25 from the end of a 100 wide rect moves x by 75 and leaves a width of 25.
    Vec4 cut = uv;
    const bool fromEnd = image.fillOrigin == 1;
    if (image.fillMethod == Method::Horizontal) {
      const float w = r.width * fill;
      if (fromEnd) {
        r.x += r.width - w;
        cut.x = uv.z - (uv.z - uv.x) * fill;
      } else {
        cut.z = uv.x + (uv.z - uv.x) * fill;
      }
      r.width = w;
      Quad(m, r, cut, packed, c.clip);
    } else if (image.fillMethod == Method::Vertical) {
      const float h = r.height * fill;
      if (fromEnd) {
        r.y += r.height - h;
        cut.y = uv.w - (uv.w - uv.y) * fill;
      } else {
        cut.w = uv.y + (uv.w - uv.y) * fill;
      }
      r.height = h;
      Quad(m, r, cut, packed, c.clip);
    } else {
      RadialFill(image, m, r, uv, packed, c.clip);
    }
  }
  EndItem();
}

// Builds a triangle fan: the pivot, the point where the sweep starts, the rect corners passed on
// the way, and the point where it ends. The fill is a share of the angle, so on a rect that isn't
// square it needn't be the same share of the area.
void CanvasBatcher::RadialFill(const ui::Image& image, const Mat4& m, Rect r, Vec4 uv, uint32_t color,
                               const Vec4& clip) {
  using Method = ui::Image::FillMethod;
  const int origin = std::clamp(image.fillOrigin, 0, 3);
  const float sign = image.fillClockwise ? -1.0f : 1.0f;  // clockwise turns to smaller angles
  const Vec2 lo = r.Min(), hi = r.Max(), mid = r.Center();
  Vec2 pivot = mid;
  float sweep = 360, start = 0;
  if (image.fillMethod == Method::Radial360) {
    const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = starts[origin];
  } else if (image.fillMethod == Method::Radial180) {
    // The pivot is the middle of the origin edge; the sweep covers the half facing in.
    const Vec2 pivots[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
    const float inwards[4] = {90, 0, -90, 180};
    pivot = pivots[origin];
    sweep = 180;
    // The start is the inward direction turned back by half the sweep: clockwise from the bottom
    // edge, 90 + 90 = 180, so the sweep runs from 180 down to 0.
    start = inwards[origin] - sign * 90;
  } else {
    const Vec2 pivots[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const float inwards[4] = {45, -45, -135, 135};
    pivot = pivots[origin];
    sweep = 90;
    start = inwards[origin] - sign * 45;
  }
  const float amount = sweep * image.FillAmount();

  // Follows a ray from the pivot to the nearest rect edge. The 1e-6 limits skip edges parallel to
  // the ray; otherwise rounding in a ray along the pivot's own edge could give t = 0 and collapse
  // the point onto the pivot.
  auto boundary = [&](float degrees) {
    const Vec2 d{std::cos(degrees * math::DEG2RAD), std::sin(degrees * math::DEG2RAD)};
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (hi.x - pivot.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo.x - pivot.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi.y - pivot.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (lo.y - pivot.y) / d.y);
    return pivot + d * std::max(t, 0.0f);
  };
  // Corners inside the swept angle, in sweep order.
  std::pair<float, Vec2> corners[4];
  int cornerCount = 0;
  for (const Vec2& corner : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
    const Vec2 d = corner - pivot;
    // With a pivot in a corner of the rect, that corner has no direction and is already in the
    // fan.
    if (glm::dot(d, d) < 1e-8f) continue;
    // Degrees travelled from the start in the sweep's direction. For half a square dial clockwise
    // from the bottom (start -90, amount 180) the left corners give 45 and 135 and are kept; the
    // right ones give 225 and 315.
    float rel = (std::atan2(d.y, d.x) * math::RAD2DEG - start) * sign;
    rel = math::Repeat(rel, 360.0f);
    if (rel > 0 && rel < amount) corners[cornerCount++] = {rel, corner};
  }
  // At most four: an insertion sort (std::sort here trips a false -Warray-bounds at -O2).
  for (int i = 1; i < cornerCount; ++i)
    for (int j = i; j > 0 && corners[j].first < corners[j - 1].first; --j) std::swap(corners[j], corners[j - 1]);

  auto put = [&](const Vec2& p) {
    const float u = uv.x + (p.x - r.x) / r.width * (uv.z - uv.x);
    const float v = uv.y + (p.y - r.y) / r.height * (uv.w - uv.y);
    _vertices.push_back({Vec3(m * Vec4(p, 0, 1)), {u, v}, color, clip});
  };
  // put divides by the width and height, so this has to come before its first call.
  if (r.width <= 0 || r.height <= 0) return;
  const auto base = static_cast<uint32_t>(_vertices.size());
  put(pivot);
  put(boundary(start));
  for (int i = 0; i < cornerCount; ++i) put(corners[i].second);
  put(boundary(start + sign * amount));
  const auto last = static_cast<uint32_t>(_vertices.size());
  // Five vertices give three triangles. A clockwise fill winds them opposite to Quad's, so they
  // can't be culled by facing.
  for (uint32_t i = base + 1; i + 1 < last; ++i) _indices.insert(_indices.end(), {base, i, i + 1});
}

void CanvasBatcher::EmitRawImage(const ui::RawImage& image, const Context& c) {
  const ui::RectTransform* rt = image.GetRectTransform();
  if (!rt) return;
  const Color color = image.DisplayedColor();
  if (color.a <= 0) return;
  const TextureInfo texture = _textures->Texture(image.texture);
  // The image's uv rect inside the sprite's part of the texture.
  const Rect& u = image.uvRect;
  const Vec4& t = texture.uv;
  const float tw = t.z - t.x, th = t.w - t.y;
  // uvRect is in fractions of the sprite: x 0.5 and width 0.5 on a sprite spanning 0.5 to 1 sample
  // 0.75 to 1.
  const Vec4 uv = texture.id ? Vec4(t.x + u.x * tw, t.y + u.y * th, t.x + (u.x + u.width) * tw, t.y + (u.y + u.height) * th)
                             : Vec4(_glyphs ? _glyphs->WhiteU() : 0, _glyphs ? _glyphs->WhiteV() : 0,
                                    _glyphs ? _glyphs->WhiteU() : 0, _glyphs ? _glyphs->WhiteV() : 0);
  BeginItem(c, texture.id ? texture.id : _atlasTexture, image);
  Quad(rt->LocalToWorld(), rt->rect(), uv, PackColor(color), c.clip);
  EndItem();
}

// Lays text out in raster pixels (advances, line heights, maxWidth) and multiplies by k when
// placing quads in the rect's local units.
void CanvasBatcher::EmitText(const ui::Text& text, const Context& c) {
  if (!_glyphs || !_glyphs->IsOpen() || text.GetText().empty()) return;
  const ui::RectTransform* rt = text.GetRectTransform();
  if (!rt) return;
  const Color color = text.DisplayedColor();
  if (color.a <= 0 || text.FontSize() <= 0) return;
  const Mat4& m = rt->LocalToWorld();
  const Rect r = rt->rect();

  // Rasterise at the size the text has on screen, so it stays sharp under any scale.
  const Vec2 a = ToScreen(c.camera, Vec3(m * Vec4(0, 0, 0, 1)));
  const Vec2 b = ToScreen(c.camera, Vec3(m * Vec4(0, 1, 0, 1)));
  // The on-screen length of one local unit upwards; a transform that collapses it falls back to 1
  // so that the raster size stays meaningful.
  const float pixelsPerUnit = glm::length(b - a) > 1e-6f ? glm::length(b - a) : 1.0f;
  const int px = GlyphAtlas::ClampSize(static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * pixelsPerUnit)));
  // Uses the clamped size, so the text keeps its laid-out size even when the raster size was
  // limited. Font size 30 rasterised at 60 gives k = 0.5.
  const float k = static_cast<float>(text.FontSize()) / static_cast<float>(px);  // local units per raster pixel
  const auto face = text.font.find("Bold") != std::string::npos || text.font.find("bold") != std::string::npos
                        ? GlyphAtlas::BOLD
                        : GlyphAtlas::REGULAR;
  const FontMetrics metrics = _glyphs->Metrics(face, px);
  const float lineHeight = static_cast<float>(metrics.lineSkip) * text.LineSpacing();

  _codepoints.clear();
  const std::string& s = text.VisibleText();
  for (size_t i = 0; i < s.size();) _codepoints.push_back(NextCodePoint(s, i));

  // Greedy wrapping at spaces within the rect's width.
  _lines.clear();
  const float maxWidth = r.width / k;
  const auto n = static_cast<uint32_t>(_codepoints.size());
  uint32_t start = 0;
  int64_t lastSpace = -1;
  float width = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t cp = _codepoints[i];
    if (cp == '\n') {
      _lines.emplace_back(start, i);
      start = i + 1, width = 0, lastSpace = -1;
      continue;
    }
    const float advance = static_cast<float>(_glyphs->Get(face, px, cp).advance);
    // Spaces may hang over the edge without wrapping. i > start leaves at least one code point on
    // a line, however narrow the rect.
    if (cp != ' ' && width + advance > maxWidth && i > start) {
      if (lastSpace >= static_cast<int64_t>(start)) {
        // The space at the break belongs to neither line. Without one, the word is split before
        // the current code point.
        _lines.emplace_back(start, static_cast<uint32_t>(lastSpace));
        start = static_cast<uint32_t>(lastSpace) + 1;
      } else {
        _lines.emplace_back(start, i);
        start = i;
      }
      width = 0;
      // Measures what moved to the new line. With advances of 10 and a maxWidth of 50, "AB CDE"
      // breaks at E: "CD" moves down with width 20, and E makes it 30.
      for (uint32_t j = start; j < i; ++j) width += static_cast<float>(_glyphs->Get(face, px, _codepoints[j]).advance);
      lastSpace = -1;
    }
    if (cp == ' ') lastSpace = i;
    width += advance;
  }
  _lines.emplace_back(start, n);

  const float alignX = ui::AlignmentOnAxis(text.alignment, 0);
  const float alignY = ui::AlignmentOnAxis(text.alignment, 1);
  const float blockHeight = (static_cast<float>(_lines.size()) - 1) * lineHeight + static_cast<float>(metrics.height);
  // alignY 0 puts the block at the top of the rect and 1 at the bottom; a block taller than the
  // rect overflows it.
  const float top = r.y + r.height - (r.height - blockHeight * k) * alignY;
  const uint32_t packed = PackColor(color);

  BeginItem(c, _atlasTexture, text);
  for (size_t line = 0; line < _lines.size(); ++line) {
    auto [first, end] = _lines[line];
    // Trailing spaces are left out of the width, so they don't shift centred or right-aligned
    // lines.
    uint32_t visibleEnd = end;
    while (visibleEnd > first && _codepoints[visibleEnd - 1] == ' ') --visibleEnd;
    float lineWidth = 0;
    for (uint32_t i = first; i < visibleEnd; ++i) lineWidth += static_cast<float>(_glyphs->Get(face, px, _codepoints[i]).advance);
    const float left = r.x + (r.width - lineWidth * k) * alignX;
    const float lineTop = top - static_cast<float>(line) * lineHeight * k;
    float pen = 0;
    for (uint32_t i = first; i < visibleEnd; ++i) {
      const Glyph g = _glyphs->Get(face, px, _codepoints[i]);
      if (g.width > 0) {
        const Rect quad{left + (pen + static_cast<float>(g.left)) * k,
                        lineTop - static_cast<float>(g.top + g.height) * k, static_cast<float>(g.width) * k,
                        static_cast<float>(g.height) * k};
        // v1 goes to the bottom edge because y points up here while g.top counts down from the top
        // of the line.
        Quad(m, quad, {g.u0, g.v1, g.u1, g.v0}, packed, c.clip);
      }
      pen += static_cast<float>(g.advance);
    }
  }
  EndItem();
}

}  // namespace platform::window
