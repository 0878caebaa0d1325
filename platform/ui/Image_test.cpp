/*
 * Builds a panel from JSON and checks that its sliced border is read in order and scaled down only
 * on the axis where it does not fit.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "platform/engine/Template.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

class ImageTest : public testing::UiTest {
 protected:
  // The template names its components by type, so the UI types are registered before a test
  // instantiates one.
  ImageTest() { RegisterUiComponents(); }
};

TEST_F(ImageTest, ASlicedBorderComesFromContentAndShrinksToARectTooSmallForIt) {
  auto json = std::make_shared<serial::Json>(serial::Json::parse(R"({ "object": {
    "name": "Panel", "components": [
      { "type": "RectTransform", "settings": { "sizeDelta": [100, 30] } },
      { "type": "Image", "settings": { "sprite": "panel", "type": "Sliced", "border": [10, 20, 30, 40] } } ]
  } })"));
  SceneObject* panel = Instantiate(Template("Test/Panel", json));
  ASSERT_NE(panel, nullptr);
  Image& image = *panel->GetComponent<Image>();
  EXPECT_EQ(image.type, Image::Type::Sliced);
  EXPECT_EQ(image.border, Vec4(10, 20, 30, 40));

  // 40 across fits in 100; 60 up does not fit in 30, so bottom and top keep their ratio.
  const Vec4 drawn = image.DrawnBorder();
  EXPECT_FLOAT_EQ(drawn.x, 10);
  EXPECT_FLOAT_EQ(drawn.z, 30);
  // The scale is 30 / 60 = 0.5, so a bottom of 20 becomes 10 and a top of 40 becomes 20.
  EXPECT_FLOAT_EQ(drawn.y, 10);
  EXPECT_FLOAT_EQ(drawn.w, 20);
}

}  // namespace
}  // namespace platform::ui
