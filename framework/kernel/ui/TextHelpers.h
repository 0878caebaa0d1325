#pragma once
// Small text helpers of the framework's screens: splitting server-given names and values,
// and writing screen rects and points into log lines.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/text/Culture.h"

namespace framework::Game::UI {

// The pieces between each occurrence of separator (empty pieces kept).
inline std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (size_t at = 0;;) {
    const size_t next = text.find(separator, at);
    pieces.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return pieces;
    at = next + separator.size();
  }
}

inline std::string LogText(float v) { return platform::Invariant::FormatFixed(v, 2); }
inline std::string LogText(platform::Vec2 v) { return "(" + LogText(v.x) + ", " + LogText(v.y) + ")"; }
inline std::string LogText(const platform::Rect& r) {
  return "(x:" + LogText(r.x) + ", y:" + LogText(r.y) + ", width:" + LogText(r.width) + ", height:" +
         LogText(r.height) + ")";
}

}  // namespace framework::Game::UI
