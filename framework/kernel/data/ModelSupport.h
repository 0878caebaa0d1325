#pragma once
// What the static and the dynamic game model share about their maps of shared records.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace framework::detail {

// The map's ids in its order.
template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
  std::vector<std::string> ids;
  ids.reserve(map.size());
  for (const auto& entry : map) ids.push_back(entry.first);
  return ids;
}

// Stores the record under the id as the map's record type, replacing one there; a record
// that is not of that type (or derived from it) is stored as an empty entry.
template <class Map, class Given>
void StoreChecked(Map& map, const std::string& id, std::shared_ptr<Given> record) {
  using Stored = typename Map::mapped_type::element_type;
  if constexpr (std::is_same_v<std::remove_const_t<Stored>, std::remove_const_t<Given>>) {
    map.insert_or_assign(id, std::move(record));
  } else {
    static_assert(std::is_polymorphic_v<Given>, "a record type a game extends must have a polymorphic base");
    map.insert_or_assign(id, std::dynamic_pointer_cast<Stored>(std::move(record)));
  }
}

}  // namespace framework::detail
