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
// any live scene can be checked): --renderers PART checks the mesh renderers whose
// object path contains PART at their sample points that nothing else covers, for a lit
// shade of their colour (times their texture file's colours there, when textured);
// --graphics PART checks the canvas images whose path contains PART at points of their
// rect, for the colour the images drawn there give blended over whatever lies below, a
// textured one by its sprite's file. Texture and sprite files are read from the assets
// (--assets DIR, else the default root). Each PART needs points to check, most of them
// must match, and whatever names a texture or sprite must have drawn it. Exit 0 when
// every check passes (ScreenshotCheck.h).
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
#include "platform/serial/Serial.h"
#include "platform/window/Png.h"
#include "platform/window/ScreenshotCheck.h"

namespace {
using namespace platform;
using namespace platform::window;

struct Region {
  const MeshRenderer* renderer;
  Vec4 rect;  // screen pixels x0, y0, x1, y1
  Vec2 centre;
  float depth;
};

bool Near(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

bool Inside(const Vec4& r, Vec2 p, float margin) {
  return p.x >= r.x - margin && p.y >= r.y - margin && p.x <= r.z + margin && p.y <= r.w + margin;
}

int CheckRegions(const Image8& image, const std::string& file, const std::vector<std::string>& renderers,
                 const std::vector<std::string>& graphics) {
  std::ifstream stream(file);
  const serial::Json regions = serial::Json::parse(stream, nullptr, false);
  ScreenshotCheck check(image, regions);
  bool passed = stream && !regions.is_discarded() && check.Valid();
  if (passed) {
    for (const std::string& part : renderers) passed = check.Renderers(part) && passed;
    for (const std::string& part : graphics) passed = check.Graphics(part) && passed;
  } else if (!stream || regions.is_discarded()) {
    std::fprintf(stderr, "check: '%s' is not a regions file\n", file.c_str());
  }
  std::fputs(check.Report().c_str(), stdout);
  return passed ? 0 : 1;
}

constexpr const char* USAGE =
    "usage: snake_screenshot_check --png FILE --scene NAME [--assets DIR]\n"
    "       snake_screenshot_check --png FILE --regions FILE [--renderers PART]... [--graphics PART]...\n"
    "  checks a screenshot against the scene it shows (--scene: loaded from the assets) or against\n"
    "  what the run that took it wrote with --screenshot-regions (--regions); exit 0 when it passes\n";

}  // namespace

int main(int argc, char** argv) {
  std::string png, scene, assets, regionsFile;
  std::vector<std::string> renderers, graphics;
  std::string wrong;
  for (int i = 1; i < argc && wrong.empty(); ++i) {
    const std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    std::string* single = a == "--png" ? &png : a == "--scene" ? &scene : a == "--assets" ? &assets
                        : a == "--regions" ? &regionsFile : nullptr;
    std::vector<std::string>* many = a == "--renderers" ? &renderers : a == "--graphics" ? &graphics : nullptr;
    if ((!single && !many) || i + 1 >= argc) {
      wrong = (single || many) ? a + " needs a value" : "unknown option '" + Printable(a) + "'";
    } else if (single) {
      *single = argv[++i];
    } else {
      many->emplace_back(argv[++i]);
    }
  }
  if (!wrong.empty() || png.empty() || (scene.empty() == regionsFile.empty()) ||
      (!regionsFile.empty() && renderers.empty() && graphics.empty())) {
    if (!wrong.empty()) std::fprintf(stderr, "check: %s\n", wrong.c_str());
    std::fputs(USAGE, stderr);
    return 2;
  }
  Image8 image;
  std::string error;
  if (!ReadPng(png, image, error)) {
    std::fprintf(stderr, "check: %s\n", error.c_str());
    return 1;
  }
  if (!assets.empty()) Resources::SetRoot(assets);
  if (!regionsFile.empty()) return CheckRegions(image, regionsFile, renderers, graphics);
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
    const Color seen = SampleScreenshot(image, region.centre);
    const bool ok = IsLitShade(seen, region.renderer->color);
    ++checked;
    failed += ok ? 0 : 1;
    std::printf("%s '%s' at (%.0f, %.0f): seen %s, a shade of %s expected\n", ok ? "ok  " : "FAIL",
                region.renderer->Owner().Name().c_str(), region.centre.x, region.centre.y, HexColor(seen).c_str(),
                HexColor(region.renderer->color).c_str());
  }
  int background = 0, backgroundFailed = 0;
  for (int gy = 1; gy < 16; ++gy)
    for (int gx = 1; gx < 16; ++gx) {
      const Vec2 p(image.width * gx / 16.0f, image.height * gy / 16.0f);
      bool covered = false;
      for (const Region& region : regions) covered = covered || Inside(region.rect, p, 4);
      if (covered) continue;
      ++background;
      if (!Near(SampleScreenshot(image, p), camera->backgroundColor)) {
        ++backgroundFailed;
        std::printf("FAIL background at (%.0f, %.0f): seen %s, %s expected\n", p.x, p.y, HexColor(SampleScreenshot(image, p)).c_str(),
                    HexColor(camera->backgroundColor).c_str());
      }
    }
  std::printf("%d of %d renderers and %d of %d background points as the scene holds\n", checked - failed, checked,
              background - backgroundFailed, background);
  return failed == 0 && backgroundFailed == 0 && checked + background > 0 ? 0 : 1;
}
