#pragma once
// Bounds-checked reads of per-level and conversion tables. Tables come from downloaded
// data, so an index outside one reads a neutral entry instead of undefined memory.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace framework::morvane {

// The entry at `index`, or 0 outside the table.
inline int32_t EntryAt(const std::vector<int32_t>& table, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(table.size()) ? table[static_cast<std::size_t>(index)] : 0;
}

// The id at `index`, or `missing` outside the table.
inline const std::string& EntryAt(const std::vector<std::string>& table, int64_t index, const std::string& missing) {
  return index >= 0 && index < static_cast<int64_t>(table.size()) ? table[static_cast<std::size_t>(index)] : missing;
}

// `index` raised to 0 and lowered to the table's last index (0 for an empty table).
template <class E>
int64_t ClampIndex(const std::vector<E>& table, int64_t index) {
  const int64_t last = static_cast<int64_t>(table.size()) - 1;
  return std::max<int64_t>(0, std::min(index, last));
}

// A wide value held as a 32-bit amount: past the range it stops at the nearest limit.
inline int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace framework::morvane
