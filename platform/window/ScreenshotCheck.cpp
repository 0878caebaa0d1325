/*
 * Compares a screenshot with the JSON that DescribeScreenRegions made for the same frame and
 * reports the points where the seen colour is not the expected one. Valid has to succeed first,
 * since the other checks read the JSON's keys without testing for them. Renderers uses the
 * recorded sample points and accepts a shade of the expected colour; Graphics lays a grid over
 * each rect and lets Predict blend the layers there into a range of colours. Both average a small
 * square of the picture, share the cache of texture files, and end in Conclude, which adds the
 * verdict to the common report.
 */
#include "platform/window/ScreenshotCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/window/Textures.h"

namespace platform::window {
namespace {

using Json = serial::Json;

// How far the seen colour of a textured thing may stray from the file's: filtering on the
// way to the screen (mipmaps, a pixel's footprint) is only estimated here.
constexpr float TEXTURED_TOLERANCE = 0.05f;
// Per channel on a scale of 0 to 1, so about 7 of 255 levels. Tighter than for textures, as no
// filtering has to be estimated.
constexpr float SOLID_TOLERANCE = 0.03f;

Color ColorOf(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
Vec4 RectOf(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
// A positive margin widens the rect, a negative one shrinks it: for a rect from 0 to 100, x = 101
// is inside with margin 2 and x = 97 is outside with margin -4.
bool Inside(const Vec4& r, Vec2 p, float margin) {
  return p.x >= r.x - margin && p.y >= r.y - margin && p.x <= r.z + margin && p.y <= r.w + margin;
}
// Equal rects contain each other, so in Renderers two things with the same rect do not count as
// hiding one another.
bool Contains(const Vec4& outer, const Vec4& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.z >= inner.z && outer.w >= inner.w;
}
// Most of the points checked, and at least one.
bool Enough(int ok, int checked) { return checked > 0 && ok * 5 >= checked * 4; }

// A point of the 3-D scene is seen as it is where no canvas graphic lies on it.
bool UnderCanvas(const Json& graphics, Vec2 p) {
  // The margin of 2 matches the 2 pixels SampleScreenshot reaches to each side; a graphic that is
  // almost transparent is ignored.
  for (const Json& g : graphics)
    if (g["color"][3].get<float>() > 0.01f && Inside(RectOf(g["rect"]), p, 2)) return true;
  return false;
}

// The texel colour at uv (v = 0 the bottom row, as the renderers upload), filtered
// between the four nearest texels; repeat wraps, else the edge texels continue.
Color Texel(const Image8& image, Vec2 uv, bool repeat) {
  // Texel centres lie at half steps, hence the -0.5: in a picture 4 wide, u = 0.5 gives x = 1.5,
  // an even mix of texels 1 and 2.
  const float x = uv.x * static_cast<float>(image.width) - 0.5f;
  // Picture rows count from the top while v counts from the bottom, so v is turned over.
  const float y = (1 - uv.y) * static_cast<float>(image.height) - 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  auto at = [&](int px, int py) {
    if (repeat) {
      // The remainder of a negative number is negative in C++, so the size is added and the
      // remainder taken again: -1 in a width of 4 gives 3.
      px = ((px % image.width) + image.width) % image.width;
      py = ((py % image.height) + image.height) % image.height;
    } else {
      px = std::clamp(px, 0, image.width - 1);
      py = std::clamp(py, 0, image.height - 1);
    }
    const uint8_t* t = image.Pixel(px, py);
    return Vec4(t[0], t[1], t[2], t[3]) / 255.0f;
  };
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const Vec4 c = glm::mix(glm::mix(at(ix, iy), at(ix + 1, iy), tx), glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
  return {c.x, c.y, c.z, c.w};
}

// Where p lies in a triangle of screen corners (x, y, u, v): its uv, or false outside.
bool UvInTriangle(const Json& a, const Json& b, const Json& c, Vec2 p, Vec2& uv) {
  const Vec2 pa(a[0].get<float>(), a[1].get<float>()), pb(b[0].get<float>(), b[1].get<float>()),
      pc(c[0].get<float>(), c[1].get<float>());
  // Twice the signed area. The weights below are divided by it, so corners may run either way
  // round; a triangle without area is refused.
  const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
  if (std::fabs(area) < 1e-6f) return false;
  const float wb = ((p.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (p.y - pa.y)) / area;
  const float wc = ((pb.x - pa.x) * (p.y - pa.y) - (p.x - pa.x) * (pb.y - pa.y)) / area;
  const float wa = 1 - wb - wc;
  // A little slack, so that a point on the edge shared by two triangles does not fall between them
  // through rounding.
  constexpr float E = -1e-4f;
  if (wa < E || wb < E || wc < E) return false;
  uv = wa * Vec2(a[2].get<float>(), a[3].get<float>()) + wb * Vec2(b[2].get<float>(), b[3].get<float>()) +
       wc * Vec2(c[2].get<float>(), c[3].get<float>());
  return true;
}

}  // namespace

Color SampleScreenshot(const Image8& image, Vec2 p) {
  float sum[3] = {};
  int n = 0;
  // Screen points count from the bottom, picture rows from the top: in a picture 100 high, y =
  // 10.7 becomes row 89.
  const int cx = static_cast<int>(p.x), cy = image.height - 1 - static_cast<int>(p.y);
  // Averages up to 5 by 5 pixels, cut off at the picture's borders. A point too far outside leaves
  // n at 0 and gives a default Color.
  for (int y = std::max(cy - 2, 0); y <= std::min(cy + 2, image.height - 1); ++y)
    for (int x = std::max(cx - 2, 0); x <= std::min(cx + 2, image.width - 1); ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += image.Pixel(x, y)[c] / 255.0f;
  return n ? Color{sum[0] / n, sum[1] / n, sum[2] / n, 1} : Color{};
}

// True when seen is expected times one brightness common to the channels. Expected (0.8, 0.4, 0)
// and seen (0.4, 0.2, 0) give 0.5 twice and pass; seen (0.4, 0.4, 0) gives 0.5 and 1 and fails.
bool IsLitShade(const Color& seen, const Color& expected) {
  const float s[3] = {seen.r, seen.g, seen.b}, e[3] = {expected.r, expected.g, expected.b};
  float factor = -1;
  for (int c = 0; c < 3; ++c) {
    // A nearly black channel would make the quotient meaningless, so it only has to be seen dark
    // as well.
    if (e[c] < 0.05f) {
      if (s[c] > 0.06f) return false;
      continue;
    }
    const float f = s[c] / e[c];
    if (factor < 0) factor = f;
    if (std::fabs(f - factor) > 0.08f) return false;
  }
  // The factor is still negative when all expected channels were nearly black, and then dark is
  // all that was asked. The lower bound lies just under SceneLight's default ambient of 0.45.
  return factor < 0 || (factor >= 0.4f && factor <= 1.02f);
}

// Channels are rounded, so 0.5 prints as 80; they are not clamped to 0 to 1 first.
std::string HexColor(const Color& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

// Keeps pointers only, so the picture and the regions must outlive the check.
ScreenshotCheck::ScreenshotCheck(const Image8& image, const serial::Json& regions) : _image(&image), _regions(&regions) {}

void ScreenshotCheck::Line(const std::string& text) { _report += text + "\n"; }

bool ScreenshotCheck::Conclude(const char* what, const std::string& part, const Tally& t) {
  // A single missing texture or sprite fails the part whatever the points say. Otherwise four
  // fifths must hold: 4 of 5 passes, 7 of 9 does not, and no points at all fails, so a name that
  // matches nothing is not taken for success.
  const bool pass = t.missing == 0 && Enough(t.ok, t.checked);
  const bool scene = std::string(what) == "renderers";
  char line[512];
  // The text joined for the missing count is a temporary that lives until this call ends, so its
  // c_str() stays valid here. Long names are cut at the buffer's size.
  std::snprintf(line, sizeof line, "%s %s '%s': %d of %d points of %d %s as the %s holds%s", pass ? "ok  " : "FAIL", what,
                part.c_str(), t.ok, t.checked, t.matched, what, scene ? "scene" : "canvas",
                t.missing ? (", " + std::to_string(t.missing) + (scene ? " without their texture" : " without their sprite"))
                                .c_str()
                          : "");
  Line(line);
  return pass;
}

bool ScreenshotCheck::Valid() {
  const Json& r = *_regions;
  if (!r.is_object() || !r.contains("renderers") || !r.contains("graphics") || !r.contains("width")) {
    Line("the regions are not a regions file");
    return false;
  }
  // Points and rects are in pixels and are not rescaled, so the sizes must be equal.
  if (r["width"] != _image->width || r["height"] != _image->height) {
    Line("the regions are of a " + r["width"].dump() + "x" + r["height"].dump() + " frame, the picture is " +
         std::to_string(_image->width) + "x" + std::to_string(_image->height));
    return false;
  }
  return true;
}

// Reads each picture file once. Failures are remembered too, so a bad name is reported a single
// time however many points ask for it. An empty picture counts as unreadable, because Texel takes
// remainders by its width and height.
const Image8* ScreenshotCheck::Picture(const std::string& name) {
  if (auto it = _pictures.find(name); it != _pictures.end()) return &it->second;
  if (_unreadable.count(name)) return nullptr;
  Image8 image;
  std::string error;
  if (!ReadSpriteImage(name, image, error) || image.width <= 0 || image.height <= 0) {
    Line("     '" + name + "': " + error);
    _unreadable[name] = true;
    return nullptr;
  }
  return &_pictures.emplace(name, std::move(image)).first->second;
}

bool ScreenshotCheck::Renderers(const std::string& part) {
  const Json& renderers = (*_regions)["renderers"];
  int ok = 0, checked = 0, matched = 0, missing = 0;
  char line[512];
  for (const Json& r : renderers) {
    const std::string path = r["path"].get<std::string>();
    // Matches any stretch of the path, so one part can select several renderers; their points are
    // tallied together.
    if (path.find(part) == std::string::npos) continue;
    const bool textured = r["textured"].get<bool>();
    // The name is recorded even when loading failed, which is how a lost texture is noticed here.
    if (r.contains("texture") && !textured) {
      Line("     '" + path + "' names texture '" + r["texture"].get<std::string>() + "' but was drawn without it");
      ++missing;
      continue;
    }
    const Image8* picture = textured && r.contains("uvs") ? Picture(r["texture"].get<std::string>()) : nullptr;
    if (textured && !picture) continue;  // a round shape's texture: nothing to predict
    ++matched;
    const Vec4 rect = RectOf(r["rect"]);
    const Color tint = ColorOf(r["color"]);
    const Json& samples = r["samples"];
    for (size_t i = 0; i < samples.size(); ++i) {
      const Vec2 p(samples[i][0].get<float>(), samples[i][1].get<float>());
      // Keeps the whole 5 by 5 sample within the picture.
      if (p.x < 3 || p.y < 3 || p.x >= _image->width - 3 || p.y >= _image->height - 3 ||
          UnderCanvas((*_regions)["graphics"], p))
        continue;
      // Anything else drawn there may hide it, except what lies all around it (the ground
      // under a snake).
      bool covered = false;
      // Depth is not compared: a rect that overlaps the point rules it out even if that renderer
      // is behind, unless the rect encloses this one's.
      for (const Json& other : renderers)
        covered = covered || (&other != &r && Inside(RectOf(other["rect"]), p, 2) && !Contains(RectOf(other["rect"]), rect));
      if (covered) continue;
      Color expected = tint;
      if (picture) {
        // The texture over the 5 x 5 pixels the sample spans, times the colour.
        const Json& t = r["uvs"][i];
        const Vec2 uv(t[0].get<float>(), t[1].get<float>()), dx(t[2].get<float>(), t[3].get<float>()),
            dy(t[4].get<float>(), t[5].get<float>());
        Vec4 sum(0);
        int n = 0;
        // Ten steps from -2.25 to 2.25 each way, two to a pixel, make 100 lookups over the square
        // that SampleScreenshot averages. The limit of 2.3 lets the last step in.
        for (float a = -2.25f; a <= 2.3f; a += 0.5f)
          for (float b = -2.25f; b <= 2.3f; b += 0.5f, ++n) {
            // Wraps, since textures repeat in the scene; Predict passes false for canvas graphics.
            const Color c = Texel(*picture, uv + dx * a + dy * b, true);
            sum += Vec4(c.r, c.g, c.b, c.a);
          }
        sum /= static_cast<float>(n);
        expected = {sum.x * tint.r, sum.y * tint.g, sum.z * tint.b, 1};
      }
      const Color seen = SampleScreenshot(*_image, p);
      const bool good = IsLitShade(seen, expected);
      ++checked;
      ok += good ? 1 : 0;
      if (!good) {
        std::snprintf(line, sizeof line, "     '%s' at (%.0f, %.0f): seen %s, a shade of %s expected", path.c_str(), p.x,
                      p.y, HexColor(seen).c_str(), HexColor(expected).c_str());
        Line(line);
      }
    }
  }
  return Conclude("renderers", part, {ok, checked, matched, missing});
}

// Gives the lowest and highest colour the sample at p may have, given that what lies beneath the
// canvas is unknown. Returns false where no prediction can be made, and the caller then skips the
// point.
bool ScreenshotCheck::Predict(Vec2 p, Color& lo, Color& hi) {
  const Json& graphics = (*_regions)["graphics"];
  // The layers that cover the sample, in drawing order.
  std::vector<const Json*> layers;
  for (const Json& over : graphics) {
    const Color c = ColorOf(over["color"]);
    const Vec4 r = RectOf(over["rect"]);
    // The sample spans 2 px each way: near an edge it mixes both sides.
    if (c.a <= 0.01f || !Inside(r, p, 4)) continue;
    const std::string kind = over["kind"].get<std::string>();
    // A point from 4 pixels outside to 4 pixels inside an edge is given up, as are text and partly
    // filled images, whose coverage is not known.
    if ((kind != "solid" && kind != "textured") || !Inside(r, p, -4)) return false;  // unknown colours, or an edge
    // Loaded here, so that the lookup in the blending loop below can use the picture without a
    // null test.
    if (kind == "textured" && !Picture(over["sprite"].get<std::string>())) return false;
    layers.push_back(&over);
  }
  // Each pixel of the sample, each seen through a few points of its own footprint.
  Vec4 sumLo(0), sumHi(0);
  int n = 0;
  const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
  // 25 pixels with 9 points each, 225 in all. Adding 0.5 goes to the pixel's centre, and the third
  // of a pixel around it approximates filtering.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      for (float sy : {-0.33f, 0.0f, 0.33f})
        for (float sx : {-0.33f, 0.0f, 0.33f}) {
          const Vec2 q(static_cast<float>(cx + dx) + 0.5f + sx, static_cast<float>(cy + dy) + 0.5f + sy);
          Vec3 l(0), h(1);  // what lies below: anything
          for (const Json* layer : layers) {
            const Color c = ColorOf((*layer)["color"]);
            Vec3 rgb(c.r, c.g, c.b);
            float alpha = c.a;
            if ((*layer)["kind"] == "textured") {
              const Json& corners = (*layer)["triangles"];
              Vec2 uv;
              bool inside = false;
              // The first triangle that holds the point supplies the uv. If none does, the layer
              // leaves the colour beneath as it was.
              for (size_t t = 0; t + 2 < corners.size() && !inside; t += 3)
                inside = UvInTriangle(corners[t], corners[t + 1], corners[t + 2], q, uv);
              if (!inside) continue;
              const Color texel = Texel(*Picture((*layer)["sprite"].get<std::string>()), uv, false);
              rgb *= Vec3(texel.r, texel.g, texel.b);
              alpha *= texel.a;
            }
            // Both bounds go through the same blend, so each layer narrows the gap by 1 - alpha:
            // grey 0.5 at alpha 0.8 turns 0 and 1 into 0.4 and 0.6, and an opaque layer makes them
            // equal.
            l = l * (1 - alpha) + rgb * alpha;
            h = h * (1 - alpha) + rgb * alpha;
          }
          sumLo += Vec4(l, 0);
          sumHi += Vec4(h, 0);
          ++n;
        }
  sumLo /= static_cast<float>(n);
  sumHi /= static_cast<float>(n);
  lo = {sumLo.x, sumLo.y, sumLo.z, 1};
  hi = {sumHi.x, sumHi.y, sumHi.z, 1};
  return true;
}

bool ScreenshotCheck::Graphics(const std::string& part) {
  const Json& graphics = (*_regions)["graphics"];
  int ok = 0, checked = 0, matched = 0, missing = 0;
  char line[512];
  for (const Json& g : graphics) {
    const std::string path = g["path"].get<std::string>();
    const std::string kind = g["kind"].get<std::string>();
    // A graphic that is almost transparent is passed over before the sprite test, so its missing
    // sprite does not count.
    if (path.find(part) == std::string::npos || g["color"][3].get<float>() <= 0.01f) continue;
    if (g.contains("sprite") && kind != "textured") {
      Line("     '" + path + "' names sprite '" + g["sprite"].get<std::string>() + "' but was drawn without it");
      ++missing;
      continue;
    }
    // Text and partly filled images are not counted as matched; a part that selects nothing else
    // ends with no points and fails.
    if (kind != "solid" && kind != "textured") continue;
    ++matched;
    const bool textured = kind == "textured";
    const Vec4 rect = RectOf(g["rect"]);
    // 25 points from a tenth to nine tenths of the rect: one from x = 100 to 200 is tested at 110
    // to 190. Predict refuses points within 4 pixels of an edge, so a graphic narrower than 8
    // pixels yields none.
    for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
      for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const Vec2 p(rect.x + (rect.z - rect.x) * fx, rect.y + (rect.w - rect.y) * fy);
        if (p.x < 3 || p.y < 3 || p.x >= _image->width - 3 || p.y >= _image->height - 3) continue;
        Color lo, hi;
        if (!Predict(p, lo, hi)) continue;
        const Color seen = SampleScreenshot(*_image, p);
        const float tolerance = textured ? TEXTURED_TOLERANCE : SOLID_TOLERANCE;
        const float s[3] = {seen.r, seen.g, seen.b}, l[3] = {lo.r, lo.g, lo.b}, h[3] = {hi.r, hi.g, hi.b};
        bool good = true;
        // A channel may lie anywhere between the two bounds, widened by the tolerance, so a nearly
        // transparent graphic accepts almost any colour.
        for (int k = 0; k < 3; ++k) good = good && s[k] >= l[k] - tolerance && s[k] <= h[k] + tolerance;
        ++checked;
        ok += good ? 1 : 0;
        if (!good) {
          std::snprintf(line, sizeof line, "     '%s' at (%.0f, %.0f): seen %s, %s to %s expected", path.c_str(), p.x, p.y,
                        HexColor(seen).c_str(), HexColor(lo).c_str(), HexColor(hi).c_str());
          Line(line);
        }
      }
  }
  return Conclude("graphics", part, {ok, checked, matched, missing});
}

}  // namespace platform::window
