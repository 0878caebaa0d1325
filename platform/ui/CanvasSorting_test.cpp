/*
 * Checks that a sorting layer's value is its place in the list, and that a nested canvas defers to
 * its parent until overrideSorting is set.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiTestFixture.h"

namespace platform::ui {
namespace {

class CanvasSorting : public testing::UiTest {};

TEST_F(CanvasSorting, LayersAddOnTopOnceAndNestedCanvasesSortByTheirOwnWhenOverriding) {
  Canvas::AddSortingLayer("UI");
  // The repeat must add nothing; a second entry would push "Top" from 2 to 3.
  Canvas::AddSortingLayer("UI");
  Canvas::AddSortingLayer("Top");
  EXPECT_EQ(Canvas::SortingLayerValue("Default"), 0);
  EXPECT_EQ(Canvas::SortingLayerValue("UI"), 1);
  EXPECT_EQ(Canvas::SortingLayerValue("Top"), 2);

  SceneObject& root = MakeCanvas("Root", RenderMode::ScreenSpaceOverlay, 4);
  Canvas& nested = MakeFill("Nested", root).AddComponent<Canvas>();
  nested.sortingOrder = 101;
  nested.sortingLayerName = "UI";
  EXPECT_EQ(nested.EffectiveSortingOrder(), 4) << "the parent's sorting without overriding";
  nested.overrideSorting = true;
  EXPECT_EQ(nested.EffectiveSortingOrder(), 101);
  EXPECT_EQ(nested.EffectiveSortingLayer(), 1);
}

}  // namespace
}  // namespace platform::ui
