// Tests that need a display: they skip without one and run under Xvfb in CI
// (tests/window/run_xvfb_test.sh). They build small scenes of known colours at known
// places, draw them through the real window path and compare regions of the picture
// with what the scene holds.
#include "platform/window/WindowHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/testing/AllocationCounter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::window {
namespace {

// Window units, but the tests also use them as pixels when they place graphics and pick sample
// points. That holds where the drawable has one pixel per window unit.
constexpr int WIDTH = 360, HEIGHT = 640;
const Color BACKGROUND{0.2f, 0.3f, 0.5f, 1};

// Opens a hidden window for each test and puts a camera in front of the origin. Tests place shapes
// in world units and graphics in pixels, call Frame for a picture, then sample it with At and
// judge the colour: IsLitShadeOf for shaded shapes, Near for what is drawn in its plain colour.
class WindowTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test has to cope with an
    // unopened host or a null camera.
    if (!Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.hidden = true;
    settings.vsync = false;
    std::string error;
    ASSERT_TRUE(host.Open(settings, error)) << error;
    camera = &Make("Camera").AddComponent<Camera>();
    camera->Owner().SetTag(Camera::MAIN_CAMERA_TAG);
    // The plane z = 0 is 10 units away from here; a negative z is nearer to the camera, a positive
    // one farther.
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->backgroundColor = BACKGROUND;
  }
  // Opening the host overwrote the static screen facts, which would otherwise carry over into the
  // next test. This runs after a skipped or failed SetUp too.
  void TearDown() override { Screen::ResetToDefaults(); }

  MeshRenderer& Shape(PrimitiveShape shape, const Vec3& position, const Color& color, float scale = 1) {
    SceneObject& o = Make("Shape");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(Vec3(scale));
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.color = color;
    return r;
  }

  ui::Canvas& OverlayCanvas() {
    SceneObject& o = Make("Canvas");
    return o.AddComponent<ui::Canvas>();
  }
  // A rect of size at pixel position (centre, from the bottom-left) in a canvas that
  // fills the screen at scale 1.
  template <class G>
  G& Graphic(SceneObject& parent, Vec2 centre, Vec2 size, const Color& color) {
    SceneObject& o = Make("Graphic", &parent);
    auto& g = o.AddComponent<G>();
    g.color = color;
    auto* rt = g.GetRectTransform();
    // Both anchors sit at the parent's bottom-left corner and the pivot in the rect's middle, so
    // centre {60, 60} with size {80, 80} covers 20 to 100 on both axes. Under a parent that does
    // not fill the screen, centre counts from that parent's corner instead.
    rt->SetLayout(Vec2(0), Vec2(0), Vec2(0.5f), centre, size);
    return g;
  }

