/*
 * Places canvases and graphics in a test engine, steps it, builds the batches and compares
 * vertices, indices and batches with values worked out by hand. The fixture supplies a fake
 * texture source and layout helpers that make local rects equal screen pixels. Its batcher has no
 * glyph atlas, so the text test creates its own.
 */
#include "platform/window/CanvasBatcher.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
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

constexpr uint32_t ATLAS = 1, APPLE = 7, ICONS = 9;

// Knows one sprite with a texture to itself and one inside an atlas; other names get a default
// TextureInfo, which the batcher draws as a solid fill.
struct CanvasTextures : ITextureSource {
  TextureInfo Texture(const std::string& name) override {
    if (name == "Sprites/Apple") return TextureInfo{APPLE, 32, 32, true};
    // A 32 px sprite in the top-right quarter of a 64 px atlas.
    if (name == "Icons#gem") return TextureInfo{ICONS, 32, 32, true, {0.5f, 0.5f, 1, 1}};
    return TextureInfo{};
  }
};

// Overlay canvases on the default 1080 x 1920 screen at scale 1, so local rects are pixels.
class CanvasBatcherTest : public testing::EngineTest {
 protected:
  ui::Canvas& MakeCanvas(int sortingOrder = 0) {
    auto& c = Make("Canvas").AddComponent<ui::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }
  // With zero anchors and a pivot of 0.5, the centre counts from the parent's bottom-left corner:
  // centre 100 and size 10 span 95 to 105.
  template <class G = ui::Image>
  G& Add(SceneObject& parent, Vec2 centre, Vec2 size, Color color = Color::White()) {
    auto& g = Make("Graphic", &parent).AddComponent<G>();
    g.color = color;
    g.GetRectTransform()->SetLayout(Vec2(0), Vec2(0), Vec2(0.5f), centre, size);
    return g;
  }
  // x-range and y-range of the vertices of one batch.
  Vec4 Extent(const UiBatch& b) const {
    // Starts inverted so that the first vertex sets all four bounds; a batch without indices would
    // return it unchanged.
    Vec4 r(1e9f, 1e9f, -1e9f, -1e9f);
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
      const Vec3& p = batcher.Vertices()[batcher.Indices()[i]].position;
      r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
  }
  void Build() {
    Step();
    batcher.Build(engine);
  }

  CanvasTextures textures;
  // Declared after textures, whose address it keeps. With null glyphs, solid fills use uv (0, 0).
  CanvasBatcher batcher{textures, nullptr, ATLAS};
};

TEST_F(CanvasBatcherTest, DrawOrderFollowsSortingOrderThenHierarchyAndSolidRunsShareABatch) {
  // The front canvas is made first, so a pass shows that the sorting order wins over the order of
  // creation.
  auto& front = MakeCanvas(10);
  auto& back = MakeCanvas(-1);
  Add(front.Owner(), {100, 100}, {10, 10}, {1, 0, 0, 1});
  Add(back.Owner(), {200, 200}, {10, 10});
  Add(back.Owner(), {300, 300}, {10, 10}).sprite = "Sprites/Apple";
  Add(back.Owner(), {400, 400}, {10, 10});
  Add(back.Owner(), {500, 500}, {10, 10}).sprite = "Sprites/Missing";  // drawn solid
  Build();

  const auto& b = batcher.Batches();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].texture, ATLAS);
  EXPECT_EQ(b[0].indexCount, 6u);
  EXPECT_EQ(Extent(b[0]), Vec4(195, 195, 205, 205));
  EXPECT_EQ(b[1].texture, APPLE);
  EXPECT_EQ(b[2].texture, ATLAS);
  EXPECT_EQ(b[2].indexCount, 18u) << "two solid images, then the front canvas' one";
  // Skips the 12 indices of two solid quads to reach the first corner of the front canvas' image.
  const UiVertex& last = batcher.Vertices()[batcher.Indices()[b[2].firstIndex + 12]];
  EXPECT_EQ(last.color, CanvasBatcher::PackColor({1, 0, 0, 1}));
  EXPECT_EQ(last.position, Vec3(95, 95, 0));
  for (const auto& batch : b) EXPECT_EQ(batch.pass, UiPass::Overlay);
}

// The image's alpha of 0.8 times the group's 0.5 gives 0.4. The group with alpha 0 removes both
// its own image and the child, which leaves the four vertices of one quad.
TEST_F(CanvasBatcherTest, GroupAlphaTintsAndHidesWhatIsBelowIt) {
  auto& canvas = MakeCanvas();
  auto& half = Add(canvas.Owner(), {100, 100}, {10, 10}, {1, 1, 1, 0.8f});
  half.Owner().AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  auto& hidden = Add(canvas.Owner(), {200, 100}, {10, 10});
  hidden.Owner().AddComponent<ui::CanvasGroup>().alpha = 0;
  Add(hidden.Owner(), {0, 0}, {10, 10});
  Build();
  ASSERT_EQ(batcher.Batches().size(), 1u);
  ASSERT_EQ(batcher.Vertices().size(), 4u);
  EXPECT_EQ(batcher.Vertices()[0].color, CanvasBatcher::PackColor({1, 1, 1, 0.4f}));
}

