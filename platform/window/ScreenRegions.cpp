/*
 * Turns the last drawn frame into JSON: where mesh renderers and canvas graphics lie on the
 * screen, in which colour, and at which points a picture can be sampled. Renderers are measured by
 * projecting bounds and sample points through the main camera, graphics by reading back the
 * vertices and indices the canvas batcher still holds, so the description must be made before the
 * batcher builds another frame. Textured things can get texture coordinates as well, provided the
 * texture source returns a nonzero id. Writing the result to a file is a separate step, and
 * ScreenshotCheck reads the same layout.
 */
#include "platform/window/ScreenRegions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/window/CanvasBatcher.h"
#include "platform/window/Meshes.h"
#include "platform/window/Textures.h"

namespace platform::window {
namespace {

serial::Json ColorJson(const Color& c) { return serial::Json::array({c.r, c.g, c.b, c.a}); }
serial::Json RectJson(const Vec4& r) { return serial::Json::array({r.x, r.y, r.z, r.w}); }

// A named string, so that the choice of sprite name further down refers to an existing string in
// each case and copies nothing.
const std::string NO_SPRITE;

// The rect is left, bottom, right, top. Callers start from an inverted one (1e9 to -1e9), so the
// first point sets all four sides.
void Grow(Vec4& rect, Vec2 p) {
  rect = {std::min(rect.x, p.x), std::min(rect.y, p.y), std::max(rect.z, p.x), std::max(rect.w, p.y)};
}

}  // namespace

serial::Json DescribeScreenRegions(const RenderWorld& world, const CanvasBatcher& canvases, ITextureSource& textures,
                                   int pixelWidth, int pixelHeight) {
  serial::Json out = serial::Json::object();
  out["width"] = pixelWidth;
  out["height"] = pixelHeight;
  // Created before the camera is looked up, so the key is there with an empty array when there is
  // no main camera; ScreenshotCheck refuses regions without it.
  serial::Json& renderers = out["renderers"] = serial::Json::array();
  if (const Camera* camera = world.MainCamera()) {
    out["background"] = ColorJson(camera->backgroundColor);
    for (const Renderer* r : world.Renderers()) {
      // Renderers of other kinds are passed over; the cast to MeshRenderer further down relies on
      // this test.
      if (!r || !r->IsVisible() || r->Kind() != RendererKind::Mesh || !camera->SeesLayer(r->Layer())) continue;
      const Bounds b = r->Bounds();
      // A box reaching behind the camera may cover any part of the screen.
      Vec4 rect(1e9f, 1e9f, -1e9f, -1e9f);
      // The three bits of k pick the corner: k = 5 gives +x, -y, +z.
      for (int k = 0; k < 8; ++k) {
        const Vec3 s = camera->WorldToScreenPoint(b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1));
        if (s.z <= camera->nearClipPlane) {
          // A rect this large encloses the ordinary ones, and ScreenshotCheck does not count an
          // enclosing rect as hiding what it encloses.
          rect = Vec4(-1e9f, -1e9f, 1e9f, 1e9f);
          break;
        }
        Grow(rect, Vec2(s));
      }
      const Bounds local = r->LocalBounds();
      const Mat4& m = r->GetTransform().LocalToWorld();
      int wide[3] = {0, 1, 2};
      // Axis numbers from widest to thinnest: extents (5, 0, 3) give 0, 2, 1, so wide[2] is the
      // axis on which a flat shape has no thickness.
      std::sort(wide, wide + 3, [&](int a, int c) { return local.extents[a] > local.extents[c]; });
      serial::Json samples = serial::Json::array();
      // A textured plane or quad tells the texture coordinate at each sample and how far
      // it moves over one pixel, so a check can look the colour up in the file.
      const auto& mr = static_cast<const MeshRenderer&>(*r);
      const bool textured = textures.Texture(r->texture).id != 0;
      const bool uvKnown =
          textured && mr.mesh.empty() && (mr.shape == PrimitiveShape::Plane || mr.shape == PrimitiveShape::Quad);
      serial::Json uvs = serial::Json::array();
      if (local.extents[wide[2]] <= 1e-6f) {
        // A flat shape (a plane, a quad): where rays through a grid of the screen meet it.
        const Mat4 toLocal = glm::inverse(m);
        const int flat = wide[2];
        // Meets the ray through a screen point with the shape's plane, in local space. The
        // direction is transformed with w = 0 so that the object's position does not shift it.
        // Fails for a ray parallel to the plane or a plane behind the ray's origin; whether the
        // hit lies within the shape is left to the caller.
        auto hitAt = [&](Vec2 screen, Vec3& hit) {
          const Ray ray = camera->ScreenPointToRay(screen);
          const Vec3 origin(toLocal * Vec4(ray.origin, 1)), direction(toLocal * Vec4(ray.direction, 0));
          if (std::fabs(direction[flat]) < 1e-6f) return false;
          const float t = (local.center[flat] - origin[flat]) / direction[flat];
          hit = origin + direction * t;
          return t > 0;
        };
        // An inner grid of 7 by 7 points at eighths of the screen: a width of 800 gives x = 100 to
        // 700.
        for (int gy = 1; gy < 8; ++gy)
          for (int gx = 1; gx < 8; ++gx) {
            const Vec2 screen(pixelWidth * gx / 8.0f, pixelHeight * gy / 8.0f);
            Vec3 hit;
            if (!hitAt(screen, hit) || std::fabs(hit[wide[0]] - local.center[wide[0]]) > local.extents[wide[0]] ||
                std::fabs(hit[wide[1]] - local.center[wide[1]]) > local.extents[wide[1]])
              continue;
            samples.push_back(serial::Json::array({screen.x, screen.y}));
            Vec3 right, up;
            Vec2 uv, uvRight, uvUp;
            // The neighbours one pixel right and up need only meet the plane, not the shape, so a
            // sample at its border still gets its change per pixel.
            if (uvKnown && hitAt(screen + Vec2(1, 0), right) && hitAt(screen + Vec2(0, 1), up)) {
              FlatShapeUv(mr.shape, hit, m, r->tileSize, uv);
              FlatShapeUv(mr.shape, right, m, r->tileSize, uvRight);
              FlatShapeUv(mr.shape, up, m, r->tileSize, uvUp);
              const Vec2 dx = uvRight - uv, dy = uvUp - uv;
              uvs.push_back(serial::Json::array({uv.x, uv.y, dx.x, dx.y, dy.x, dy.y}));
            }
          }
      } else {
        // Inside the shape: its centre, and halfway to the edges of its two widest axes.
        auto sample = [&](const Vec3& localPoint) {
          const Vec3 s = camera->WorldToScreenPoint(Vec3(m * Vec4(localPoint, 1)));
          if (s.z > 0) samples.push_back(serial::Json::array({s.x, s.y}));
        };
        // An extent of 0.5 puts the outer four points 0.25 from the centre on both axes. A point
        // not in front of the camera is dropped, so there may be fewer than five samples.
        sample(local.center);
        for (float u : {-0.5f, 0.5f})
          for (float v : {-0.5f, 0.5f}) {
            Vec3 p = local.center;
            p[wide[0]] += u * local.extents[wide[0]];
            p[wide[1]] += v * local.extents[wide[1]];
            sample(p);
          }
      }
      const Vec3 centre = camera->WorldToScreenPoint(b.center);
      serial::Json entry = {{"path", r->Owner().Path()},
                            {"color", ColorJson(r->color)},
                            {"textured", textured},
                            {"rect", RectJson(rect)},
                            {"depth", centre.z},
                            {"samples", std::move(samples)}};
      if (!r->texture.empty()) entry["texture"] = r->texture;
      // The check pairs uvs with samples by index, so one sample without coordinates drops the
      // whole list.
      if (uvKnown && uvs.size() == entry["samples"].size()) entry["uvs"] = std::move(uvs);
      renderers.push_back(std::move(entry));
    }
  }
  serial::Json& graphics = out["graphics"] = serial::Json::array();
  // Drawing order is kept, because the check blends overlapping graphics in the order it finds
  // them.
  for (const CanvasBatcher::Drawn& d : canvases.DrawnGraphics()) {
    const ui::RectTransform* rt = d.graphic->GetRectTransform();
    if (!rt) continue;
    const auto* image = dynamic_cast<const ui::Image*>(d.graphic);
    const auto* raw = dynamic_cast<const ui::RawImage*>(d.graphic);
    const bool text = dynamic_cast<const ui::Text*>(d.graphic) != nullptr;
    const std::string& sprite = image ? image->sprite : raw ? raw->texture : NO_SPRITE;
    const bool textured = !sprite.empty() && textures.Texture(sprite).id;
    // An image of another type with a fill below 1 may leave part of its rect uncovered; unless
    // textured, it is reported as partial and its colour is not checked.
    const bool plainQuad = image && (image->type == ui::Image::Type::Simple || image->type == ui::Image::Type::Sliced ||
                                     image->FillAmount() >= 1.0f);
    // What was drawn: a text's glyphs, not its whole rect, and only inside its masks.
    Vec4 rect(1e9f, 1e9f, -1e9f, -1e9f);
    for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; ++i) {
      const Vec3& p = canvases.Vertices()[canvases.Indices()[i]].position;
      // Without a camera the vertex positions already are screen pixels.
      Grow(rect, d.camera ? ui::RectTransformUtility::WorldToScreenPoint(d.camera, p) : Vec2(p));
    }
    if (d.indexCount) {
      // The clip rect is read from the graphic's first vertex and applied to the graphic as a
      // whole.
      const Vec4& clip = canvases.Vertices()[canvases.Indices()[d.firstIndex]].clip;
      rect = {std::max(rect.x, clip.x), std::max(rect.y, clip.y), std::min(rect.z, clip.z), std::min(rect.w, clip.w)};
    }
    // Also drops a graphic that has no indices, whose rect is still inverted.
    if (rect.x >= rect.z || rect.y >= rect.w) continue;  // masked away
    // What the colour at a point of the rect is known from: a plain untextured quad.
    const char* kind = text ? "text" : textured ? "textured" : (image && !plainQuad) ? "partial" : "solid";
    serial::Json entry = {{"path", d.graphic->Owner().Path()},
                          {"kind", kind},
                          {"color", ColorJson(d.graphic->DisplayedColor())},
                          {"rect", RectJson(rect)}};
    if (!sprite.empty()) entry["sprite"] = sprite;
    if (textured) {
      // Its triangles on the screen with their texture coordinates: x, y, u, v a corner.
      serial::Json triangles = serial::Json::array();
      // Three corners in a row form one triangle. Unlike rect, they are not cut to the clip rect.
      for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; ++i) {
        const UiVertex& v = canvases.Vertices()[canvases.Indices()[i]];
        const Vec2 p = d.camera ? ui::RectTransformUtility::WorldToScreenPoint(d.camera, v.position) : Vec2(v.position);
        triangles.push_back(serial::Json::array({p.x, p.y, v.uv.x, v.uv.y}));
      }
      entry["triangles"] = std::move(triangles);
    }
    graphics.push_back(std::move(entry));
  }
  return out;
}

// Replaces an existing file. A stream that did not open skips the write and ends in the same error
// as a failed write; error is left alone on success.
bool WriteScreenRegions(const std::filesystem::path& file, const serial::Json& regions, std::string& error) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (stream) stream << regions.dump(1) << '\n';
  if (!stream) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace platform::window
