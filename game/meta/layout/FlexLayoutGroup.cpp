/*
 * Arranges a group's active children in flex lines and moves them there, at once or by tweens. A
 * pass gathers the children into _itemsScratch, breaks them into _lines and resolves the cross
 * sizes; each step reads what the one before left, so the order is fixed. The Calculate calls run
 * the pass to report sizes, while SetLayoutHorizontal runs it on the actual rect and stores the
 * places in _targets. SetLayoutVertical then applies them. _cache keeps each child's FlexItem and
 * tweens between passes, and the hooks at the end keep it in step with the hierarchy.
 */
#include "game/meta/layout/FlexLayoutGroup.h"

#include <algorithm>

#include "game/meta/layout/FlexItem.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/serial/Views.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace game {

using platform::Vec2;
using platform::ui::LayoutRebuilder;
using platform::ui::LayoutUtility;
using platform::ui::RectTransform;

namespace {

// The y axis points up, so the top edge is 1, and places below it get negative y values.
const Vec2 TOP_LEFT{0, 1};
// Where a group with no room of its own measures its preferred line length.
constexpr float SIMULATED_MAIN_SIZE = 800;

// Padding is reached through Padding and SetPadding, not through a field Describe could name, so
// this small copy carries it to and from JSON.
struct PaddingView {
  platform::ui::RectOffset padding;
  static void Describe(platform::serial::Fields<PaddingView>& f) { f("padding", &PaddingView::padding); }
  static PaddingView Of(const FlexLayoutGroup& g) { return {g.Padding()}; }
  void ApplyTo(FlexLayoutGroup& g) const { g.SetPadding(padding); }
};

bool Rebuilding(const platform::Component& c) {
  const platform::ui::CanvasSystem* system = platform::ui::CanvasSystem::Find(c.Owner().GetEngine());
  return system && system->IsRebuildingLayout();
}

float Distance(Vec2 a, Vec2 b) { return glm::length(a - b); }

}  // namespace

void FlexLayoutGroup::Describe(platform::serial::Fields<FlexLayoutGroup>& f) {
  using platform::serial::EnumAsName;
  f("flexDirection", &FlexLayoutGroup::flexDirection, EnumAsName)("flexWrap", &FlexLayoutGroup::flexWrap, EnumAsName)(
      "justifyContent", &FlexLayoutGroup::justifyContent, EnumAsName)("alignItems", &FlexLayoutGroup::alignItems,
                                                                       EnumAsName)(
      "alignContent", &FlexLayoutGroup::alignContent, EnumAsName)("rowGap", &FlexLayoutGroup::rowGap)(
      "columnGap", &FlexLayoutGroup::columnGap)("animate", &FlexLayoutGroup::animate)(
      "animationDuration", &FlexLayoutGroup::animationDuration)("snapEpsilon", &FlexLayoutGroup::snapEpsilon)(
      "enforceTopLeftAnchors", &FlexLayoutGroup::enforceTopLeftAnchors)(
      "animationEase", &FlexLayoutGroup::animationEase, EnumAsName);
}

void FlexLayoutGroup::ReadJson(const platform::serial::Json& in, FlexLayoutGroup& c,
                               platform::serial::ReadContext& ctx) {
  platform::serial::ReadThroughView<PaddingView>(in, c, ctx);
}

void FlexLayoutGroup::WriteJson(const FlexLayoutGroup& c, platform::serial::Json& out,
                                platform::serial::WriteContext& ctx) {
  platform::serial::WriteThroughView<PaddingView>(c, out, ctx);
}

FlexLayoutGroup::FlexLayoutGroup() {
  // Room for usual sizes so that passes seldom allocate; larger groups still work and grow the
  // buffers.
  _cache.reserve(64);
  _toRemove.reserve(16);
  _targets.reserve(64);
  _itemsScratch.reserve(64);
  _lines.reserve(16);
}

// ---- geometry ----

bool FlexLayoutGroup::IsRow() const {
  return flexDirection == FlexDirection::Row || flexDirection == FlexDirection::RowReverse;
}
bool FlexLayoutGroup::IsReverse() const {
  return flexDirection == FlexDirection::RowReverse || flexDirection == FlexDirection::ColumnReverse;
}
// Gaps are named by what they separate, so the axis picks the field: with columnGap 10 and rowGap
// 4 a row has 10 between items and 4 between lines, and a column the reverse. A negative gap
// counts as 0.
float FlexLayoutGroup::MainGap() const { return std::max(0.0f, IsRow() ? columnGap : rowGap); }
float FlexLayoutGroup::CrossGap() const { return std::max(0.0f, IsRow() ? rowGap : columnGap); }

