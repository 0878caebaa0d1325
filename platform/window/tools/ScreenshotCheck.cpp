// snake_screenshot_check: compares a screenshot with what the scene holds.
//
//   snake_screenshot_check --png FILE --scene NAME [--assets DIR]
//   snake_screenshot_check --png FILE --regions FILE [--renderers PART]... [--graphics PART]...
//
// With --scene: loads the scene from the assets (platform components only), lays it out
// for the picture's size, and checks regions: at the centre of every visible mesh
// renderer not hidden behind another, a lit shade of its colour; at grid points away
// from every renderer, the main camera's background colour.
//
// With --regions (what a run wrote beside its screenshot with --screenshot-regions, so
// any live scene can be checked): --renderers PART checks the untextured mesh renderers
// whose object path contains PART at their sample points that nothing else covers, for a
// lit shade of their colour; --graphics PART checks the solid canvas images whose path
// contains PART at points of their rect, for the colour the images drawn there give
// blended over whatever lies below. Each PART needs points to check, and most of them
// must match. Exit 0 when every check passes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/window/Png.h"

namespace {
using namespace platform;
using namespace platform::window;

struct Region {
  const MeshRenderer* renderer;
  Vec4 rect;  // screen pixels x0, y0, x1, y1
  Vec2 centre;
  float depth;
};

Color Sample(const Image8& image, Vec2 p) {
  float sum[3] = {};
  int n = 0;
  const int cx = static_cast<int>(p.x), cy = image.height - 1 - static_cast<int>(p.y);
  for (int y = std::max(cy - 2, 0); y <= std::min(cy + 2, image.height - 1); ++y)
    for (int x = std::max(cx - 2, 0); x <= std::min(cx + 2, image.width - 1); ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += image.Pixel(x, y)[c] / 255.0f;
  return n ? Color{sum[0] / n, sum[1] / n, sum[2] / n, 1} : Color{};
}

// Same hue, and at least as bright as the light's ambient share.
bool IsLitShade(const Color& seen, const Color& expected) {
  const float s[3] = {seen.r, seen.g, seen.b}, e[3] = {expected.r, expected.g, expected.b};
  float factor = -1;
  for (int c = 0; c < 3; ++c) {
    if (e[c] < 0.05f) {
      if (s[c] > 0.06f) return false;
      continue;
    }
    const float f = s[c] / e[c];
    if (factor < 0) factor = f;
    if (std::fabs(f - factor) > 0.08f) return false;
  }
  return factor < 0 || (factor >= 0.4f && factor <= 1.02f);
}

bool Near(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

std::string Hex(const Color& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

using Json = nlohmann::ordered_json;

Color ColorOf(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
Vec4 RectOf(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
bool Inside(const Vec4& r, Vec2 p, float margin) {
  return p.x >= r.x - margin && p.y >= r.y - margin && p.x <= r.z + margin && p.y <= r.w + margin;
}
bool Contains(const Vec4& outer, const Vec4& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.z >= inner.z && outer.w >= inner.w;
}
// Most of the points checked, and at least one.
bool Enough(int ok, int checked) { return checked > 0 && ok * 5 >= checked * 4; }

// A point of the 3-D scene is seen as it is where no canvas graphic lies on it.
bool UnderCanvas(const Json& graphics, Vec2 p) {
  for (const Json& g : graphics)
    if (g["color"][3].get<float>() > 0.01f && Inside(RectOf(g["rect"]), p, 2)) return true;
  return false;
}

int CheckRenderers(const Image8& image, const Json& regions, const std::string& part) {
  const Json& renderers = regions["renderers"];
  int ok = 0, checked = 0, matched = 0;
  for (const Json& r : renderers) {
    const std::string path = r["path"].get<std::string>();
    if (path.find(part) == std::string::npos || r["textured"].get<bool>()) continue;
    ++matched;
    const Vec4 rect = RectOf(r["rect"]);
    const Color color = ColorOf(r["color"]);
    for (const Json& s : r["samples"]) {
      const Vec2 p(s[0].get<float>(), s[1].get<float>());
      if (p.x < 3 || p.y < 3 || p.x >= image.width - 3 || p.y >= image.height - 3 || UnderCanvas(regions["graphics"], p))
        continue;
      // Anything else drawn there may hide it, except what lies all around it (the ground
      // under a snake).
      bool covered = false;
      for (const Json& other : renderers)
        covered = covered || (&other != &r && Inside(RectOf(other["rect"]), p, 2) && !Contains(RectOf(other["rect"]), rect));
      if (covered) continue;
      const Color seen = Sample(image, p);
      const bool good = IsLitShade(seen, color);
      ++checked;
      ok += good ? 1 : 0;
      if (!good)
        std::printf("     '%s' at (%.0f, %.0f): seen %s, a shade of %s expected\n", path.c_str(), p.x, p.y,
                    Hex(seen).c_str(), Hex(color).c_str());
    }
  }
  const bool pass = Enough(ok, checked);
  std::printf("%s renderers '%s': %d of %d points of %d renderers as the scene holds\n", pass ? "ok  " : "FAIL",
              part.c_str(), ok, checked, matched);
  return pass ? 0 : 1;
}

int CheckGraphics(const Image8& image, const Json& regions, const std::string& part) {
  const Json& graphics = regions["graphics"];
  int ok = 0, checked = 0, matched = 0;
  for (size_t index = 0; index < graphics.size(); ++index) {
    const Json& g = graphics[index];
    const std::string path = g["path"].get<std::string>();
    if (path.find(part) == std::string::npos || g["kind"] != "solid" || g["color"][3].get<float>() <= 0.01f) continue;
    ++matched;
    const Vec4 rect = RectOf(g["rect"]);
    for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
      for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const Vec2 p(rect.x + (rect.z - rect.x) * fx, rect.y + (rect.w - rect.y) * fy);
        if (p.x < 3 || p.y < 3 || p.x >= image.width - 3 || p.y >= image.height - 3) continue;
        // Blend every graphic drawn there in order over an unknown colour u below:
        // the result is scale * u + offset, per channel, with u anywhere in [0, 1].
        float scale = 1, offset[3] = {0, 0, 0};
        bool known = true;
        for (const Json& over : graphics) {
          const Color c = ColorOf(over["color"]);
          const Vec4 r = RectOf(over["rect"]);
          // The sample spans 2 px each way: near an edge it mixes both sides.
          if (c.a <= 0.01f || !Inside(r, p, 4)) continue;
          if (over["kind"] != "solid" || !Inside(r, p, -4)) {  // unknown colours, or an edge

            known = false;
            break;
          }
          const float rgb[3] = {c.r, c.g, c.b};
          for (int k = 0; k < 3; ++k) offset[k] = offset[k] * (1 - c.a) + rgb[k] * c.a;
          scale *= 1 - c.a;
        }
        if (!known) continue;
        const Color seen = Sample(image, p);
        const float s[3] = {seen.r, seen.g, seen.b};
        bool good = true;
        for (int k = 0; k < 3; ++k) good = good && s[k] >= offset[k] - 0.03f && s[k] <= offset[k] + scale + 0.03f;
        ++checked;
        ok += good ? 1 : 0;
        if (!good)
          std::printf("     '%s' at (%.0f, %.0f): seen %s, %s over anything expected\n", path.c_str(), p.x, p.y,
                      Hex(seen).c_str(), Hex({offset[0], offset[1], offset[2], 1}).c_str());
      }
  }
  const bool pass = Enough(ok, checked);
  std::printf("%s graphics '%s': %d of %d points of %d graphics as the canvas holds\n", pass ? "ok  " : "FAIL",
              part.c_str(), ok, checked, matched);
  return pass ? 0 : 1;
}

int CheckRegions(const Image8& image, const std::string& file, const std::vector<std::string>& renderers,
                 const std::vector<std::string>& graphics) {
  std::ifstream stream(file);
  const Json regions = Json::parse(stream, nullptr, false);
  if (!stream || regions.is_discarded() || !regions.contains("renderers") || !regions.contains("graphics")) {
    std::fprintf(stderr, "check: '%s' is not a regions file\n", file.c_str());
    return 1;
  }
  if (regions["width"] != image.width || regions["height"] != image.height) {
    std::fprintf(stderr, "check: the regions are of a %dx%d frame, the picture is %dx%d\n", regions["width"].get<int>(),
                 regions["height"].get<int>(), image.width, image.height);
    return 1;
  }
  int failed = 0;
  for (const std::string& part : renderers) failed += CheckRenderers(image, regions, part);
  for (const std::string& part : graphics) failed += CheckGraphics(image, regions, part);
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png, scene, assets, regionsFile;
  std::vector<std::string> renderers, graphics;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--png") png = argv[i + 1];
    else if (a == "--scene") scene = argv[i + 1];
    else if (a == "--assets") assets = argv[i + 1];
    else if (a == "--regions") regionsFile = argv[i + 1];
    else if (a == "--renderers") renderers.emplace_back(argv[i + 1]);
    else if (a == "--graphics") graphics.emplace_back(argv[i + 1]);
  }
  if (png.empty() || (scene.empty() == regionsFile.empty()) || (!regionsFile.empty() && renderers.empty() && graphics.empty())) {
    std::fprintf(stderr,
                 "usage: snake_screenshot_check --png FILE --scene NAME [--assets DIR]\n"
                 "       snake_screenshot_check --png FILE --regions FILE [--renderers PART]... [--graphics PART]...\n");
    return 2;
  }
  Image8 image;
  std::string error;
  if (!ReadPng(png, image, error)) {
    std::fprintf(stderr, "check: %s\n", error.c_str());
    return 1;
  }
  if (!regionsFile.empty()) return CheckRegions(image, regionsFile, renderers, graphics);
  if (!assets.empty()) Resources::SetRoot(assets);
  Log::SetMinimumLevel(LogLevel::Error);
  Screen::Set(image.width, image.height);

  Engine engine;
  RegisterRenderComponents();
  UseAssetScenes(engine);
  engine.LoadScene(scene);
  engine.Frame(1 / 60.0f);
  RenderWorld& world = RenderWorld::Of(engine);
  const Camera* camera = world.MainCamera();
  if (!camera) {
    std::fprintf(stderr, "check: scene '%s' has no camera\n", scene.c_str());
    return 1;
  }

  std::vector<Region> regions;
  for (const Renderer* r : world.Renderers()) {
    if (!r || !r->IsVisible() || r->Kind() != RendererKind::Mesh) continue;
    const Bounds b = r->Bounds();
    Vec4 rect(1e9f, 1e9f, -1e9f, -1e9f);
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const Vec3 s = camera->WorldToScreenPoint(corner);
      rect = {std::min(rect.x, s.x), std::min(rect.y, s.y), std::max(rect.z, s.x), std::max(rect.w, s.y)};
    }
    const Vec3 c = camera->WorldToScreenPoint(b.center);
    regions.push_back({static_cast<const MeshRenderer*>(r), rect, Vec2(c), c.z});
  }

  int checked = 0, failed = 0;
  for (const Region& region : regions) {
    const bool onScreen = region.centre.x >= 3 && region.centre.y >= 3 && region.centre.x < image.width - 3 &&
                          region.centre.y < image.height - 3;
    bool hidden = !onScreen;
    for (const Region& other : regions)
      hidden = hidden || (&other != &region && other.depth < region.depth && Inside(other.rect, region.centre, 3));
    if (hidden) continue;
    const Color seen = Sample(image, region.centre);
    const bool ok = IsLitShade(seen, region.renderer->color);
    ++checked;
    failed += ok ? 0 : 1;
    std::printf("%s '%s' at (%.0f, %.0f): seen %s, a shade of %s expected\n", ok ? "ok  " : "FAIL",
                region.renderer->Owner().Name().c_str(), region.centre.x, region.centre.y, Hex(seen).c_str(),
                Hex(region.renderer->color).c_str());
  }
  int background = 0, backgroundFailed = 0;
  for (int gy = 1; gy < 16; ++gy)
    for (int gx = 1; gx < 16; ++gx) {
      const Vec2 p(image.width * gx / 16.0f, image.height * gy / 16.0f);
      bool covered = false;
      for (const Region& region : regions) covered = covered || Inside(region.rect, p, 4);
      if (covered) continue;
      ++background;
      if (!Near(Sample(image, p), camera->backgroundColor)) {
        ++backgroundFailed;
        std::printf("FAIL background at (%.0f, %.0f): seen %s, %s expected\n", p.x, p.y, Hex(Sample(image, p)).c_str(),
                    Hex(camera->backgroundColor).c_str());
      }
    }
  std::printf("%d of %d renderers and %d of %d background points as the scene holds\n", checked - failed, checked,
              background - backgroundFailed, background);
  return failed == 0 && backgroundFailed == 0 && checked + background > 0 ? 0 : 1;
}
