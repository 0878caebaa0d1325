/*
 * Keeps a window of live cells over a long list. A reload asks the source for each size and turns
 * them into running top edges, and from then on every change of position or viewport height goes
 * through one update that finds the visible index range in those tops, recycles the cells that
 * left it and asks the source for those that came in. The source normally answers by calling back
 * into the scroller for a recycled or new cell, so cell lists can change in the middle of that
 * update. Setting a source shows nothing until the data is reloaded.
 */
#include "platform/ui/ListScroller.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform::ui {

void ListScroller::SetDataSource(Component& owner, IListScrollerDataSource& source) {
  _source = &source;
  _sourceOwner = &owner;
  // Tells a component source that has been destroyed from a plain one that never had an owner;
  // both leave the handle empty.
  _sourceIsComponent = true;
}

void ListScroller::SetDataSource(IListScrollerDataSource* source) {
  _source = source;
  _sourceOwner = nullptr;
  _sourceIsComponent = false;
}

IListScrollerDataSource* ListScroller::Source() const {
  if (_sourceIsComponent && !_sourceOwner.Get()) return nullptr;
  return _source;
}

ScrollRect* ListScroller::Scroll() const {
  if (ScrollRect* s = scrollRect.Get()) return s;
  return Owner().GetComponent<ScrollRect>();
}

float ListScroller::ViewHeight() const {
  ScrollRect* s = Scroll();
  RectTransform* view = s ? s->ViewRect() : nullptr;
  return view ? view->rect().height : 0.0f;
}

// The last entry of _tops is the end of the content. A list shorter than the viewport gives 0, so
// it cannot move.
float ListScroller::ScrollSize() const {
  const float total = _tops.empty() ? 0.0f : _tops.back();
  return std::max(0.0f, total - ViewHeight());
}

float ListScroller::ScrollPosition() const {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  return content ? content->AnchoredPosition().y : 0.0f;
}

void ListScroller::SetScrollPosition(float position) {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) return;
  // Otherwise leftover inertia would carry the content away from the position set here.
  s->StopMovement();
  content->SetAnchoredPosition({content->AnchoredPosition().x, std::clamp(position, 0.0f, ScrollSize())});
  UpdateVisible(false);
}

void ListScroller::JumpToDataIndex(int dataIndex) {
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) return;
  // Indexes near the end stop at ScrollSize(), so their cell shows below the viewport's top edge.
  SetScrollPosition(_tops[static_cast<size_t>(dataIndex)]);
}

void ListScroller::OnCreated() {
  UIBehaviour::OnCreated();
  if (ScrollRect* s = Scroll()) {
    s->vertical = true;
    s->horizontal = false;
  }
}

void ListScroller::OnEnabled() {
  if (ScrollRect* s = Scroll()) _scrolled = s->onValueChanged.AddListener([this](Vec2) { UpdateVisible(false); });
}

void ListScroller::OnDisabled() { _scrolled.Dispose(); }

// Catches what raises no scroll event, such as a resized viewport. When neither position nor
// height has changed it costs only the comparison.
void ListScroller::OnLateFrame() { UpdateVisible(false); }

void ListScroller::Layout() {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) return;
  // The limit comes from _tops, not from the content's present size, so the position already fits
  // the new data.
  const float y = std::clamp(content->AnchoredPosition().y, 0.0f, ScrollSize());
  content->SetLayout(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), {content->AnchoredPosition().x, y},
                     {content->SizeDelta().x, _tops.empty() ? 0.0f : _tops.back()});
}

void ListScroller::ReloadData() {
  // Has to come before the range and sizes are cleared: the cells go back for reuse instead of
  // staying visible with old data.
  for (const Ref<ListScrollerCell>& c : _active)
    if (ListScrollerCell* cell = c.Get()) Recycle(*cell);
  _active.clear();
  _first = _last = -1;
  _sizes.clear();
  _tops.clear();
  if (IListScrollerDataSource* source = Source()) {
    const int count = std::max(0, source->GetNumberOfCells(*this));
    _sizes.reserve(static_cast<size_t>(count));
    _tops.reserve(static_cast<size_t>(count) + 1);
    float top = 0;
    for (int i = 0; i < count; ++i) {
      const float size = std::max(0.0f, source->GetCellViewSize(*this, i));
      _sizes.push_back(size);
      _tops.push_back(top);
      // Spacing goes between cells only: three cells of 100 with 20 between give tops 0, 120, 240
      // and the end at 340.
      top += size + (i + 1 < count ? spacing : 0.0f);
    }
    _tops.push_back(top);
  }
  Layout();
  UpdateVisible(true);
}

void ListScroller::RefreshActiveCellViews() {
  for (const Ref<ListScrollerCell>& c : _active)
    if (ListScrollerCell* cell = c.Get()) cell->RefreshCellView();
}

