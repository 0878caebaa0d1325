/*
 * Checks the adapter against real scene objects stepped frame by frame. MakeAdapter builds the
 * panel and its adapter, a test sets the options before the first Step, and the panel's scale and
 * size delta are compared afterwards. The cases cover an explicit reference, the canvas lookup and
 * a missing rect.
 */
#include "game/meta/menus/UISizeAdapter.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/ui/UiTestFixture.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::ui::RectTransform;

class UISizeAdapterTest : public platform::ui::testing::UiTest {
 protected:
  // A panel stretched over its parent, 233 units short, under a canvas of this width.
  UISizeAdapter& MakeAdapter(platform::SceneObject& parent, RectTransform* reference) {
    platform::SceneObject& panel = Make("panel", &parent);
    _panel = &panel.AddComponent<RectTransform>();
    _panel->SetLayout(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), {0, -233});
    UISizeAdapter& adapter = panel.AddComponent<UISizeAdapter>();
    adapter._rectToAdapt = _panel;
    // Null here makes the adapter look for a canvas above the panel.
    adapter._referenceCanvas = reference;
    return adapter;
  }
  // The panel of the latest MakeAdapter call; each call replaces it.
  RectTransform* _panel = nullptr;
};

TEST_F(UISizeAdapterTest, ScalesOnceAtTheEndOfItsFirstFrameAndNeverEnlarges) {
  struct Case {
    const char* name;
    float canvasWidth;
    bool adaptWidth;
    float scale, height;
  };
  // The heights follow from the scale: at 540 wide it is 540 / 1080 = 0.5, and 0.5 * -2108.75 +
  // 1875.75 = 821.375. With _adaptWidth off the panel keeps its -233.
  const Case cases[] = {
      {"wider than the reference", 1440, true, 1, -233},
      {"the reference width", 1080, false, 1, -233},
      {"narrower, height kept", 810, false, 0.75f, -233},
      {"narrower, height adapted", 810, true, 0.75f, 294.1875f},
      {"half, height adapted", 540, true, 0.5f, 821.375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject& root = MakeRect("reference", Make("host"), 0, 0, c.canvasWidth, 1920);
    UISizeAdapter& adapter = MakeAdapter(root, &RectOf(root));
    adapter._adaptWidth = c.adaptWidth;
    // The adapter waits for the end of a frame, so nothing may have changed before the first Step.
    EXPECT_EQ(_panel->LocalScale(), Vec3(1));
    Step();
    EXPECT_EQ(_panel->LocalScale(), Vec3(c.scale));
    EXPECT_FLOAT_EQ(_panel->SizeDelta().y, c.height);
    EXPECT_FLOAT_EQ(_panel->SizeDelta().x, 0);
    // A later change of the canvas is not followed.
    RectOf(root).SetSizeDelta({c.canvasWidth / 2, 1920});
    // Half the width would give another scale in each case, 0.375 instead of 0.75 for 810, so a
    // second adaptation would be noticed.
    Step();
    EXPECT_EQ(_panel->LocalScale(), Vec3(c.scale));
    // Destroys the host above the reference, and the panel with it, so the next case starts
    // without them.
    engine.DestroyNow(root.Parent() ? *root.Parent() : root);
  }
}

TEST_F(UISizeAdapterTest, WithoutAReferenceTheNearestCanvasAboveIsMeasured) {
  platform::Screen::Set(810, 1920, 160);
  platform::SceneObject& canvas = MakeCanvas("canvas");
  // The group sits between panel and canvas, so the search has to go further up than the direct
  // parent.
  platform::SceneObject& group = MakeFill("group", canvas);
  MakeAdapter(group, nullptr)._adaptWidth = true;
  Step();
  // 810 / 1080, so the canvas must have taken its width from the screen set above.
  EXPECT_EQ(_panel->LocalScale(), Vec3(0.75f));
  EXPECT_FLOAT_EQ(_panel->SizeDelta().y, 294.1875f);
}

TEST_F(UISizeAdapterTest, WithoutARectToAdaptNothingChangesAndNoCanvasIsNeeded) {
  platform::SceneObject& root = Make("no canvas");
  UISizeAdapter& adapter = MakeAdapter(root, nullptr);
  // Cleared before the first Step, so Adapt returns before it looks for a reference at all.
  adapter._rectToAdapt = nullptr;
  Step(2);
  EXPECT_EQ(_panel->LocalScale(), Vec3(1));
  EXPECT_EQ(_panel->SizeDelta(), Vec2(0, -233));
}

}  // namespace
}  // namespace game
