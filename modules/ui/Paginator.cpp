/*
 * Keeps a row of page dots in line with one selected page. Stepping works out an index, and Select
 * decides whether it is a change, starts the animations of both dots, remembers the new one and
 * tells the listener. Dots come from a pool and are found by their page index, not by their place
 * in the list. The remembered dot outlives ShowPageIndicators, so a caller who rebuilds the row
 * and wants the same page announced again has to reset the selection first.
 */
#include "modules/ui/Paginator.h"

#include <algorithm>

#include "modules/ui/UILog.h"
#include "modules/ui/UIVisibilityAnimationBase.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace modules::ui {

namespace tween = platform::tween;

// ---- PageIndicatorWidget ----

void PageIndicatorWidget::Describe(platform::serial::Fields<PageIndicatorWidget>& f) {
  f("_selectionAnimation", &PageIndicatorWidget::_selectionAnimation);
}

void PageIndicatorWidget::InitializeInternal() {
  if (UIVisibilityAnimationBase* animation = _selectionAnimation.Get()) animation->Initialize();
}

void PageIndicatorWidget::DisposeInternal() {
  if (UIVisibilityAnimationBase* animation = _selectionAnimation.Get()) animation->Dispose();
}

tween::Sequence PageIndicatorWidget::Select(bool instantly) { return Change(true, instantly); }
tween::Sequence PageIndicatorWidget::Unselect(bool instantly) { return Change(false, instantly); }

// A dot keeps one change at a time: the previous sequence is killed before a new one is built.
// Without an animation the result is an empty sequence, so pages can still be selected.
tween::Sequence PageIndicatorWidget::Change(bool select, bool instantly) {
  _sequence.Kill(false);
  _sequence = tween::NewSequence();
  UIVisibilityAnimationBase* animation = _selectionAnimation.Get();
  if (!animation) return _sequence;
  if (instantly) {
    // The instant calls wait in a callback until the sequence plays; the Ref covers an animation
    // that is destroyed in between.
    const platform::Ref<UIVisibilityAnimationBase> a(animation);
    if (select) {
      _sequence.AppendCallback([a] {
        if (UIVisibilityAnimationBase* x = a.Get()) x->ShowInstantly();
      });
    } else {
      _sequence.AppendCallback([a] {
        if (UIVisibilityAnimationBase* x = a.Get()) x->HideInstantly();
      });
    }
  } else {
    _sequence.Append(select ? animation->Show() : animation->Hide());
  }
  return _sequence;
}

// ---- PageIndicatorWidgetPool ----

void PageIndicatorWidgetPool::Describe(platform::serial::Fields<PageIndicatorWidgetPool>& f) {
  f.Base<WidgetPool<PageIndicatorWidget, int>>();
}

PageIndicatorWidget* PageIndicatorWidgetPool::GetPageIndicator(int pageIndex) const {
  for (const platform::Ref<PageIndicatorWidget>& ref : Widgets())
    if (PageIndicatorWidget* indicator = ref.Get(); indicator && indicator->Index() == pageIndex) return indicator;
  return nullptr;
}

void PageIndicatorWidgetPool::SpawnWidgetInternal(PageIndicatorWidget& spawnedWidget) {
  WidgetPool<PageIndicatorWidget>::SpawnWidgetInternal(spawnedWidget);
  // A pooled dot may return with the selected look of its last use, so it is reset after the base
  // class has spawned it.
  spawnedWidget.Unselect(true);
}

// ---- PaginatorWidget ----

void PaginatorWidget::Describe(platform::serial::Fields<PaginatorWidget>& f) {
  f("_pageIndicatorWidgetsPool", &PaginatorWidget::_pageIndicatorWidgetsPool)(
      "_canvasGroup", &PaginatorWidget::_canvasGroup)("_enableCyclicSelection", &PaginatorWidget::_enableCyclicSelection);
}

// Reads the raycast flag, the same one SetInteractable writes; without a canvas group the row
// reports false.
bool PaginatorWidget::Interactable() const {
  const platform::ui::CanvasGroup* group = _canvasGroup.Get();
  return group && group->blocksRaycasts;
}

void PaginatorWidget::SetInteractable(bool interactable) {
  if (platform::ui::CanvasGroup* group = _canvasGroup.Get()) group->blocksRaycasts = interactable;
  else LogMissingReference(*this, "_canvasGroup");
}

void PaginatorWidget::InitializeInternal() {
  if (PageIndicatorWidgetPool* pool = _pageIndicatorWidgetsPool.Get()) pool->Initialize();
  else LogMissingReference(*this, "_pageIndicatorWidgetsPool");
}

void PaginatorWidget::DisposeInternal() {
  if (PageIndicatorWidgetPool* pool = _pageIndicatorWidgetsPool.Get()) pool->Dispose();
  _selectedPage.Reset();
}

void PaginatorWidget::SubscribeToEventsInternal() {
  if (PageIndicatorWidgetPool* pool = _pageIndicatorWidgetsPool.Get()) pool->SubscribeToEvents();
}

void PaginatorWidget::UnSubscribeToEventsInternal() {
  if (PageIndicatorWidgetPool* pool = _pageIndicatorWidgetsPool.Get()) pool->UnSubscribeToEvents();
}

void PaginatorWidget::ShowPageIndicators(int pagesCount) {
  PageIndicatorWidgetPool* pool = _pageIndicatorWidgetsPool.Get();
  if (!pool) return;
  // Old dots go first, as PageCount counts the spawned ones and would otherwise include both rows.
  pool->DespawnWidgets();
  pool->SpawnWidgets(pagesCount);
}

int PaginatorWidget::PageCount() const {
  const PageIndicatorWidgetPool* pool = _pageIndicatorWidgetsPool.Get();
  return pool ? static_cast<int>(pool->Widgets().size()) : 0;
}

void PaginatorWidget::Select(int pageIndex) {
  // PageCount is 0 without a pool, so this check also guards the use of the pool further down.
  if (pageIndex < 0 || pageIndex >= PageCount()) return;
  std::optional<int> previous;
  if (PageIndicatorWidget* current = _selectedPage.Get()) {
    // Choosing the current page again starts no animation and does not reach the listener.
    if (current->Index() == pageIndex) return;
    current->Unselect(false);
    previous = current->Index();
  }
  PageIndicatorWidget* next = _pageIndicatorWidgetsPool->GetPageIndicator(pageIndex);
  if (!next) return;
  next->Select(false);
  // Stored before the listener is called, so that a listener asking for SelectedPage gets the new
  // page.
  _selectedPage.Reset(next);
  if (IPageIndicatorEventsListener* listener = _listener.Get()) listener->OnPageChanged(pageIndex, previous);
}

void PaginatorWidget::Step(int direction) {
  const PageIndicatorWidget* current = _selectedPage.Get();
  if (!current) return;
  const int n = PageCount();
  int index = current->Index() + direction;
  if (_enableCyclicSelection) {
    // The remainder keeps the sign in C++, hence the added n: with 5 pages, -1 becomes -1 + 5 = 4,
    // and 5 becomes 0. The check on n avoids dividing by zero.
    if (n > 0) index = ((index % n) + n) % n;
  } else {
    // n is one past the last page: Select refuses it, so the ends hold.
    index = std::clamp(index, 0, n);
  }
  // Without wrapping, a step back from page 0 is clamped to 0, which Select drops as the current
  // page.
  Select(index);
}

}  // namespace modules::ui