  Image8 Frame() {
    // Advances the engine before the picture is taken, so a test that calls Frame twice also moves
    // time on between the two pictures.
    Step();
    Image8 image;
    host.Capture(image);
    // Pictures to look at when a check fails: SNAKE_WINDOW_TEST_SHOTS=<folder>.
    if (const char* dir = std::getenv("SNAKE_WINDOW_TEST_SHOTS"); dir && *dir) {
      std::string error;
      // Named after the running test: a second Frame in the same test writes to the same file.
      WritePng(std::filesystem::path(dir) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
               image, error);
    }
    return image;
  }
  // Mean colour of a small block around a screen point (pixels, origin bottom-left).
  static Color At(const Image8& image, Vec2 screen, int radius = 2) {
    float sum[3] = {};
    int n = 0;
    // Image rows count from the top and screen y from the bottom: at height 640, y 5 becomes row
    // 634. Radius 2 averages 5 x 5 = 25 pixels. Nothing clamps the block, so the point must lie at
    // least radius pixels inside the picture; {5, 5} reads columns 3 to 7 and rows 632 to 636.
    const int cx = static_cast<int>(screen.x), cy = image.height - 1 - static_cast<int>(screen.y);
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x) {
        const uint8_t* p = image.Pixel(x, y);
        for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0f;
        ++n;
      }
    // Alpha is not measured but set to 1; neither of the comparisons below looks at it.
    return {sum[0] / n, sum[1] / n, sum[2] / n, 1};
  }
  // The colour under a light: the same hue, as bright as the ambient term or brighter.
  static ::testing::AssertionResult IsLitShadeOf(const Color& seen, const Color& expected) {
    const float s[3] = {seen.r, seen.g, seen.b}, e[3] = {expected.r, expected.g, expected.b};
    // Light is taken to scale all channels alike, so seen / expected must give about the same
    // ratio in each: {0, 0.5, 1} seen as {0, 0.35, 0.7} gives 0.7 twice. Negative means no ratio
    // yet; an expected black never sets one and so fails the range check at the end.
    float factor = -1;
    for (int c = 0; c < 3; ++c) {
      // A channel expected to be dark gives no usable ratio, as the division would blow up small
      // errors or divide by zero. It only has to stay dark, which is what tells the background
      // from red: its green of 0.3 is over 0.06.
      if (e[c] < 0.05f) {
        if (s[c] > 0.06f) return ::testing::AssertionFailure() << "channel " << c << " is " << s[c];
        continue;
      }
      const float f = s[c] / e[c];
      if (factor < 0) factor = f;
      // Compares with the first bright channel's ratio. The background fails as a shade of white
      // here: 0.2 in red against 0.3 in green differ by 0.1.
      if (std::fabs(f - factor) > 0.08f) return ::testing::AssertionFailure() << "hue differs in channel " << c;
    }
    if (factor < 0.4f || factor > 1.02f) return ::testing::AssertionFailure() << "brightness factor " << factor;
    return ::testing::AssertionSuccess();
  }
  // Compares each channel by itself, so one that is off cannot be balanced by the others. The
  // default tolerance is about 5 steps of an 8-bit channel.
  static ::testing::AssertionResult Near(const Color& seen, const Color& expected, float tolerance = 0.02f) {
    if (std::fabs(seen.r - expected.r) > tolerance || std::fabs(seen.g - expected.g) > tolerance ||
        std::fabs(seen.b - expected.b) > tolerance)
      return ::testing::AssertionFailure() << "seen (" << seen.r << ", " << seen.g << ", " << seen.b << "), expected ("
                                           << expected.r << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
  }
  // Drops the depth. The result counts from the bottom-left, as At expects.
  Vec2 ScreenOf(const Vec3& world) const { return Vec2(camera->WorldToScreenPoint(world)); }

  // Refers to the engine to the end: its destructor takes the render hook out of that engine's
  // RenderWorld, so the engine has to outlive it.
  WindowHost host{engine};
  Camera* camera = nullptr;
};

// Needs no frame: Open has already set the screen facts and switched the engine to the real clock.
TEST_F(WindowTest, ScreenFactsComeFromTheWindow) {
  EXPECT_EQ(Screen::Width(), host.GetWindow().PixelWidth());
  EXPECT_EQ(Screen::Height(), host.GetWindow().PixelHeight());
  EXPECT_GT(Screen::Dpi(), 0);
  EXPECT_TRUE(engine.UsesRealClock());
}

