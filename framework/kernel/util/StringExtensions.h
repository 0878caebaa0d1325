#pragma once
// Text helpers: event names with word breaks as underscores, and plain enumerations read
// from server texts with a fallback.
#include <string>
#include <string_view>

#include "platform/serial/EnumNames.h"

namespace framework {

class StringExtensions {
 public:
  // An underscore between a lower-case letter and the upper-case letter after it, and
  // inner white space turned into underscores; the first and last characters are copied
  // as they are. "LevelComplete" -> "Level_Complete", "level start" -> "level_start",
  // "ABTest" stays. The empty text stays empty.
  static std::string ToDashSeparated(std::string_view text);

  // The value named exactly by the text, else by the text in capitals, else in lower
  // case; else `fallback`. Names compare case-sensitively; digits alone are no name.
  template <class E>
  static E ToEnum(std::string_view text, E fallback) {
    if (auto value = platform::serial::EnumFromName<E>(text)) return *value;
    if (auto value = platform::serial::EnumFromName<E>(Upper(text))) return *value;
    if (auto value = platform::serial::EnumFromName<E>(Lower(text))) return *value;
    return fallback;
  }

  // ASCII case changes.
  static std::string Upper(std::string_view text);
  static std::string Lower(std::string_view text);
};

}  // namespace framework
