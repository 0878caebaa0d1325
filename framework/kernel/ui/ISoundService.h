#pragma once
// What the framework's buttons need of the game's sound effects: play one by name. The
// game's sound service is bound under this interface in the framework's container.
#include <string_view>

namespace framework {

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual void PlaySound(std::string_view soundName) = 0;
};

}  // namespace framework