TEST_F(WindowTest, ShapesAppearInTheirColoursWhereTheCameraSeesThem) {
  const struct {
    PrimitiveShape shape;
    Vec3 position;
    Color color;
  } shapes[] = {
      {PrimitiveShape::Box, {-2, 2, 0}, {1, 0, 0, 1}},
      {PrimitiveShape::Sphere, {2, 2, 0}, {0, 1, 0, 1}},
      {PrimitiveShape::Capsule, {-2, -2, 0}, {1, 1, 0, 1}},
      {PrimitiveShape::Cylinder, {2, -2, 0}, {0, 0.5f, 1, 1}},
  };
  for (auto& s : shapes) Shape(s.shape, s.position, s.color, 1.5f);
  // Nearer than the red box and in front of it: it must hide the box's centre.
  Shape(PrimitiveShape::Box, {-2, 2, -2}, {1, 1, 1, 1}, 0.6f);
  const Image8 image = Frame();

  for (auto& s : shapes) {
    // The red box is sampled up and to the right of its centre, away from the white box that
    // covers part of its face; the other shapes are sampled at their centres.
    const Vec2 p = ScreenOf(s.position + (s.shape == PrimitiveShape::Box ? Vec3(0.45f, 0.45f, 0) : Vec3(0)));
    EXPECT_TRUE(IsLitShadeOf(At(image, p), s.color)) << "shape at " << s.position.x << ", " << s.position.y;
  }
  // Perspective shifts the nearer box outwards: 8 units from the camera, {-2, 2, -2} lands where
  // {-2.5, 2.5, 0} would. So it is looked for at its own projection.
  EXPECT_TRUE(IsLitShadeOf(At(image, ScreenOf({-2, 2, -2})), {1, 1, 1, 1})) << "the nearer box";
  EXPECT_TRUE(Near(At(image, ScreenOf({0, 0, 0})), BACKGROUND)) << "nothing in the middle";
  EXPECT_TRUE(Near(At(image, {5, 5}), BACKGROUND));
}

TEST_F(WindowTest, CanvasImagesDrawOverTheSceneWithGroupAlphaAndMasks) {
  Shape(PrimitiveShape::Box, {0, 0, 0}, {1, 0, 0, 1}, 3);
  SceneObject& canvas = OverlayCanvas().Owner();
  const Vec2 middle(WIDTH / 2.0f, HEIGHT / 2.0f);
  Graphic<ui::Image>(canvas, {60, HEIGHT - 60}, {80, 80}, {1, 0, 1, 1});  // top-left, over the background
  Graphic<ui::Image>(canvas, middle, {40, 40}, {0, 1, 0, 1});              // over the box

  auto& faded = Graphic<ui::Image>(canvas, {60, 60}, {80, 80}, {1, 1, 1, 1});
  faded.Owner().AddComponent<ui::CanvasGroup>().alpha = 0.5f;

  // A 40 px mask holding a 120 px image: only the middle shows.
  auto& maskImage = Graphic<ui::Image>(canvas, {WIDTH - 80.0f, 100}, {40, 40}, {0, 0, 0, 0});
  maskImage.Owner().AddComponent<ui::RectMask2D>();
  auto& inner = Graphic<ui::Image>(maskImage.Owner(), {0, 0}, {120, 120}, {1, 1, 0, 1});
  // Graphic anchored the image to the mask's bottom-left corner; this centres it. It would cover x
  // 220 to 340, while the mask, centred at 280, lets through only 260 to 300.
  inner.GetRectTransform()->SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(120));

  const Image8 image = Frame();
  EXPECT_TRUE(Near(At(image, {60, HEIGHT - 60}), {1, 0, 1, 1}));
  EXPECT_TRUE(Near(At(image, middle), {0, 1, 0, 1}));
  // The green image reaches 20 px from the middle, so 40 px to the right is the box again.
  EXPECT_TRUE(IsLitShadeOf(At(image, middle + Vec2(40, 0)), {1, 0, 0, 1})) << "the box around the image";
  // White at alpha 0.5 over the background is the mean of the two: {0.6, 0.65, 0.75}.
  const Color half{(1 + BACKGROUND.r) / 2, (1 + BACKGROUND.g) / 2, (1 + BACKGROUND.b) / 2, 1};
  EXPECT_TRUE(Near(At(image, {60, 60}), half, 0.03f));
  EXPECT_TRUE(Near(At(image, {WIDTH - 80.0f, 100}), {1, 1, 0, 1})) << "inside the mask";
  // At x 320 the inner image would show if it were not clipped, since it reaches to 340; the mask
  // ends at 300.
  EXPECT_TRUE(Near(At(image, {WIDTH - 80.0f + 40, 100}), BACKGROUND)) << "outside the mask";
}

