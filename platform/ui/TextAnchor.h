#pragma once
// Where content sits in a box: a label's text, a layout group's children.
namespace platform::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1 along the axis (0 = x, left to right; 1 = y, top to bottom).
inline float AlignmentOnAxis(TextAnchor a, int axis) {
  const int v = static_cast<int>(a);
  return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}

}  // namespace platform::ui