uint64_t FlexLayoutGroup::Key(const RectTransform& rt) {
  const platform::ObjectId id = rt.Id();
  // Generation fills the high 32 bits, table starts at bit 24 and slot lies below: 1, 2 and 3 give
  // 0x102000003. Keys stay distinct as long as table fits in 8 bits and slot in 24.
  return (uint64_t{id.generation} << 32) | (uint64_t{id.table} << 24) | id.slot;
}

FlexLayoutGroup::Cached& FlexLayoutGroup::EnsureCached(RectTransform& rt) {
  Cached& c = _cache[Key(rt)];
  // Covers a new entry and one whose rect is no longer this one; starting afresh keeps old tween
  // ends from being compared with the new child's.
  if (c.rt.Get() != &rt) c = Cached{&rt};
  // Looked up again as long as none is held, so a FlexItem added later is found on the next pass.
  if (!c.fx.Get()) c.fx = rt.Owner().GetComponent<FlexItem>();
  return c;
}

// Reads each child's sizes and limits into _itemsScratch; mainSize matters only for percent bases.
void FlexLayoutGroup::Gather(float mainSize) {
  _itemsScratch.clear();
  const int main = IsRow() ? 0 : 1, cross = 1 - main;
  int sibling = 0;
  for (RectTransform* rt : RectChildren()) {
    // Inactive children take neither a place nor a sibling number.
    if (!rt->Owner().ActiveInHierarchy()) continue;
    Cached& c = EnsureCached(*rt);
    const FlexItem* fx = c.fx.Get();
    // A disabled FlexItem counts as absent, so all its settings fall back to the defaults.
    if (fx && !fx->IsActiveAndEnabled()) fx = nullptr;
    const LayoutUtility::Sizes m = LayoutUtility::GetSizes(*rt, main);
    const LayoutUtility::Sizes x = LayoutUtility::GetSizes(*rt, cross);
    const Vec2 current = rt->rect().Size();

    Item item;
    item.rt = rt;
    item.fx = fx;
    item.sibling = sibling++;
    // The basis is pixels, a share of the container or the preferred size. A percent is held to 0
    // to 100 first, so 25 of a 400 wide container gives 100 and 150 gives the full 400.
    if (fx && fx->flexBasisMode == FlexBasisMode::FixedPixels) item.baseMain = fx->flexBasis;
    else if (fx && fx->flexBasisMode == FlexBasisMode::PercentOfContainer)
      item.baseMain = mainSize * std::clamp(fx->flexBasis, 0.0f, 100.0f) / 100.0f;
    else item.baseMain = m.preferred;
    // A basis of 0 or less falls back to the child's current size, so a child that reports no
    // preferred size keeps the one it has.
    if (item.baseMain <= 0) item.baseMain = std::max(0.0f, current[main]);
    item.prefCross = x.preferred > 0 ? x.preferred : std::max(0.0f, current[cross]);
    item.minMain = m.min;
    item.minCross = x.min;
    if (fx) {
      if (fx->minMain >= 0) item.minMain = fx->minMain;
      if (fx->maxMain >= 0) item.maxMain = fx->maxMain;
      if (fx->minCross >= 0) item.minCross = fx->minCross;
      if (fx->maxCross >= 0) item.maxCross = fx->maxCross;
      item.order = fx->order;
      item.grow = fx->flexGrow;
      item.shrink = fx->flexShrink;
    }
    item.minMain = std::max(0.0f, item.minMain);
    item.minCross = std::max(0.0f, item.minCross);
    _itemsScratch.push_back(item);
  }
  // The sibling index makes every key unique, so an unstable sort keeps sibling order
  // among equal orders without the buffer a stable sort allocates.
  std::sort(_itemsScratch.begin(), _itemsScratch.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.sibling < b.sibling;
  });
}