TEST_F(WindowTest, SortingOrderPutsALaterCanvasBelowAnEarlierOne) {
  ui::Canvas& top = OverlayCanvas();
  // The other canvas keeps its default order. It is created later, so drawing in order of creation
  // would put its white image over the blue one.
  top.sortingOrder = 5;
  ui::Canvas& bottom = OverlayCanvas();
  const Vec2 middle(WIDTH / 2.0f, HEIGHT / 2.0f);
  Graphic<ui::Image>(top.Owner(), middle, {60, 60}, {0, 0, 1, 1});
  Graphic<ui::Image>(bottom.Owner(), middle, {100, 100}, {1, 1, 1, 1});
  const Image8 image = Frame();
  EXPECT_TRUE(Near(At(image, middle), {0, 0, 1, 1}));
  // 40 px from the middle is outside the 60 px image (half is 30) but inside the 100 px one (half
  // is 50), so the lower canvas shows there.
  EXPECT_TRUE(Near(At(image, middle + Vec2(40, 0)), {1, 1, 1, 1}));
}

TEST_F(WindowTest, TextsDrawInsideTheirRect) {
  SceneObject& canvas = OverlayCanvas().Owner();
  auto& text = Graphic<ui::Text>(canvas, {WIDTH / 2.0f, HEIGHT / 2.0f}, {320, 80}, {1, 1, 1, 1});
  text.SetText("SCORE 1234");
  text.SetFontSize(40);
  text.alignment = ui::TextAnchor::MiddleCenter;
  const Image8 image = Frame();
  int inside = 0, outside = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      // The red channel is enough to find the white glyphs: the background's red is 0.2, about 51
      // of 255, far below 200. The row is flipped because y counts from the bottom here.
      const bool bright = image.Pixel(x, HEIGHT - 1 - y)[0] > 200;
      // The text's rect, 320 x 80 around the middle: x from 20 to 340, y from 280 to 360.
      const bool in = std::fabs(x - WIDTH / 2.0f) < 160 && std::fabs(y - HEIGHT / 2.0f) < 40;
      (in ? inside : outside) += bright ? 1 : 0;
    }
  EXPECT_GT(inside, 500) << "glyph pixels in the text's rect";
  EXPECT_EQ(outside, 0);
}

