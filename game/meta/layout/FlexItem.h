#pragma once
// Optional per-child settings of a FlexLayoutGroup. A negative limit keeps the group's
// default: the child's minimum size for the minima, no limit for the maxima.
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/UIBehaviour.h"

namespace game {

enum class FlexAlign { Auto = 0, FlexStart = 1, Center = 2, FlexEnd = 3, Stretch = 4 };
enum class FlexBasisMode { Auto = 0, FixedPixels = 1, PercentOfContainer = 2 };
PLATFORM_SERIAL_ENUM_NAMES(FlexAlign, Auto, FlexStart, Center, FlexEnd, Stretch)
PLATFORM_SERIAL_ENUM_NAMES(FlexBasisMode, Auto, FixedPixels, PercentOfContainer)

class FlexItem : public platform::ui::UIBehaviour {
 public:
  static void Describe(platform::serial::Fields<FlexItem>& f);

  int order = 0;  // ties keep the sibling order
  FlexBasisMode flexBasisMode = FlexBasisMode::Auto;
  float flexBasis = 100;  // pixels, or percent of the container's main size
  float flexGrow = 0;
  float flexShrink = 1;
  FlexAlign alignSelf = FlexAlign::Auto;
  float minMain = -1, maxMain = -1, minCross = -1, maxCross = -1;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTransformParentChanged() override;
  void OnRectTransformDimensionsChange() override;

 private:
  void MarkGroup();
};

}  // namespace game
