#pragma once
// Programming misuse throws a typed error; bad data logs and answers a safe value.
#include <stdexcept>
#include <string>

namespace platform {

class MisuseError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace platform