TEST_F(CanvasBatcherTest, MasksClipTheirSubtreeAndNest) {
  auto& canvas = MakeCanvas();
  auto& outer = Add(canvas.Owner(), {100, 100}, {100, 100});
  // The outer rect spans 50 to 150 on both axes; 10 of padding on the left moves its clip to x =
  // 60.
  outer.Owner().AddComponent<ui::RectMask2D>().padding = {10, 0, 0, 0};
  auto& inner = Add(outer.Owner(), {0, 0}, {100, 100});
  // Anchored to the outer centre (100, 100) and offset by 40, it spans 90 to 190, which the outer
  // rect cuts to 90 to 150.
  inner.GetRectTransform()->SetLayout(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {40, 40}, {100, 100});
  inner.Owner().AddComponent<ui::Mask>().showMaskGraphic = false;
  Add(inner.Owner(), {0, 0}, {500, 500});
  Build();
  ASSERT_EQ(batcher.Vertices().size(), 8u) << "the outer image and the innermost one; the mask graphic is hidden";
  EXPECT_EQ(batcher.Vertices()[0].clip, Vec4(60, 50, 150, 150)) << "a mask clips the graphic on its own object too";
  EXPECT_EQ(batcher.Vertices()[4].clip, Vec4(90, 90, 150, 150)) << "outer rect minus padding, met with the inner";
}

TEST_F(CanvasBatcherTest, FilledImagesCoverTheirShare) {
  auto& canvas = MakeCanvas();
  auto& bar = Add(canvas.Owner(), {100, 100}, {100, 20});
  bar.type = ui::Image::Type::Filled;
  bar.fillMethod = ui::Image::FillMethod::Horizontal;
  bar.SetFillAmount(0.25f);
  auto& dial = Add(canvas.Owner(), {300, 300}, {100, 100});
  dial.type = ui::Image::Type::Filled;
  dial.fillMethod = ui::Image::FillMethod::Radial360;
  dial.SetFillAmount(0.5f);
  // An image filled to 0 must leave no vertices and no batch of its own.
  auto& empty = Add(canvas.Owner(), {500, 500}, {100, 100});
  empty.type = ui::Image::Type::Filled;
  empty.SetFillAmount(0);
  Build();
  ASSERT_EQ(batcher.Batches().size(), 1u);
  const auto& v = batcher.Vertices();
  EXPECT_EQ(v[0].position.x, 50);
  // A quarter of the 100 wide bar, which starts at 50, ends at 75.
  EXPECT_EQ(v[1].position.x, 75);
  // Half a dial clockwise from the bottom is its left half: a fan over the centre, two
  // corners and the points on the bottom and top edges.
  float area = 0, maxX = -1e9f;
  const auto& idx = batcher.Indices();
  // Starts at 6 to pass over the two triangles of the bar; the rest belong to the dial.
  for (size_t i = 6; i < idx.size(); i += 3) {
    const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    // Half the length of the cross product is the triangle's area. The absolute value is needed
    // because a clockwise fan winds the other way.
    area += std::fabs(glm::cross(b - a, c - a).z) / 2;
    for (const Vec3& p : {a, b, c}) maxX = std::max(maxX, p.x);
  }
  // Half of 100 x 100. Together with maxX staying at the centre, 300, this shows that the left
  // half is covered and nothing to its right.
  EXPECT_NEAR(area, 5000, 1);
  EXPECT_NEAR(maxX, 300, 1e-3);
}

TEST_F(CanvasBatcherTest, ASlicedImageKeepsItsBorderCellsAtTheirSizeAndShrinksThemToATinyRect) {
  auto& canvas = MakeCanvas();
  auto& panel = Add(canvas.Owner(), {100, 100}, {200, 100});  // x 0..200, y 50..150
  panel.sprite = "Sprites/Apple";                              // 32 px square
  panel.type = ui::Image::Type::Sliced;
  // Left, bottom, right, top, in sprite pixels.
  panel.border = {8, 4, 8, 4};
  auto& tiny = Add(canvas.Owner(), {300, 100}, {8, 100});  // too narrow for 8 + 8
  tiny.sprite = "Sprites/Apple";
  tiny.type = ui::Image::Type::Sliced;
  tiny.border = {8, 4, 8, 4};
  Build();
  const auto& v = batcher.Vertices();
  ASSERT_EQ(v.size(), (9 + 6) * 4u) << "nine cells, and six of the narrow one (no middle column)";
  // The bottom-left cell, then the middle one: the border keeps its pixels and its share of
  // the sprite, the middle stretches over the rest.
  EXPECT_EQ(v[0].position, Vec3(0, 50, 0));
  EXPECT_EQ(v[2].position, Vec3(8, 54, 0));
  // 8 of 32 pixels across and 4 of 32 up.
  EXPECT_EQ(v[2].uv, Vec2(0.25f, 0.125f));
  // Cells go row by row from the bottom left with four vertices apiece, so the middle one, cell 4,
  // starts at vertex 16.
  EXPECT_EQ(v[16].position, Vec3(8, 54, 0));
  // 200 - 8 and 150 - 4: the far corner of the middle cell.
  EXPECT_EQ(v[18].position, Vec3(192, 146, 0));
  EXPECT_EQ(v[18].uv, Vec2(0.75f, 0.875f));
  // The narrow one: its left and right cells halve and meet; the middle column is empty.
  EXPECT_EQ(v[36 + 2].position.x, 300.0f);
  // The tiny panel's vertices start after 36. It spans 296 to 304, so its left cell ends at 300,
  // yet still shows the full 8 pixels of the sprite's border, squeezed into 4.
  EXPECT_EQ(v[36 + 2].uv.x, 0.25f);
}

