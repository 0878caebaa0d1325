// snake_screenshot_check: compares a screenshot of a scene with what the scene holds.
//
//   snake_screenshot_check --png FILE --scene NAME [--assets DIR]
//
// Loads the scene from the assets (platform components only), lays it out for the
// picture's size, and checks regions: at the centre of every visible mesh renderer not
// hidden behind another, a lit shade of its colour; at grid points away from every
// renderer, the main camera's background colour. Exit 0 when every region matches.
#include <algorithm>
#include <cmath>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  std::string png, scene, assets;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--png") png = argv[i + 1];
    else if (a == "--scene") scene = argv[i + 1];
    else if (a == "--assets") assets = argv[i + 1];
  }
  if (png.empty() || scene.empty()) {
    std::fprintf(stderr, "usage: snake_screenshot_check --png FILE --scene NAME [--assets DIR]\n");
    return 2;
  }
  Image8 image;
  std::string error;
  if (!ReadPng(png, image, error)) {
    std::fprintf(stderr, "check: %s\n", error.c_str());
    return 1;
  }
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
  auto inside = [](const Vec4& r, Vec2 p, float margin) {
    return p.x >= r.x - margin && p.y >= r.y - margin && p.x <= r.z + margin && p.y <= r.w + margin;
  };
  for (const Region& region : regions) {
    const bool onScreen = region.centre.x >= 3 && region.centre.y >= 3 && region.centre.x < image.width - 3 &&
                          region.centre.y < image.height - 3;
    bool hidden = !onScreen;
    for (const Region& other : regions)
      hidden = hidden || (&other != &region && other.depth < region.depth && inside(other.rect, region.centre, 3));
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
      for (const Region& region : regions) covered = covered || inside(region.rect, p, 4);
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
