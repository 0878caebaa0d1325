#pragma once
// The module's sound port: how its buttons play their clicks. The host binds it in the
// container that injects the buttons; the system has no implementation.
#include <string_view>

namespace modules::ui {

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  // The named sound effect, once.
  virtual void Play(std::string_view soundName) = 0;
  virtual void PlayDefaultClick() = 0;
};

}  // namespace modules::ui
