#pragma once
// What the profile controller needs of the character registry: a registered character's
// level by id.
#include <cstdint>
#include <optional>
#include <string>

namespace framework {

class ICharacterLevels {
 public:
  virtual ~ICharacterLevels() = default;
  // None when no character is registered under that id.
  virtual std::optional<int32_t> CharacterLevel(const std::string& characterId) const = 0;
};

}  // namespace framework