// Fills lines greedily by base size. With 300 available, a gap of 10 and items of 100, two items
// take 210 and the third would make 320, so it opens a new line.
void FlexLayoutGroup::BuildLines(float available) {
  _lines.clear();
  const float g = MainGap();
  Line line;
  float sum = 0;
  for (int i = 0; i < static_cast<int>(_itemsScratch.size()); ++i) {
    float c = _itemsScratch[i].baseMain + (line.count > 0 ? g : 0);
    // The count check lets an item wider than the whole line stand alone in one, and keeps empty
    // lines from being pushed.
    if (line.count > 0 && flexWrap == FlexWrap::Wrap && sum + c > available) {
      ResolveLine(line, available);
      _lines.push_back(line);
      line = Line{i};
      sum = 0;
      // The first item of a line has no gap before it, so the gap added above is dropped.
      c = _itemsScratch[i].baseMain;
    }
    ++line.count;
    sum += c;
  }
  // The last line is still open when the loop ends; with no items nothing is pushed and _lines
  // stays empty.
  if (line.count > 0) {
    ResolveLine(line, available);
    _lines.push_back(line);
  }
}

// Turns base sizes into final main sizes for one line, which must hold at least one item.
void FlexLayoutGroup::ResolveLine(Line& line, float available) {
  const float g = MainGap();
  const auto begin = _itemsScratch.begin() + line.first, end = begin + line.count;
  float sumBase = 0, sumGrow = 0, sumWeighted = 0;
  for (auto it = begin; it != end; ++it) {
    sumBase += it->baseMain;
    sumGrow += it->grow;
    // Shrinking is weighted by base size, so larger items give up more at the same shrink factor.
    sumWeighted += it->baseMain * it->shrink;
  }
  const float gaps = g * static_cast<float>(line.count - 1);
  const float free = available - sumBase - gaps;
  float sumTarget = 0;
  for (auto it = begin; it != end; ++it) {
    float target = it->baseMain;
    // With 300 available, a gap of 10, two bases of 100 and grow 1 and 2, free is 90 and the items
    // become 130 and 160. With no gap, two bases of 200 and shrink 1 and 3, free is -100 and they
    // become 175 and 125.
    if (free > 0 && sumGrow > 0) target += free * it->grow / sumGrow;
    else if (free < 0 && sumWeighted > 0) target += free * it->baseMain * it->shrink / sumWeighted;
    if (it->minMain > 0) target = std::max(target, it->minMain);
    // The maximum comes after the minimum and wins: minimum 120 with maximum 100 gives 100. Limits
    // act only above 0, and the space they add or take is not shared out again among the other
    // items.
    if (it->maxMain > 0) target = std::min(target, it->maxMain);
    it->targetMain = std::max(target, 0.0f);
    sumTarget += it->targetMain;
  }
  // The size really used, gaps included; limits can make it differ from the available size, and
  // Place aligns the line by this number.
  line.mainSize = std::max(0.0f, sumTarget + gaps);
}

// Each line is as deep as its largest preferred cross size; Stretch then shares out what is left
// over.
void FlexLayoutGroup::ResolveCrossSizes(float crossAvailable) {
  float total = 0;
  for (Line& line : _lines) {
    line.crossSize = 0;
    for (int i = line.first; i < line.first + line.count; ++i)
      line.crossSize = std::max(line.crossSize, _itemsScratch[i].prefCross);
    total += line.crossSize;
  }
  if (alignContent != AlignContent::Stretch || _lines.empty()) return;
  total += CrossGap() * static_cast<float>(_lines.size() - 1);
  if (crossAvailable <= total) return;
  // Lines of 40 and 60 with a cross gap of 10 use 110; with 150 available each gets 20 more, which
  // makes 60 and 80.
  const float share = (crossAvailable - total) / static_cast<float>(_lines.size());
  for (Line& line : _lines) line.crossSize += share;
}