TEST_F(WindowTest, ScreenshotWritesTheLastFrameAsPng) {
  Shape(PrimitiveShape::Box, {0, 0, 0}, {0, 1, 0, 1}, 2);
  Step();
  const auto file = std::filesystem::temp_directory_path() / "snake_window_test.png";
  std::string error;
  // Draws the state that Step left once more and writes that picture; without a regions file
  // nothing else is written.
  ASSERT_TRUE(host.Screenshot(file, error)) << error;
  Image8 read;
  ASSERT_TRUE(ReadPng(file, read, error)) << error;
  // The picture is in memory by now, so the file can go before the checks.
  std::filesystem::remove(file);
  EXPECT_EQ(read.width, host.GetWindow().PixelWidth());
  EXPECT_EQ(read.height, host.GetWindow().PixelHeight());
  EXPECT_TRUE(IsLitShadeOf(At(read, ScreenOf({0.9f, 0.9f, 0})), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(At(read, {5, 5}), BACKGROUND));
}

TEST_F(WindowTest, TheRegionsOfAScreenshotSayWhatWasDrawnWhere) {
  Shape(PrimitiveShape::Box, {0, 0, 0}, {1, 0, 0, 1}, 2);
  SceneObject& canvas = OverlayCanvas().Owner();
  auto& label = Graphic<ui::Text>(canvas, {WIDTH / 2.0f, 60}, {300, 80}, {1, 1, 1, 1});
  label.SetText("ab");
  label.SetFontSize(40);
  label.alignment = ui::TextAnchor::MiddleCenter;
  auto& mask = Graphic<ui::Image>(canvas, {60, HEIGHT - 60}, {40, 40}, {0, 0, 0, 0});
  mask.Owner().AddComponent<ui::RectMask2D>();
  auto& inner = Graphic<ui::Image>(mask.Owner(), {0, 0}, {120, 120}, {1, 1, 0, 1});
  // Centred in the mask, the image would span x 0 to 120; the mask at 60 leaves 40 to 80, the
  // edges expected at the end of this test.
  inner.GetRectTransform()->SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(120));
  Step();
  const auto dir = std::filesystem::temp_directory_path();
  std::string error;
  ASSERT_TRUE(host.Screenshot(dir / "snake_regions.png", error, dir / "snake_regions.json")) << error;
  std::ifstream file(dir / "snake_regions.json");
  // The last argument turns parse exceptions off: bad JSON gives a discarded value, which the
  // assertion below reports after both files are removed.
  const auto regions = nlohmann::ordered_json::parse(file, nullptr, false);
  std::filesystem::remove(dir / "snake_regions.png");
  std::filesystem::remove(dir / "snake_regions.json");
  ASSERT_FALSE(regions.is_discarded());
  EXPECT_EQ(regions["width"], host.GetWindow().PixelWidth());

  // Holds just the box; the canvas graphics have a list of their own.
  ASSERT_EQ(regions["renderers"].size(), 1u);
  const auto& box = regions["renderers"][0];
  const auto& rect = box["rect"];
  ASSERT_EQ(box["samples"].size(), 5u);
  for (const auto& p : box["samples"]) {
    // Entries 0 and 2 of a rect are its left and right edges, and a sample starts with its x.
    EXPECT_GT(p[0].get<float>(), rect[0].get<float>());
    EXPECT_LT(p[0].get<float>(), rect[2].get<float>());
  }
  EXPECT_NEAR(box["samples"][0][0].get<float>(), WIDTH / 2.0f, 1) << "the centre first";

  // In draw order: the text (its glyphs, narrower than its rect), then the inner image cut
  // to the mask (the mask's own image is transparent and draws nothing).
  const auto& g = regions["graphics"];
  ASSERT_EQ(g.size(), 2u) << g.dump();
  EXPECT_EQ(g[0]["kind"], "text");
  // The text's own rect is 300 px wide and starts at x 30; two letters centred in it start farther
  // right.
  EXPECT_GT(g[0]["rect"][0].get<float>(), WIDTH / 2.0f - 150);
  EXPECT_EQ(g[1]["kind"], "solid");
  EXPECT_NEAR(g[1]["rect"][0].get<float>(), 40, 0.5f);
  EXPECT_NEAR(g[1]["rect"][2].get<float>(), 80, 0.5f);
}

TEST_F(WindowTest, ResizingUpdatesTheScreenFacts) {
  host.GetWindow().SetSize(300, 400);
  // SetSize renews only the window's own numbers. Screen follows when PollEvents handles the
  // resize event, which may arrive late, so this waits up to 50 x 10 ms, half a second.
  for (int i = 0; i < 50 && Screen::Width() != host.GetWindow().PixelWidth(); ++i) {
    SDL_Delay(10);
    host.PollEvents();
  }
  EXPECT_EQ(Screen::Width(), host.GetWindow().PixelWidth());
  EXPECT_EQ(Screen::Height(), host.GetWindow().PixelHeight());
}