// Leaves the cell's entry in _active. The caller drops it, and until then the cleared active flag
// marks it as gone.
void ListScroller::Recycle(ListScrollerCell& cell) {
  cell.active = false;
  cell.dataIndex = cell.cellIndex = -1;
  cell.Owner().SetActive(false);
  _recycled.emplace_back(&cell);
}

ListScrollerCell* ListScroller::GetCellView(const Template& cellTemplate) {
  // Handles to destroyed cells are passed over. A cell found here is still inactive and has no
  // data index; UpdateVisible places and activates it.
  for (size_t i = 0; i < _recycled.size(); ++i) {
    ListScrollerCell* cell = _recycled[i].Get();
    if (!cell || cell->cellIdentifier != cellTemplate.Path()) continue;
    _recycled.erase(_recycled.begin() + static_cast<std::ptrdiff_t>(i));
    return cell;
  }
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) {
    Log::Error("ListScroller '" + Owner().Name() + "': no content to put cells in");
    return nullptr;
  }
  SceneObject* made = Instantiate(cellTemplate, content);
  ListScrollerCell* cell = made ? made->GetComponent<ListScrollerCell>() : nullptr;
  if (!cell) {
    Log::Error("ListScroller '" + Owner().Name() + "': the template '" + cellTemplate.Path() + "' has no list cell");
    if (made) Owner().GetEngine().Destroy(*made);
    return nullptr;
  }
  if (cell->cellIdentifier.empty()) cell->cellIdentifier = cellTemplate.Path();
  ++_made;
  // Room for every cell to be recycled at once (a jump), so scrolling never grows it.
  _recycled.reserve(_made);
  _next.reserve(_made);
  _active.reserve(_made);
  // Runs once per instantiated cell, never for a recycled one, and before the source gets to see
  // it.
  if (_cellCreated) _cellCreated(*made);
  return cell;
}

void ListScroller::UpdateVisible(bool force) {
  const float position = ScrollPosition();
  const float height = ViewHeight();
  // A reload forces its way past this test, since new data can arrive with position and height
  // unchanged.
  if (!force && position == _shownPosition && height == _shownHeight) return;
  _shownPosition = position;
  _shownHeight = height;
  IListScrollerDataSource* source = Source();
  const int count = NumberOfCells();
  // Without a source, cells or height the range stays -1 to -1. Every active index is then above
  // last, so all cells are recycled.
  int first = -1, last = -1;
  if (source && count > 0 && height > 0) {
    // The last index whose top is at or above the viewport's top, through the last whose
    // top is above its bottom.
    auto begin = _tops.begin(), end = _tops.begin() + count;
    // With tops 0, 120, 440, 560, 880, 1000, 1320 and a height of 1000, position 119 finds index
    // 0; it ends at 100, so first becomes 1. The bottom at 1119 makes last 5.
    first = static_cast<int>(std::upper_bound(begin, end, position) - begin) - 1;
    // A position above the content's top, as in an elastic overscroll, gives -1 here.
    first = std::max(first, 0);
    if (first + 1 < count && _tops[static_cast<size_t>(first)] + _sizes[static_cast<size_t>(first)] <= position)
      ++first;  // the viewport starts in the spacing below it
    last = static_cast<int>(std::lower_bound(begin, end, position + height) - begin) - 1;
    last = std::clamp(last, first, count - 1);
  }
  // The cells are children of the content and move along with it, so an unchanged range needs no
  // work.
  if (!force && first == _first && last == _last) return;

  _next.clear();
  for (const Ref<ListScrollerCell>& c : _active) {
    ListScrollerCell* cell = c.Get();
    if (!cell) continue;
    if (cell->dataIndex < first || cell->dataIndex > last) Recycle(*cell);
  }
  size_t kept = 0;  // _active stays sorted by data index
  for (int i = first; i >= 0 && i <= last; ++i) {
    ListScrollerCell* cell = nullptr;
    // Walks the old cells in step with i, passing over recycled and destroyed ones. _active is
    // read by index because GetCellView may reserve more room and move its storage.
    while (kept < _active.size()) {
      ListScrollerCell* k = _active[kept].Get();
      if (k && k->active && k->dataIndex >= i) {
        if (k->dataIndex == i) cell = k, ++kept;
        break;
      }
      ++kept;
    }
    if (!cell) {
      cell = source->GetCellView(*this, i, i - first);
      // A source that returns no cell leaves a gap at this index; the cells after it keep their
      // places.
      if (!cell) continue;
      RectTransform* rt = cell->GetRectTransform();
      if (rt)
        rt->SetLayout(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), {0, -_tops[static_cast<size_t>(i)]},
                      {0, _sizes[static_cast<size_t>(i)]});
      cell->dataIndex = i;
      cell->active = true;
      cell->Owner().SetActive(true);
    }
    // Set for kept cells too, as their place among the visible ones shifts when first moves.
    cell->cellIndex = i - first;
    _next.emplace_back(cell);
  }
  // Swapping keeps the capacity of both lists, so the next update needs no new storage.
  _active.swap(_next);
  _next.clear();
  _first = first;
  _last = last;
}

}  // namespace platform::ui
