#pragma once
// A row of page dots for a paged view: one indicator per page from a pool, one page
// selected at a time, stepping to the next or previous page (wrapping round with
// _enableCyclicSelection, else stopping at the ends) and telling the listener which page
// became current and which it replaced. Each indicator shows its change through its
// visibility animation; even an instant change happens when its sequence starts.
#include <optional>

#include "modules/ui/PooledWidget.h"
#include "modules/ui/WidgetPool.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class CanvasGroup;
}

namespace modules::ui {

class UIVisibilityAnimationBase;

class IPageIndicator {
 public:
  virtual ~IPageIndicator() = default;
  virtual int Index() const = 0;
  virtual platform::tween::Sequence Select(bool instantly) = 0;
  virtual platform::tween::Sequence Unselect(bool instantly) = 0;
};

// The host's paged view; prevPageIndex is none when no page was selected before.
class IPageIndicatorEventsListener {
 public:
  virtual ~IPageIndicatorEventsListener() = default;
  virtual void OnPageChanged(int newPageIndex, std::optional<int> prevPageIndex) = 0;
};

class PageIndicatorWidget : public PooledWidget<int>, public IPageIndicator {
 public:
  platform::Ref<UIVisibilityAnimationBase> _selectionAnimation;

  static void Describe(platform::serial::Fields<PageIndicatorWidget>& f);

  int Index() const override { return Model(); }
  platform::tween::Sequence Select(bool instantly) override;
  platform::tween::Sequence Unselect(bool instantly) override;

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;

 private:
  platform::tween::Sequence Change(bool select, bool instantly);

  platform::tween::Sequence _sequence;
};

class PageIndicatorWidgetPool : public WidgetPool<PageIndicatorWidget> {
 public:
  static void Describe(platform::serial::Fields<PageIndicatorWidgetPool>& f);
  // The first spawned indicator of that page, or none.
  PageIndicatorWidget* GetPageIndicator(int pageIndex) const;

 protected:
  // A new indicator takes the unselected look at the next tween update.
  void SpawnWidgetInternal(PageIndicatorWidget& spawnedWidget) override;
};

class PaginatorWidget : public BaseWidget<> {
 public:
  platform::Ref<PageIndicatorWidgetPool> _pageIndicatorWidgetsPool;
  platform::Ref<platform::ui::CanvasGroup> _canvasGroup;
  bool _enableCyclicSelection = false;

  static void Describe(platform::serial::Fields<PaginatorWidget>& f);

  // Whether the row takes pointer input (the canvas group blocks rays).
  bool Interactable() const;
  void SetInteractable(bool interactable);
  void SetListener(IPageIndicatorEventsListener* listener) { _listener.Reset(listener); }
  // New indicators for the pages; the selection is kept (see ResetSelectedPage).
  void ShowPageIndicators(int pagesCount);
  void Select(int pageIndex);
  void SelectNextPage() { Step(+1); }
  void SelectPrevPage() { Step(-1); }
  void ResetSelectedPage() { _selectedPage.Reset(); }
  IPageIndicator* SelectedPage() const { return _selectedPage.Get(); }

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override;
  void SubscribeToEventsInternal() override;
  void UnSubscribeToEventsInternal() override;

 private:
  void Step(int direction);
  int PageCount() const;

  platform::Ref<IPageIndicatorEventsListener> _listener;
  platform::Ref<PageIndicatorWidget> _selectedPage;
};

}  // namespace modules::ui