TEST_F(WindowTest, LinesAndTrailsDrawAsRibbonsFacingTheCamera) {
  const Color magenta{1, 0, 1, 1}, cyan{0, 1, 1, 1};
  auto& line = Make("Line").AddComponent<LineRenderer>();
  line.points = {{-3, 2, 0}, {0, 2, 2}, {3, 2, 0}};  // bends away from the camera
  line.startWidth = line.endWidth = 0.4f;
  line.color = magenta;

  // A trail behind an object that crosses the screen, then stands still.
  SceneObject& mover = Make("Mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.startWidth = trail.endWidth = 0.4f;
  trail.color = cyan;
  // Moves 0.5 units per 0.1 s from x -3 to 3. The trail keeps 0.5 s, about 2.5 units, so it still
  // covers x 2, passed 0.2 s before the last step, but no longer x -2.5, passed 1.1 s before it.
  for (int i = 0; i <= 12; ++i) {
    mover.GetTransform().SetPosition({-3 + 0.5f * i, -2, 0});
    Step(1, 0.1f);
  }
  Image8 image = Frame();
  for (const Vec3& p : {Vec3(-1.5f, 2, 1), Vec3(0, 2, 2), Vec3(1.5f, 2, 1)})
    EXPECT_TRUE(Near(At(image, ScreenOf(p), 1), magenta)) << "on the line at x " << p.x;
  // 0.6 units above the line's bend, while the ribbon reaches only half its width, 0.2, to each
  // side.
  EXPECT_TRUE(Near(At(image, ScreenOf({0, 2.6f, 2})), BACKGROUND)) << "beside the line";
  EXPECT_TRUE(Near(At(image, ScreenOf({2, -2, 0}), 1), cyan)) << "the trail's recent part";
  EXPECT_TRUE(Near(At(image, ScreenOf({-2.5f, -2, 0})), BACKGROUND)) << "older than the trail's time";

  Step(60);  // a second standing still: every point expires
  image = Frame();
  EXPECT_TRUE(Near(At(image, ScreenOf({2, -2, 0})), BACKGROUND));
}

TEST_F(WindowTest, ASlicedImageKeepsItsBorderWhileTheMiddleStretches) {
  // A 12 px frame: 4 px of red around green, as an asset of a scratch root.
  const auto root = std::filesystem::temp_directory_path() / "snake_window_test_assets";
  std::filesystem::create_directories(root);
  Image8 frame{12, 12, std::vector<uint8_t>(12 * 12 * 4)};
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // True in the outer 4 pixels on each side, which leaves a green square of 4 x 4 from 4 to 7.
      const bool edge = x < 4 || x >= 8 || y < 4 || y >= 8;
      uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * 12 + x) * 4];
      p[0] = edge ? 255 : 0, p[1] = edge ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  std::string error;
  ASSERT_TRUE(WritePng(root / "Frame.png", frame, error)) << error;
  const std::filesystem::path previousRoot = Resources::Root();
  // Set before the first draw that names the sprite, because textures load on first use from under
  // the assets root. The old root comes back once the picture is taken.
  Resources::SetRoot(root);

  SceneObject& canvas = OverlayCanvas().Owner();
  const Vec2 middle(WIDTH / 2.0f, HEIGHT / 2.0f);
  auto& sliced = Graphic<ui::Image>(canvas, middle, {200, 100}, {1, 1, 1, 1});
  sliced.sprite = "Frame";
  sliced.type = ui::Image::Type::Sliced;
  sliced.border = Vec4(4);
  // 150 px lower, this one spans y 120 to 220 and stays clear of the sliced image, which starts at
  // 270.
  auto& simple = Graphic<ui::Image>(canvas, middle - Vec2(0, 150), {200, 100}, {1, 1, 1, 1});
  simple.sprite = "Frame";
  const Image8 image = Frame();
  Resources::SetRoot(previousRoot);
  std::filesystem::remove_all(root);

  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  const float left = middle.x - 100, bottom = middle.y - 50;
  // The sliced image starts at x 80 and its border stays 4 px wide, so it covers 80 to 83. Radius
  // 1 reads 81 to 83; the default radius would reach into the green.
  EXPECT_TRUE(Near(At(image, {left + 2, middle.y}, 1), red, 0.05f)) << "the left border";
  EXPECT_TRUE(Near(At(image, {left + 30, middle.y}), green, 0.05f)) << "the middle, right after the border";
  EXPECT_TRUE(Near(At(image, {middle.x, bottom + 2}, 1), red, 0.05f)) << "the bottom border";
  EXPECT_TRUE(Near(At(image, {middle.x, bottom + 15}), green, 0.05f));
  // Stretched as a whole from 12 to 200 px, the 4 px border grows to about 67, so 30 px from the
  // left is still red. In the sliced image the same distance is already green.
  EXPECT_TRUE(Near(At(image, {left + 30, middle.y - 150}), red, 0.05f)) << "a simple image stretches its border";
}