// Works on the items and lines of the latest pass, and either stores the results in _targets or
// applies them directly.
void FlexLayoutGroup::Place(bool toTargets) {
  if (_lines.empty()) return;
  const RectTransform* own = GetRectTransform();
  const Vec2 size = own ? own->rect().Size() : Vec2(0);
  const platform::ui::RectOffset& pad = Padding();
  const float w = size.x - pad.Horizontal(), h = size.y - pad.Vertical();
  const bool row = IsRow(), reverse = IsReverse();
  const float mainAvailable = row ? w : h, crossAvailable = row ? h : w;
  const float g = MainGap(), cg = CrossGap();
  const float lines = static_cast<float>(_lines.size());

  float crossUsed = cg * (lines - 1);
  for (const Line& line : _lines) crossUsed += line.crossSize;
  // Negative when the lines need more than there is; Center and FlexEnd then start before the
  // padded area.
  const float freeCross = crossAvailable - crossUsed;
  float lineStart = 0, extra = 0;
  switch (alignContent) {
    case AlignContent::FlexStart:
    case AlignContent::Stretch: break;
    case AlignContent::Center: lineStart = freeCross / 2; break;
    case AlignContent::FlexEnd: lineStart = freeCross; break;
    // A single line has no space between lines, and the check also avoids a division by zero.
    case AlignContent::SpaceBetween:
      if (_lines.size() >= 2) extra = freeCross / (lines - 1);
      break;
    case AlignContent::SpaceAround:
      extra = freeCross / lines;
      lineStart = extra / 2;
      break;
    case AlignContent::SpaceEvenly:
      // The extra is added to the cross gap, not put in its place: with 90 free and two lines, 30
      // goes before, between and after them on top of the gap.
      extra = freeCross / (lines + 1);
      lineStart = extra;
      break;
  }

  for (const Line& line : _lines) {
    const float n = static_cast<float>(line.count);
    const float freeMain = mainAvailable - line.mainSize;
    // mainSize already holds the gaps, so they are added back and the Space modes divide the whole
    // room without items. With 300 available, three items of 60 and a gap of 10, spread is 120:
    // SpaceBetween puts 60 between items, SpaceAround 40 with 20 at the ends, SpaceEvenly 30
    // throughout.
    const float spread = freeMain + g * (n - 1);
    float cursor = 0, spacing = g;
    switch (justifyContent) {
      case JustifyContent::FlexStart: break;
      case JustifyContent::Center: cursor = freeMain / 2; break;
      case JustifyContent::FlexEnd: cursor = freeMain; break;
      case JustifyContent::SpaceBetween: spacing = line.count >= 2 ? spread / (n - 1) : 0; break;
      case JustifyContent::SpaceAround:
        spacing = spread / n;
        cursor = spacing / 2;
        break;
      case JustifyContent::SpaceEvenly:
        spacing = spread / (n + 1);
        cursor = spacing;
        break;
    }
    for (int k = 0; k < line.count; ++k) {
      const Item& item = _itemsScratch[line.first + (reverse ? line.count - 1 - k : k)];
      FlexAlign align = FlexAlign::Auto;
      // The item's own choice wins over the group's. The cast adds 1 to step over Auto, so an
      // alignItems value of 0 becomes FlexStart and 3 becomes Stretch; both enums must keep
      // matching orders.
      if (item.fx && item.fx->alignSelf != FlexAlign::Auto) align = item.fx->alignSelf;
      else align = static_cast<FlexAlign>(static_cast<int>(alignItems) + 1);
      // Only Stretch fills the line; other alignments keep the preferred size, cut to the line.
      // The limits come afterwards, so a minimum can still make the child larger than its line.
      float cross = align == FlexAlign::Stretch ? line.crossSize : std::min(item.prefCross, line.crossSize);
      if (item.minCross > 0) cross = std::max(cross, item.minCross);
      if (item.maxCross > 0) cross = std::min(cross, item.maxCross);
      cross = std::max(cross, 0.0f);
      float crossOffset = 0;
      if (align == FlexAlign::FlexEnd) crossOffset = line.crossSize - cross;
      else if (align == FlexAlign::Center) crossOffset = (line.crossSize - cross) / 2;
      const float mainOffset = reverse ? mainAvailable - cursor - item.targetMain : cursor;

      Target t{item.rt};
      if (row) {
        // Offsets count down from the top edge, hence the minus sign on y.
        t.pos = {pad.left + mainOffset, -(pad.top + lineStart + crossOffset)};
        t.size = {item.targetMain, cross};
      } else {
        t.pos = {pad.left + lineStart + crossOffset, -(pad.top + mainOffset)};
        t.size = {cross, item.targetMain};
      }
      if (toTargets) _targets.push_back(t);
      else Apply(*t.rt, t.pos, t.size);
      cursor += spacing + item.targetMain;
    }
    lineStart += extra + cg + line.crossSize;
  }
}

// ---- layout pass ----

