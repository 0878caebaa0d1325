/*
 * Computes the size a grid of equal cells asks for, then places the children in it. The steps
 * depend on each other: the vertical input reads the width that the horizontal layout left on the
 * rect, and positions on both axes are written only in the vertical layout step. The children
 * gathered by the base class are shared by all steps, and their order decides their cells.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {
namespace {
// Division rounded up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows. A divisor of zero or
// less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::SetConstraintCount(int v) {
  // The count later divides the number of children and serves as a cell count, so it must stay
  // positive.
  if (v < 1) {
    Log::Error("GridLayoutGroup '" + Name() + "': constraint count " + std::to_string(v) + " is below 1; using 1");
    v = 1;
  }
  Set(_constraintCount, v);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(RectChildren().size());
  int minColumns, preferredColumns;
  if (_constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = _constraintCount;
  } else if (_constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, _constraintCount);
  } else {
    // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
    // have a root of about 3.16, so 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float pad = Padding().Horizontal();
  // Each column is counted with a gap, then the gap after the last one is taken off: 3 cells of
  // 100 with spacing 10 give 330 - 10 = 320, plus padding.
  SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                        pad + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(RectChildren().size());
  int minRows;
  if (_constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, _constraintCount);
  } else if (_constraint == Constraint::FixedRowCount) {
    minRows = _constraintCount;
  } else {
    // Uses the width the rect has now. The 0.001 keeps rounding from losing a column that fits
    // exactly: width 320 without padding, cells of 100 and spacing 10 give 330.001 / 110, so 3.
    const float width = GetRectTransform() ? GetRectTransform()->rect().width : 0;
    const int columns = std::max(
        1, static_cast<int>(std::floor((width - Padding().Horizontal() + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))));
    minRows = CeilDiv(count, columns);
  }
  const float space = Padding().Vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = RectChildren();
  const int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes on the horizontal step; positions (both axes) on the vertical one, once every
    // horizontal size is known.
    for (RectTransform* child : children) child->SetLayout({0, 1}, {0, 1}, child->Pivot(), child->AnchoredPosition(), _cellSize);
    return;
  }
  const RectTransform* self = GetRectTransform();
  if (!self || count == 0) return;
  const float width = self->rect().width, height = self->rect().height;
  int cellsX = 1, cellsY = 1;
  if (_constraint == Constraint::FixedColumnCount) {
    cellsX = _constraintCount;
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (_constraint == Constraint::FixedRowCount) {
    cellsY = _constraintCount;
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    auto fit = [](float space, float cell, float gap) {
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    cellsX = fit(width - Padding().Horizontal(), _cellSize.x, _spacing.x);
    cellsY = fit(height - Padding().Vertical(), _cellSize.y, _spacing.y);
  }
  // The corner values run 0 to 3, upper before lower and left before right, so the remainder says
  // right and the quotient says lower. Reordering the enum would break this.
  const int cornerX = static_cast<int>(_startCorner) % 2;
  const int cornerY = static_cast<int>(_startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (_startAxis == StartAxis::Horizontal) {
    perMainAxis = cellsX;
    // Limited to the cells in use, so that a partly filled grid is aligned by its real extent: 2
    // children with room for 3 columns count as 2 columns wide.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  }
  const Vec2 required{static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                      static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y};
  const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  // With 3 cells per row filled horizontally, child 4 gets x = 4 % 3 = 1 and y = 4 / 3 = 1.
  for (int i = 0; i < count; ++i) {
    int x, y;
    if (_startAxis == StartAxis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Starting from the right or bottom mirrors the cell within the used extent: with 3 columns,
    // column 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
  }
}

}  // namespace platform::ui