TEST_F(WindowTest, AtlasSpritesDrawTheirRectOfTheAtlasImage) {
  // A 32 x 16 atlas: a red sprite on the left half, a green one on the right.
  const auto root = std::filesystem::temp_directory_path() / "snake_window_atlas_assets";
  std::filesystem::create_directories(root / "Atlases");
  Image8 atlas{32, 16, std::vector<uint8_t>(32 * 16 * 4)};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = &atlas.rgba[(static_cast<size_t>(y) * 32 + x) * 4];
      p[0] = x < 16 ? 255 : 0, p[1] = x < 16 ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  std::string error;
  ASSERT_TRUE(WritePng(root / "Atlases/Test.png", atlas, error)) << error;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anything reads the file. The JSON shares the image's path and base name, and its rects are in
  // atlas pixels.
  std::ofstream(root / "Atlases/Test.json") << R"({"sprites": [
    {"name": "red", "rect": {"x": 0, "y": 0, "width": 16, "height": 16}},
    {"name": "green", "rect": {"x": 16, "y": 0, "width": 16, "height": 16}}]})";
  const std::filesystem::path previousRoot = Resources::Root();
  Resources::SetRoot(root);

  SceneObject& canvas = OverlayCanvas().Owner();
  Graphic<ui::Image>(canvas, {90, 500}, {100, 100}, {1, 1, 1, 1}).sprite = "Atlases/Test#red";
  Graphic<ui::Image>(canvas, {270, 500}, {100, 100}, {1, 1, 1, 1}).sprite = "Atlases/Test#green";
  SceneObject& leaf = Make("Leaf");
  leaf.GetTransform().SetPosition({0, -2, 0});
  auto& sprite = leaf.AddComponent<SpriteRenderer>();
  sprite.sprite = "Atlases/Test#red";
  sprite.size = {2, 2};
  const Image8 image = Frame();
  Resources::SetRoot(previousRoot);
  std::filesystem::remove_all(root);

  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  // The images are 100 px wide, so 40 px to either side is close to their edges. Had the whole
  // atlas been drawn, the red image would be green at +40 and the green one red at -40.
  for (float dx : {-40.0f, 0.0f, 40.0f}) {
    EXPECT_TRUE(Near(At(image, {90 + dx, 500}), red, 0.05f)) << "the red sprite, across its whole rect";
    EXPECT_TRUE(Near(At(image, {270 + dx, 500}), green, 0.05f)) << "the green one: none of the red half";
  }
  const Vec2 leafCentre = ScreenOf({0, -2, 0});
  EXPECT_TRUE(Near(At(image, leafCentre), red, 0.05f)) << "a sprite renderer draws its atlas rect too";
  // The sprite is 2 units wide, so 0.8 to the right is near its edge, where the whole atlas would
  // show green. Only x is taken from the projection; y stays at the centre.
  EXPECT_TRUE(Near(At(image, leafCentre + Vec2(ScreenOf({0.8f, -2, 0}).x - leafCentre.x, 0)), red, 0.05f));
}

TEST_F(WindowTest, SteadyFramesAllocateNothing) {
  // A grid of 10 columns and 5 rows, since i / 10 is an integer division: x runs from -5 to 4 and
  // y from -2.5 to 1.5, boxes and spheres alternating.
  for (int i = 0; i < 50; ++i) Shape(i % 2 ? PrimitiveShape::Sphere : PrimitiveShape::Box, {i % 10 - 5.0f, i / 10 - 2.5f, 0}, {1, 0, 0, 1}, 0.5f);
  SceneObject& canvas = OverlayCanvas().Owner();
  Graphic<ui::Image>(canvas, {60, 60}, {80, 80}, {1, 1, 1, 1});
  Graphic<ui::Text>(canvas, {180, 300}, {300, 80}, {1, 1, 1, 1}).SetText("12345");
  auto& line = Make("Line").AddComponent<LineRenderer>();
  line.points = {{-3, 0, 0}, {0, 1, 0}, {3, 0, 0}};
  Make("Trail").AddComponent<TrailRenderer>().points = {{-3, -1, 0}, {3, -1, 0}};
  // Warms up first: what is loaded on first use, such as textures, may allocate in these frames.
  // The counter is made afterwards, so only the five steady frames are held to zero.
  Step(3);
  testing::AllocationCounter counter;
  Step(5);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform::window