void FlexLayoutGroup::ReportAxis(int axis) {
  // Runs a full pass and reports one axis from it. Each axis gathers again, since a size changed
  // in between can break the lines elsewhere.
  const RectTransform* own = GetRectTransform();
  const Vec2 size = own ? own->rect().Size() : Vec2(0);
  const platform::ui::RectOffset& pad = Padding();
  const int main = IsRow() ? 0 : 1;
  const Vec2 inner = glm::max(Vec2(0), size - Vec2(pad.Horizontal(), pad.Vertical()));
  float available = inner[main];
  // A group with no inner room would wrap after every item and report a size from that, so it is
  // measured at a made-up length.
  if (available <= 0) available = SIMULATED_MAIN_SIZE;
  Gather(available);
  BuildLines(available);
  ResolveCrossSizes(0);  // line heights from the items alone; stretching is added below

  float preferredMain = 0, preferredCross = 0;
  for (const Line& line : _lines) {
    preferredMain = std::max(preferredMain, line.mainSize);
    preferredCross += line.crossSize;
  }
  if (!_lines.empty()) preferredCross += CrossGap() * static_cast<float>(_lines.size() - 1);
  const float groupCross = inner[1 - main];
  // A stretching group larger than its lines reports its present inner size, since the lines will
  // be widened to fill it.
  if (alignContent == AlignContent::Stretch && !_lines.empty() && groupCross > preferredCross)
    preferredCross = groupCross;
  const float padding = axis == 0 ? pad.Horizontal() : pad.Vertical();
  const float preferred = std::max(0.0f, axis == main ? preferredMain : preferredCross);
  // The first value is the padding alone; the children's minimum sizes are not part of it.
  SetLayoutInputForAxis(padding, preferred + padding, -1, axis);
}

void FlexLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  ReportAxis(0);
}

void FlexLayoutGroup::CalculateLayoutInputVertical() { ReportAxis(1); }

void FlexLayoutGroup::SetLayoutHorizontal() {
  // Targets are a separate list because a ReportAxis call between the two setters refills the
  // items and lines; the stored places survive that.
  _targets.clear();
  const RectTransform* own = GetRectTransform();
  const Vec2 size = own ? own->rect().Size() : Vec2(0);
  const platform::ui::RectOffset& pad = Padding();
  const Vec2 inner = glm::max(Vec2(0), size - Vec2(pad.Horizontal(), pad.Vertical()));
  const int main = IsRow() ? 0 : 1;
  Gather(inner[main]);
  BuildLines(inner[main]);
  ResolveCrossSizes(inner[1 - main]);
  Place(true);
  _haveFreshTargets = true;
}

void FlexLayoutGroup::SetLayoutVertical() {
  // Places come only from SetLayoutHorizontal. The flag is used up here, so a second call without
  // a new horizontal pass moves nothing.
  if (!_haveFreshTargets) return;
  _haveFreshTargets = false;
  for (const Target& t : _targets) Apply(*t.rt, t.pos, t.size);
}

