#pragma once
// A flexible-box layout group: children along a main axis (row or column, either
// direction), wrapped into lines when allowed, free space shared by grow and shrink
// weights, each line justified along the main axis and its items aligned across it, the
// lines distributed across the cross axis.
//
// Children are driven with top-left anchors and pivot: a child's anchored position is its
// top-left corner from the group's top-left, y negative downward. The horizontal set step
// computes every target, the vertical one applies them, snapping or tweening (one move and
// one resize tween per child, re-targeted rather than made again).
//
// A flexible size of the children is a weight, never a size: maxima come only from
// FlexItem. Negative free space is not clamped, so an overfull line overflows.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/LayoutGroup.h"

namespace game {

class FlexItem;

enum class FlexDirection { Row = 0, RowReverse = 1, Column = 2, ColumnReverse = 3 };
enum class FlexWrap { NoWrap = 0, Wrap = 1 };
enum class JustifyContent { FlexStart = 0, Center = 1, FlexEnd = 2, SpaceBetween = 3, SpaceAround = 4, SpaceEvenly = 5 };
enum class AlignItems { FlexStart = 0, Center = 1, FlexEnd = 2, Stretch = 3 };
enum class AlignContent {
  FlexStart = 0,
  Center = 1,
  FlexEnd = 2,
  SpaceBetween = 3,
  SpaceAround = 4,
  SpaceEvenly = 5,
  Stretch = 6
};
PLATFORM_SERIAL_ENUM_NAMES(FlexDirection, Row, RowReverse, Column, ColumnReverse)
PLATFORM_SERIAL_ENUM_NAMES(FlexWrap, NoWrap, Wrap)
PLATFORM_SERIAL_ENUM_NAMES(JustifyContent, FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly)
PLATFORM_SERIAL_ENUM_NAMES(AlignItems, FlexStart, Center, FlexEnd, Stretch)
PLATFORM_SERIAL_ENUM_NAMES(AlignContent, FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly, Stretch)

class FlexLayoutGroup : public platform::ui::LayoutGroup {
 public:
  static void Describe(platform::serial::Fields<FlexLayoutGroup>& f);
  // Padding goes through the group's setter.
  static void ReadJson(const platform::serial::Json& in, FlexLayoutGroup& c, platform::serial::ReadContext& ctx);
  static void WriteJson(const FlexLayoutGroup& c, platform::serial::Json& out, platform::serial::WriteContext& ctx);

  FlexDirection flexDirection = FlexDirection::Row;
  FlexWrap flexWrap = FlexWrap::Wrap;
  JustifyContent justifyContent = JustifyContent::FlexStart;
  AlignItems alignItems = AlignItems::Stretch;
  AlignContent alignContent = AlignContent::Stretch;
  float rowGap = 0;
  float columnGap = 0;
  bool animate = true;
  float animationDuration = 0.18f;
  float snapEpsilon = 0.5f;
  bool enforceTopLeftAnchors = true;
  platform::tween::Ease animationEase = platform::tween::Ease::OutCubic;

  FlexLayoutGroup();

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Lays the group's rect out now.
  void RebuildNow();
  // Marks the group's rect for a rebuild when the group is active.
  void MarkDirty();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnTransformChildrenChanged() override;
  void OnRectTransformDimensionsChange() override;

 private:
  struct Cached {
    platform::Ref<platform::ui::RectTransform> rt;
    platform::Ref<FlexItem> fx;
    bool fxLooked = false;
    platform::tween::Tween posTween, sizeTween;
    platform::Vec2 posEnd{0}, sizeEnd{0};
  };
  struct Target {
    platform::ui::RectTransform* rt = nullptr;
    platform::Vec2 pos{0}, size{0};
  };
  struct Item {
    platform::ui::RectTransform* rt = nullptr;
    const FlexItem* fx = nullptr;
    float baseMain = 0, targetMain = 0, prefCross = 0;
    int order = 0, sibling = 0;
    float minMain = -1, maxMain = -1, minCross = -1, maxCross = -1;
    float grow = 0, shrink = 1;
  };
  // A line is a run of the sorted items.
  struct Line {
    int first = 0, count = 0;
    float mainSize = 0, crossSize = 0;
  };

  static uint64_t Key(const platform::ui::RectTransform& rt);
  bool IsRow() const;
  bool IsReverse() const;
  float MainGap() const;
  float CrossGap() const;
  Cached& EnsureCached(platform::ui::RectTransform& rt);
  void Gather(float mainSize);
  void BuildLines(float available);
  void ResolveLine(Line& line, float available);
  void ResolveCrossSizes(float crossAvailable);
  void Place(bool toTargets);
  void Apply(platform::ui::RectTransform& rt, platform::Vec2 pos, platform::Vec2 size);
  void ReportAxis(int axis);
  void KillTweens(Cached& c);
  void SyncCache();
  void TellNeighbours();

  std::unordered_map<uint64_t, Cached> _cache;
  std::vector<uint64_t> _toRemove;
  std::vector<Target> _targets;
  bool _haveFreshTargets = false;
  std::vector<Item> _itemsScratch;
  std::vector<Line> _lines;
};

}  // namespace game

namespace game {
// FlexLayoutGroup and FlexItem for content.
void RegisterLayoutComponents();
}  // namespace game
