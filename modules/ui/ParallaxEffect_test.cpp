/*
 * Checks the effect with a 512 by 256 rect and a 256 by 128 texture, first the UV size and then
 * the scrolled position. Both tests call Initialize before ticking. A tick of 0 seconds tries the
 * sizing without any scrolling.
 */
#include "modules/ui/ParallaxEffect.h"

#include <gtest/gtest.h>

#include "modules/ui/WidgetTestFixture.h"

namespace modules::ui {
namespace {

using platform::ui::RawImage;

class ParallaxTest : public testing::WidgetTest {
 protected:
  ParallaxTest() {
    platform::SceneObject& holder = MakeRect("Parallax", canvas, 0, 0, 512, 256);
    platform::SceneObject& picture = MakeRect("Picture", holder, 0, 0, 512, 256);
    picture.SetActive(false);  // found all the same
    image = &picture.AddComponent<RawImage>();
    image->textureSize = {256, 128};
    // Added after the image, so that the effect's own search can find it.
    parallax = &holder.AddComponent<ParallaxEffect>();
  }
  platform::SceneObject& canvas = MakeCanvas("Canvas");
  RawImage* image = nullptr;
  ParallaxEffect* parallax = nullptr;
};

TEST_F(ParallaxTest, TheUVSizeFollowsTheRectInTexturePixels) {
  EXPECT_EQ(parallax->Image(), image);
  parallax->Initialize();
  // 512 / 256 across and 256 / 128 down are both 2.
  EXPECT_FLOAT_EQ(parallax->UVRect().width, 2);
  EXPECT_FLOAT_EQ(parallax->UVRect().height, 2);
  parallax->_uvScale = 2;
  EXPECT_FLOAT_EQ(parallax->UVRect().width, 2) << "a new scale waits for the next tick";
  parallax->Tick(0);
  EXPECT_FLOAT_EQ(parallax->UVRect().width, 1);
  RectOf(image->Owner()).SetSizeDelta({1024, 256});
  parallax->Tick(0);
  // 1024 / 256 gives 4, halved by the scale of 2.
  EXPECT_FLOAT_EQ(parallax->UVRect().width, 2);

  parallax->_keepHorizontalUVIntact = parallax->_keepVerticalUVIntact = true;
  RectOf(image->Owner()).SetSizeDelta({100, 100});
  parallax->Tick(0.5f);
  EXPECT_FLOAT_EQ(parallax->UVRect().width, 2);
  // Still 256 / 128 / 2 from before the flags were set; a fit to the new rect would give 100 / 128
  // / 2.
  EXPECT_FLOAT_EQ(parallax->UVRect().height, 1);

  parallax->_keepHorizontalUVIntact = parallax->_keepVerticalUVIntact = false;
  image->textureSize = {0, 0};  // unknown: the UV size stays
  RectOf(image->Owner()).SetSizeDelta({300, 300});
  parallax->Tick(0);
  EXPECT_FLOAT_EQ(parallax->UVRect().width, 2);
}

TEST_F(ParallaxTest, ThePositionMovesAgainstTheSpeedAndWraps) {
  parallax->_speed = {0.1f, 0};
  parallax->Initialize();
  parallax->Initialize();  // a second time changes nothing
  for (float start : {0.05f, 0.95f}) {
    image->uvRect.x = start;
    for (int i = 0; i < 10; ++i) parallax->Tick(0.1f);
    // Ten ticks of 0.1 s at speed 0.1 move the position by -0.1 in all: 0.05 wraps to 0.95, while
    // 0.95 reaches 0.85 without wrapping.
    EXPECT_NEAR(parallax->UVRect().x, start == 0.05f ? 0.95f : 0.85f, 1e-5f);
    EXPECT_GE(parallax->UVRect().x, 0);
    EXPECT_LT(parallax->UVRect().x, 1);
  }
  parallax->ChangeColor(platform::Color(1, 0, 0, 1));
  EXPECT_EQ(image->color, platform::Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace modules::ui
