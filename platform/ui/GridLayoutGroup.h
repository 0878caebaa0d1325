#pragma once
// Children in a grid of equal cells (cellSize, spacing between cells), filled along
// startAxis from startCorner. The column (or row) count is fixed by the constraint, or
// with Flexible as many cells as fit the inner width (height). The grid as a whole is
// aligned by childAlignment. Children take the cell size.
#include "platform/serial/Fwd.h"
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 CellSize() const { return _cellSize; }
  void SetCellSize(const Vec2& v) { Set(_cellSize, v); }
  Vec2 Spacing() const { return _spacing; }
  void SetSpacing(const Vec2& v) { Set(_spacing, v); }
  Corner StartCorner() const { return _startCorner; }
  void SetStartCorner(Corner v) { Set(_startCorner, v); }
  StartAxis GetStartAxis() const { return _startAxis; }
  void SetStartAxis(StartAxis v) { Set(_startAxis, v); }
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint v) { Set(_constraint, v); }
  int ConstraintCount() const { return _constraintCount; }
  void SetConstraintCount(int v);  // at least 1
  static void Describe(serial::Fields<GridLayoutGroup>& f);
  // Every setting goes through its setter (UiComponents.cpp).
  static void ReadJson(const serial::Json& in, GridLayoutGroup& c, serial::ReadContext& ctx);
  static void WriteJson(const GridLayoutGroup& c, serial::Json& out, serial::WriteContext& ctx);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);

  Vec2 _cellSize{100, 100};
  Vec2 _spacing{0};
  Corner _startCorner = Corner::UpperLeft;
  StartAxis _startAxis = StartAxis::Horizontal;
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 2;
};

}  // namespace platform::ui
