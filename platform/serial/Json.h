#pragma once
// The one JSON type of the project and the few operations on it that must stay linear.
//
// nlohmann's ordered_json keeps an object's members in a std::vector and finds a key by a
// linear scan, so building an object of n keys through operator[] or the stock parser
// is O(n^2). Everything here appends members directly and parses through a SAX builder
// that indexes large objects, so writing and parsing stay linear in the size of the data.
#include <nlohmann/json.hpp>

#include "platform/serial/Fwd.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::serial {

using Json = nlohmann::ordered_json;  // as in Fwd.h

// ordered_json's object_t derives publicly from this vector of members.
using JsonMembers = std::vector<std::pair<const std::string, Json>>;

// The members of an object, in order. Misuse (not an object) throws MisuseError.
JsonMembers& Members(Json& object);
const JsonMembers& Members(const Json& object);

// Appends a member without looking for an existing one: the caller guarantees that the
// key is not present yet (map keys, described field keys). Turns a null into an empty
// object first. Returns the new member's value.
Json& AppendMember(Json& object, std::string key, Json value = nullptr);

// Linear lookup for the few places that need one member of a small object; null when
// absent or when `object` is not an object.
const Json* FindMember(const Json& object, std::string_view key);

// Parses `text` in linear time (a SAX builder that appends members and indexes large
// objects for duplicate keys; a duplicate key keeps its first position and takes the
// last value, as the stock parser does). On success `out` receives the value; on a
// malformed text `out` is untouched and the result's error gives the line and column.
// Nesting deeper than MAX_PARSE_DEPTH is refused.
inline constexpr std::size_t MAX_PARSE_DEPTH = 1000;
[[nodiscard]] Result ParseText(std::string_view text, Json& out);

}  // namespace platform::serial
