#pragma once
// A vertical list over a scroll rect that makes only the visible cells. The data source
// tells the number of cells, the height of each data index and, for each index coming
// into view, the cell to show (asking the scroller for one with GetCellView, which reuses
// a recycled cell of the same template or instantiates one under the content). Cells
// that scroll out of view are deactivated and kept for reuse, so a steady scroll
// allocates nothing. Data index 0 is at the top; the scroll position is the distance of
// the viewport's top edge from the content's top.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {
class Template;
}

namespace platform::ui {

class ListScroller;
class ScrollRect;

// The root component of a cell template. The scroller sets the identity fields.
class ListScrollerCell : public UIBehaviour {
 public:
  std::string cellIdentifier;  // the template it was made from, when not set in content
  int cellIndex = -1;          // position among the visible cells, top first
  int dataIndex = -1;
  bool active = false;
  static void Describe(serial::Fields<ListScrollerCell>& f);
  // Called for the visible cells by ListScroller::RefreshActiveCellViews.
  virtual void RefreshCellView() {}
};

class IListScrollerDataSource {
 public:
  virtual ~IListScrollerDataSource() = default;
  virtual int GetNumberOfCells(ListScroller& scroller) = 0;
  virtual float GetCellViewSize(ListScroller& scroller, int dataIndex) = 0;
  virtual ListScrollerCell* GetCellView(ListScroller& scroller, int dataIndex, int cellIndex) = 0;
};

class ListScroller : public UIBehaviour {
 public:
  Ref<ScrollRect> scrollRect;  // the one on this object when unset
  float spacing = 0;           // between cells
  static void Describe(serial::Fields<ListScroller>& f);

  // The source is a component (its liveness is checked through a handle) or a service
  // that outlives the scroller.
  void SetDataSource(Component& owner, IListScrollerDataSource& source);
  template <class T>
  void SetDataSource(T& componentSource) {
    SetDataSource(componentSource, componentSource);
  }
  void SetDataSource(IListScrollerDataSource* source);
  // Runs on every cell the scroller instantiates, before its first use (injection).
  void SetCellCreated(std::function<void(SceneObject&)> hook) { _cellCreated = std::move(hook); }

  // Asks the source again for the count and sizes, recycles every cell and shows the
  // cells at the scroll position, kept where it still fits.
  void ReloadData();
  void RefreshActiveCellViews();
  // For the source's GetCellView: a recycled cell of this template, or a new one.
  ListScrollerCell* GetCellView(const Template& cellTemplate);
  template <class T>
  T* GetCellView(const Template& cellTemplate) {
    return dynamic_cast<T*>(GetCellView(cellTemplate));
  }

  int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
  float ScrollSize() const;  // how far the content can move
  float ScrollPosition() const;
  void SetScrollPosition(float position);
  void JumpToDataIndex(int dataIndex);
  // The visible cells, top first.
  const std::vector<Ref<ListScrollerCell>>& ActiveCells() const { return _active; }
  size_t MadeCells() const { return _made; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  IListScrollerDataSource* Source() const;
  ScrollRect* Scroll() const;
  float ViewHeight() const;
  void Layout();
  void UpdateVisible(bool force);
  void Recycle(ListScrollerCell& cell);

  IListScrollerDataSource* _source = nullptr;
  Ref<Component> _sourceOwner;
  bool _sourceIsComponent = false;
  std::function<void(SceneObject&)> _cellCreated;
  std::vector<float> _sizes;
  std::vector<float> _tops;  // top edge of each index; one more entry for the end
  std::vector<Ref<ListScrollerCell>> _active, _next, _recycled;
  int _first = -1, _last = -1;  // the visible range shown
  float _shownPosition = -1, _shownHeight = -1;
  size_t _made = 0;
  Connection _scrolled;
};

}  // namespace platform::ui