TEST_F(CanvasBatcherTest, AnAtlasSpriteIsDrawnFromItsRectOfTheAtlasTexture) {
  auto& canvas = MakeCanvas();
  Add(canvas.Owner(), {100, 100}, {40, 40}).sprite = "Icons#gem";
  auto& sliced = Add(canvas.Owner(), {300, 100}, {200, 100});
  sliced.sprite = "Icons#gem";
  sliced.type = ui::Image::Type::Sliced;
  sliced.border = {8, 8, 8, 8};
  auto& half = Add(canvas.Owner(), {500, 100}, {40, 40});
  half.sprite = "Icons#gem";
  half.type = ui::Image::Type::Filled;
  half.fillMethod = ui::Image::FillMethod::Horizontal;
  half.SetFillAmount(0.5f);
  Build();
  ASSERT_EQ(batcher.Batches().size(), 1u) << "sprites of one atlas share its texture and a batch";
  EXPECT_EQ(batcher.Batches()[0].texture, ICONS);
  const auto& v = batcher.Vertices();
  EXPECT_EQ(v[0].uv, Vec2(0.5f, 0.5f));
  EXPECT_EQ(v[2].uv, Vec2(1, 1));
  // The sliced one's first cell ends a quarter into the sprite, which is half the atlas.
  EXPECT_EQ(v[4 + 2].uv, Vec2(0.625f, 0.625f));
  EXPECT_EQ(v[4 + 8 * 4 + 2].uv, Vec2(1, 1)) << "its last cell ends at the sprite's corner";
  // Half filled: half of the sprite's width, not of the atlas.
  EXPECT_EQ(v[40 + 2].uv, Vec2(0.75f, 1));
}

TEST_F(CanvasBatcherTest, TextsWrapInsideTheirRect) {
  FontFiles fonts;
  std::string error;
  GlyphAtlas glyphs;
  // The result depends on fonts installed on the machine, so the test is skipped where none can be
  // found or opened.
  if (!FontLocator::Find(fonts, error) || !glyphs.Open(fonts, error)) GTEST_SKIP() << error;
  CanvasBatcher withText(textures, &glyphs, ATLAS);
  auto& canvas = MakeCanvas();
  auto& text = Add<ui::Text>(canvas.Owner(), {500, 500}, {200, 200});
  text.SetFontSize(30);
  text.SetText("WIDE WIDE WIDE WIDE");
  text.alignment = ui::TextAnchor::UpperLeft;
  Step();
  withText.Build(engine);
  Vec2 lo(1e9f), hi(-1e9f);
  for (const auto& vertex : withText.Vertices()) lo = glm::min(lo, Vec2(vertex.position)), hi = glm::max(hi, Vec2(vertex.position));
  // Four words of four letters; the spaces advance the pen without a quad.
  EXPECT_EQ(withText.Vertices().size(), 16u * 4) << "one quad per visible glyph";
  // The rect spans 400 to 600; the slack of 2 allows for a glyph that reaches slightly left of its
  // pen position.
  EXPECT_GE(lo.x, 400 - 2);
  EXPECT_LE(hi.x, 600);
  EXPECT_LE(hi.y, 600);
  // At font size 30 a single line at the top of the rect wouldn't reach 60 below it.
  EXPECT_LT(lo.y, 600 - 60) << "more than one line";
}

TEST_F(CanvasBatcherTest, RebuildingASteadyScreenAllocatesNothing) {
  auto& canvas = MakeCanvas();
  // Every third image has a sprite, so the texture keeps changing: 7 sprite runs and 7 solid runs
  // make 14 batches.
  for (int i = 0; i < 20; ++i) Add(canvas.Owner(), {10.0f * i, 100}, {10, 10}).sprite = i % 3 ? "" : "Sprites/Apple";
  Build();
  // The builds before the counter starts let the reused buffers grow to their full size, so that
  // the count covers just the steady state.
  batcher.Build(engine);
  testing::AllocationCounter counter;
  batcher.Build(engine);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace platform::window