void FlexLayoutGroup::Apply(RectTransform& rt, Vec2 pos, Vec2 size) {
  if (enforceTopLeftAnchors) {
    // Compares squared lengths, so 1e-10 stands for a distance of 1e-5 and rounding noise does not
    // rewrite the anchors.
    const auto off = [](Vec2 v) { return glm::dot(v - TOP_LEFT, v - TOP_LEFT) > 1e-10f; };
    if (off(rt.AnchorMin()) || off(rt.AnchorMax()) || off(rt.Pivot())) {
      // The same numbers under the new anchors: the next step moves the child from there.
      const Vec2 kept = rt.rect().Size();
      // With both anchors on one point the size delta equals the rect's size, so the measured size
      // can be passed as it is.
      rt.SetLayout(TOP_LEFT, TOP_LEFT, TOP_LEFT, rt.AnchoredPosition(), kept);
    }
  }
  Cached& c = EnsureCached(rt);
  const Vec2 nowPos = rt.AnchoredPosition(), nowSize = rt.SizeDelta();
  // Both place and size must be within snapEpsilon to snap; if one is farther off, both take the
  // tween path.
  if (!animate || (Distance(nowSize, size) <= snapEpsilon && Distance(nowPos, pos) <= snapEpsilon)) {
    // Needed before the direct write, or a tween still running would move the child away again.
    KillTweens(c);
    rt.SetLayout(rt.AnchorMin(), rt.AnchorMax(), rt.Pivot(), pos, size);
    return;
  }
  // A running tween is sent to the new place from where the child is now; the end is
  // compared with the last one given, so a tween already bound there keeps going.
  if (c.posTween.IsActive()) {
    if (c.posEnd != pos) c.posTween.ChangeEndValue(pos, true).Restart();
  } else if (nowPos != pos) {
    c.posTween = platform::ui::AnchorPos(rt, pos, animationDuration).SetEase(animationEase);
  }
  // Kept on every animated pass, because the branch above compares the next target with it.
  c.posEnd = pos;
  if (c.sizeTween.IsActive()) {
    if (c.sizeEnd != size) c.sizeTween.ChangeEndValue(size, true).Restart();
  } else if (nowSize != size) {
    c.sizeTween = platform::ui::SizeDelta(rt, size, animationDuration).SetEase(animationEase);
  }
  c.sizeEnd = size;
  // On the animated path a nested group is marked as well, so its own children get laid out again;
  // the direct path has returned earlier.
  if (rt.Owner().GetComponent<FlexLayoutGroup>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void FlexLayoutGroup::RebuildNow() {
  // Rebuilds before returning, unlike MarkDirty, which only marks the group.
  if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void FlexLayoutGroup::MarkDirty() { SetDirty(); }

// ---- cache and hooks ----

void FlexLayoutGroup::KillTweens(Cached& c) {
  c.posTween.Kill();
  c.sizeTween.Kill();
}

// Drops children that are gone or have moved to another parent, then adds entries for the present
// ones, inactive ones included.
void FlexLayoutGroup::SyncCache() {
  _toRemove.clear();
  for (auto& [key, c] : _cache) {
    const RectTransform* rt = c.rt.Get();
    if (!rt || rt->ParentRectTransform() != GetRectTransform()) {
      // A child that has left must not go on being moved by this group's tweens.
      KillTweens(c);
      _toRemove.push_back(key);
    }
  }
  // Erased in a second loop because erasing inside the first would invalidate its iterator.
  for (uint64_t key : _toRemove) _cache.erase(key);
  for (auto& child : Owner().Children())
    if (auto* rt = dynamic_cast<RectTransform*>(&child->GetTransform())) EnsureCached(*rt);
}

void FlexLayoutGroup::TellNeighbours() {
  // The search starts at the parent so that this group does not find itself. Downwards only direct
  // children are told.
  if (platform::SceneObject* parent = Owner().Parent()) {
    if (FlexLayoutGroup* above = parent->GetComponentInParent<FlexLayoutGroup>(); above && above != this)
      above->MarkDirty();
  }
  for (auto& child : Owner().Children())
    if (FlexLayoutGroup* below = child->GetComponent<FlexLayoutGroup>()) below->MarkDirty();
}

void FlexLayoutGroup::OnEnabled() {
  LayoutGroup::OnEnabled();
  // Tweens are ended before their handles are lost with the clear; afterwards the FlexItems are
  // looked up afresh.
  for (auto& [key, c] : _cache) KillTweens(c);
  _cache.clear();
  SyncCache();
  MarkDirty();
  TellNeighbours();
}

void FlexLayoutGroup::OnDisabled() {
  LayoutGroup::OnDisabled();
  // Entries stay in the cache but nothing moves while the group is off; OnEnabled clears them
  // later.
  for (auto& [key, c] : _cache) KillTweens(c);
}

void FlexLayoutGroup::OnDestroyed() {
  // Ended first, so no tween started here outlives the group.
  for (auto& [key, c] : _cache) KillTweens(c);
  LayoutGroup::OnDestroyed();
}

void FlexLayoutGroup::OnTransformChildrenChanged() {
  LayoutGroup::OnTransformChildrenChanged();
  // The cache is brought in step before the rebuild is requested, so children that left have lost
  // their tweens by then.
  SyncCache();
  MarkDirty();
  TellNeighbours();
}

void FlexLayoutGroup::OnRectTransformDimensionsChange() {
  // A size the running rebuild gave is laid out by that rebuild.
  if (Rebuilding(*this)) return;
  LayoutGroup::OnRectTransformDimensionsChange();
  TellNeighbours();
}

void RegisterLayoutComponents() {
  // The registered names are plain strings, so renaming a class does not change them.
  platform::ComponentRegistry::Register<FlexLayoutGroup>("FlexLayoutGroup");
  platform::ComponentRegistry::Register<FlexItem>("FlexItem");
}

}  // namespace game
